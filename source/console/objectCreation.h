#pragma once
// Object creation by scripts: what the interpreter does for the `new`, `datablock` and `newmsg`
// expressions. Each object is made in two steps around its field block: newScriptObject creates
// (or, for a datablock declared again, finds) it, and registerScriptObject registers and places
// it. Every failure prints why, starting with the script location, and leaves no object behind.

#include "core/stringTable.h"
#include "platform/types.h"

class CodeBlock;
class SimObject;

// Where the creation is written in its script, made into "file (line)" text only for a message:
// most creations print none.
struct ScriptPlace
{
   const CodeBlock* block;
   U32 ip;

   const char* text() const;
};

struct ScriptNewObject
{
   StringTableEntry parentName;
   bool isDataBlock;
   bool isInternalName;
   bool isMessage;
   // argv[1] the class name, argv[2] the object name, then the constructor arguments.
   S32 argc;
   const char** argv;
   ScriptPlace place;
};

// The object under creation, or null.
SimObject* newScriptObject(const ScriptNewObject& request);

// Registers the object unless it is registered already and places it: an outermost object
// (placeAtRoot) in $instantGroup or the root group, a child into the object with the id
// parentId. False when the object was deleted; *id is its id otherwise.
bool registerScriptObject(SimObject* object, bool placeAtRoot, U32 parentId, const ScriptPlace& place,
                          U32* id);

// An object whose creation ended before its registration (the evaluation stopped in its field
// block): deleted. A datablock declared again was registered before, and stays.
void abandonScriptObject(SimObject* object);
