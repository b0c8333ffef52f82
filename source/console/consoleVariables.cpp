// The native interface to script variables.

#include "console/console.h"
#include "console/consoleStandIns.h"
#include "console/scriptEvalState.h"
#include "platform/platformString.h"

bool Con::warnUndefinedVariables = false;

namespace
{
   constexpr dsize_t VariableNameBufferSize = 4096;
   constexpr dsize_t BoundNameBufferSize = 1024;
   constexpr dsize_t NumberTextSize = 32;

   // The name with the sigil added when missing; longer names are cut to fit the buffer.
   StringTableEntry internWithSigil(const char* name, char sigil, char* buffer, dsize_t size)
   {
      if (name[0] == sigil)
      {
         return StringTable::insert(name);
      }
      const char prefix[2] = {sigil, 0};
      strJoin(buffer, size, prefix, name, nullptr);
      return StringTable::insert(buffer);
   }

   StringTableEntry globalName(const char* name)
   {
      static char buffer[VariableNameBufferSize];
      return internWithSigil(name, '$', buffer, sizeof(buffer));
   }
}

void Con::setVariable(const char* name, const char* value)
{
   gEvalState.globalVars.setVariable(globalName(name), value);
}

void Con::setLocalVariable(const char* name, const char* value)
{
   VariableDictionary* frame = gEvalState.getInnermostFrame();
   if (!frame)
   {
      return;
   }
   static char buffer[VariableNameBufferSize];
   frame->setVariable(internWithSigil(name, '%', buffer, sizeof(buffer)), value);
}

void Con::setBoolVariable(const char* name, bool value)
{
   setVariable(name, value ? "1" : "0");
}

void Con::setIntVariable(const char* name, S32 value)
{
   char text[NumberTextSize];
   strFormat(text, sizeof(text), "%d", value);
   setVariable(name, text);
}

void Con::setFloatVariable(const char* name, F32 value)
{
   char text[NumberTextSize];
   strFormat(text, sizeof(text), "%g", static_cast<F64>(value));
   setVariable(name, text);
}

const char* Con::getVariable(const char* name)
{
   if (name[0] != '$' && strFindChar(name, '.') && !Con::isFunction(name))
   {
      return getObjectPathValue(name);
   }

   VariableEntry* entry = gEvalState.globalVars.lookup(globalName(name));
   if (!entry)
   {
      if (warnUndefinedVariables)
      {
         Con::warn(" *** Accessed undefined variable '%s'", name);
      }
      return "";
   }
   return entry->getStringValue();
}

bool Con::getBoolVariable(const char* name, bool defaultValue)
{
   const char* value = getVariable(name);
   return *value ? strToBool(value) : defaultValue;
}

S32 Con::getIntVariable(const char* name, S32 defaultValue)
{
   const char* value = getVariable(name);
   return *value ? strToInt(value) : defaultValue;
}

F32 Con::getFloatVariable(const char* name, F32 defaultValue)
{
   const char* value = getVariable(name);
   return *value ? strToFloat(value) : defaultValue;
}

bool Con::addVariable(const char* name, S32 type, void* nativeStorage)
{
   static char buffer[BoundNameBufferSize];
   gEvalState.globalVars.add(internWithSigil(name, '$', buffer, sizeof(buffer)))->bind(type, nativeStorage);
   return true;
}
