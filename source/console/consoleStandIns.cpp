#include "console/consoleStandIns.h"

#include "console/namespace.h"
#include "platform/platformAssert.h"
#include "platform/platformString.h"

bool Con::isFunction(const char* name)
{
   StringTableEntry entry = StringTable::lookup(name);
   return entry && Namespace::global()->lookup(entry);
}

const char* getObjectPathValue(const char*)
{
   // No object can be found until the simulation's object dictionaries exist.
   return "";
}

void retainCodeBlock(CodeBlock*)
{
}

void releaseCodeBlock(CodeBlock*)
{
}

const char* execScriptFunction(CodeBlock*, U32, StringTableEntry, Namespace*, S32, const char**, StringTableEntry)
{
   return "";
}

bool setCompletionObject(const char*)
{
   return false;
}

void clearCompletionObject()
{
}

const char* completeObjectMethod(const char*, S32, bool)
{
   return nullptr;
}

bool hasCompletionObject()
{
   return false;
}

bool matchesWildcard(const char* pattern, const char* text, bool caseSensitive)
{
   auto same = [caseSensitive](char a, char b) {
      return caseSensitive ? a == b : strCompareNoCaseN(&a, &b, 1) == 0;
   };
   const char* starPattern = nullptr;
   const char* starText = nullptr;
   while (*text)
   {
      if (*pattern == '*')
      {
         starPattern = ++pattern;
         starText = text;
      }
      else if (*pattern && (*pattern == '?' || same(*pattern, *text)))
      {
         pattern++;
         text++;
      }
      else if (starPattern)
      {
         pattern = starPattern;
         text = ++starText;
      }
      else
      {
         return false;
      }
   }
   while (*pattern == '*')
   {
      pattern++;
   }
   return *pattern == 0;
}

void Con::expandEscapeString(char* destination, const char* source)
{
   for (; *source; source++)
   {
      const char c = *source;
      if (c == '"' || c == '\\' || c == '\'')
      {
         *destination++ = '\\';
         *destination++ = c;
      }
      else if (c == '\n' || c == '\r' || c == '\t')
      {
         *destination++ = '\\';
         *destination++ = c == '\n' ? 'n' : (c == '\r' ? 'r' : 't');
      }
      else
      {
         *destination++ = c;
      }
   }
   *destination = 0;
}

ExportFile* openExportFile(const char*, bool)
{
   // Nothing is writeable until the resource manager can check where files go.
   return nullptr;
}

void writeExportFile(ExportFile*, const char*)
{
}

void closeExportFile(ExportFile*)
{
}
