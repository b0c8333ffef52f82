#include "console/consoleStandIns.h"

#include "console/namespace.h"
#include "platform/platformAssert.h"
#include "platform/platformFileSystem.h"

bool Con::isFunction(const char* name)
{
   StringTableEntry entry = StringTable::lookup(name);
   return entry && Namespace::global() && Namespace::global()->lookup(entry);
}

const char* execScriptFunction(CodeBlock*, U32, StringTableEntry, Namespace*, S32, const char**,
                               StringTableEntry)
{
   return "";
}
