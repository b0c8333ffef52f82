#include "console/consoleStandIns.h"

#include "console/console.h"
#include "console/namespace.h"
#include "core/tVector.h"
#include "platform/platformAssert.h"
#include "platform/platformFileSystem.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

SimObject* findPathObject(const char*)
{
   // No object can be found until the simulation's object dictionaries exist.
   return nullptr;
}

StringTableEntry getObjectName(SimObject*)
{
   return nullptr;
}

U32 getObjectId(SimObject*)
{
   return 0;
}

const char* getPathField(SimObject*, StringTableEntry)
{
   return nullptr;
}

bool setCompletionObject(const char*)
{
   return false;
}

void clearCompletionObject() {}

const char* completeObjectMethod(const char*, S32, bool)
{
   return nullptr;
}

bool hasCompletionObject()
{
   return false;
}

const char* getObjectField(SimObject*, StringTableEntry, const char*)
{
   return nullptr;
}

void setObjectField(SimObject*, StringTableEntry, const char*, const char*) {}

Namespace* getObjectNamespace(SimObject*)
{
   return nullptr;
}

const char* getObjectClassName(SimObject*)
{
   return "";
}

bool isObjectGroup(SimObject*)
{
   return false;
}

U32 findGroupMemberByInternalName(SimObject*, StringTableEntry, bool)
{
   return 0;
}

bool forwardMethodToComponents(SimObject*, StringTableEntry, S32, const char**)
{
   return false;
}

SimObject* newScriptObject(const ScriptNewObject& request)
{
   // No class is registered yet, so no class name can be instantiated.
   Con::error("%s: Unable to instantiate non-conobject class %s.", request.location,
              request.argc > 1 ? request.argv[1] : "");
   return nullptr;
}

bool registerScriptObject(SimObject*, bool, U32, const char*, U32* id)
{
   *id = 0;
   return false;
}

const char* executeOnMainThread(S32, const char** argv)
{
   // Without the simulation's event queue no call can reach the main thread.
   Con::error("Con::executeGlobal - %s cannot be run from another thread yet.", argv[0]);
   return "";
}

U32 addNetString(const char* text)
{
   // Ids as the network string table gives them: one per distinct text (case counts), from 1.
   static struct Texts
   {
      Vector<char*> list;
      ~Texts()
      {
         for (char* text : list)
         {
            memFree(text);
         }
      }
   } texts;
   for (U32 i = 0; i < texts.list.size(); i++)
   {
      if (strCompare(texts.list[i], text) == 0)
      {
         return i + 1;
      }
   }
   texts.list.push_back(strDuplicate(text));
   return texts.list.size();
}

bool isScriptDebuggerRunning()
{
   return false;
}

void scriptDebuggerFrameEnter(CodeBlock*) {}

void scriptDebuggerFrameLeave() {}

void scriptDebuggerBreak(CodeBlock*, U32) {}
