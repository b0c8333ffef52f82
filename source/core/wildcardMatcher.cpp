#include "core/wildcardMatcher.h"

#include "platform/platformMemory.h"
#include "platform/platformString.h"

namespace
{
   bool sameCharacter(char patternCharacter, char textCharacter, bool caseSensitive)
   {
      return caseSensitive ? patternCharacter == textCharacter
                           : strCompareNoCaseN(&patternCharacter, &textCharacter, 1) == 0;
   }

   // The first exact occurrence of wanted from text on; the terminator is found too when it is
   // the character wanted. Null when there is none.
   const char* findExact(const char* text, char wanted)
   {
      for (;; ++text)
      {
         if (*text == wanted)
         {
            return text;
         }
         if (*text == '\0')
         {
            return nullptr;
         }
      }
   }
}

WildcardMatcher::WildcardMatcher() : mPattern(strDuplicate("*.uft")), mMaxMatches(MaxMatches)
{
   strToUpper(mPattern);
   mMatches.reserve(MaxMatches);
}

WildcardMatcher::~WildcardMatcher()
{
   memFree(mPattern);
}

bool WildcardMatcher::addIfMatch(const char* name)
{
   // A cut name could end in the very extension the pattern asks for.
   if (isFull() || strLength(name) >= NameBufferSize)
   {
      return false;
   }
   char upperName[NameBufferSize];
   strCopy(upperName, name);
   strToUpper(upperName);
   if (!isMatch(mPattern, upperName, true))
   {
      return false;
   }
   mMatches.push_back(name);
   return true;
}

// A star can only move its own continuation later in the text, so when the rest of the pattern
// fails at every occurrence the latest star can reach, no earlier star can help: on a mismatch
// only the latest star tries its next occurrence. That keeps the match linear in the pattern
// for each text position, whatever the number of stars.
bool WildcardMatcher::isMatch(const char* pattern, const char* text, bool caseSensitive)
{
   const char* afterStar = nullptr;
   const char* searchFrom = nullptr;
   for (;;)
   {
      bool mismatch = false;
      if (*pattern == '\0' || *text == '\0')
      {
         if (*pattern == '\0' && *text == '\0')
         {
            return true;
         }
         mismatch = true;
      }
      else if (*pattern == '*')
      {
         afterStar = pattern + 1;
         searchFrom = text;
      }
      else if (*pattern == '?' || sameCharacter(*pattern, *text, caseSensitive))
      {
         ++pattern;
         ++text;
         continue;
      }
      else
      {
         mismatch = true;
      }

      if (mismatch && !afterStar)
      {
         return false;
      }
      const char* occurrence = searchFrom ? findExact(searchFrom, *afterStar) : nullptr;
      if (!occurrence)
      {
         return false;
      }
      searchFrom = *occurrence != '\0' ? occurrence + 1 : nullptr;
      pattern = afterStar;
      text = occurrence;
   }
}

bool WildcardMatcher::isMatchAny(const char* text, const char* patterns)
{
   char* list = strDuplicate(patterns);
   bool matched = false;
   for (char* pattern = list; pattern && !matched;)
   {
      char* tab = strFindChar(pattern, '\t');
      if (tab)
      {
         *tab = '\0';
      }
      matched = isMatch(pattern, text, false);
      pattern = tab ? tab + 1 : nullptr;
   }
   memFree(list);
   return matched;
}
