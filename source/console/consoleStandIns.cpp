#include "console/consoleStandIns.h"

#include "console/namespace.h"
#include "platform/platformAssert.h"
#include "platform/platformFileSystem.h"
#include "platform/platformString.h"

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

bool matchesWildcard(const char* pattern, const char* text, bool caseSensitive)
{
   auto same = [caseSensitive](char a, char b)
   { return caseSensitive ? a == b : strCompareNoCaseN(&a, &b, 1) == 0; };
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
