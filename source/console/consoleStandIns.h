#pragma once
// Small stand-ins for console and object-model services that the variables and namespaces call.
// Each keeps the contract of the service it stands for and goes when that service is built.

#include "core/fileStream.h"
#include "core/stringTable.h"
#include "platform/types.h"

class CodeBlock;
class Namespace;
class SimObject;

// The object named by a name, a decimal id or a "/"-separated path, or null.
SimObject* findPathObject(const char* name);
// The object's name, or null when it has none.
StringTableEntry getObjectName(SimObject* object);
U32 getObjectId(SimObject* object);
// The value of the object's field (no array index), or null when it has none.
const char* getPathField(SimObject* object, StringTableEntry fieldName);

// The object whose script methods the console's completion offers, held by a reference that
// clears itself when the object is deleted. False when no object has that name.
bool setCompletionObject(const char* objectName);
void clearCompletionObject();
// The next method name of the held object's namespace, or null (also without an object).
const char* completeObjectMethod(const char* currentWord, S32 prefixLength, bool forward);
bool hasCompletionObject();

// ---- Objects as the interpreter reaches them --------------------------------------------------
// Until the object model exists no object can be found or made, so these are never reached with
// an object; each names the service it stands for.

// SimObject::getDataField (index null for none); null when the field has no value.
const char* getObjectField(SimObject* object, StringTableEntry field, const char* index);
// SimObject::setDataField.
void setObjectField(SimObject* object, StringTableEntry field, const char* index, const char* value);
// SimObject::getNamespace and getClassName.
Namespace* getObjectNamespace(SimObject* object);
const char* getObjectClassName(SimObject* object);
// Whether the object is a SimGroup, and the id of its member with that internal name (0 for
// none), searching member sets depth first when recursive.
bool isObjectGroup(SimObject* object);
U32 findGroupMemberByInternalName(SimObject* group, StringTableEntry internalName, bool recursive);
// SimObject::handlesConsoleMethod with the component routing value, forwarding the call to the
// object's components when it does (DynamicConsoleMethodComponent::forwardMethodCall). True when
// the call was routed to components.
bool forwardMethodToComponents(SimObject* object, StringTableEntry name, S32 argc, const char** argv);

// Object creation by scripts: what OpNewObject does once it has taken its arguments (argv[1] the
// class name, argv[2] the object name, then the constructor arguments). Returns the object under
// creation, or null after printing why none was made; location starts every message.
struct ScriptNewObject
{
   StringTableEntry parentName;
   bool isDataBlock;
   bool isInternalName;
   bool isMessage;
   S32 argc;
   const char** argv;
   const char* location;
};
SimObject* newScriptObject(const ScriptNewObject& request);
// OpRegisterObject: registers and places the object under creation; a child goes into the
// object whose id is parentId. False, after printing why, when the object was deleted.
bool registerScriptObject(SimObject* object, bool placeAtRoot, U32 parentId, const char* location, U32* id);

// SimConsoleThreadExecEvent: runs the global call on the main thread and waits for its result.
const char* executeOnMainThread(S32 argc, const char** argv);

// ---- Network strings and the script debugger ---------------------------------------------------

// NetStringTable::addStringSafe: the id under which the text is sent to peers.
U32 addNetString(const char* text);

// The script debugger: whether one is attached and running; the frame notifications
// (ScriptDebugger::onFrameEnter, onFrameLeave) and its stop at a breakpoint line.
bool isScriptDebuggerRunning();
void scriptDebuggerFrameEnter(CodeBlock* code);
void scriptDebuggerFrameLeave();
void scriptDebuggerBreak(CodeBlock* code, U32 line);
