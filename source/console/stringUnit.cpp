/*
 * Reads and edits delimited lists by walking a text from its start, one unit at a time. getUnit,
 * getUnits and removeUnit locate a unit with findUnit and unitEnd, while setUnit walks for itself
 * because it must know how many separators are lacking. New texts are measured first, then written
 * through a ResultBuilder into a block of that size, which gResult keeps until the next one is
 * built. Returning an empty literal or the unchanged argument leaves gResult alone.
 */
#include "console/stringUnit.h"

#include "platform/platformAssert.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

namespace
{
   char* gResult = nullptr;

   // Every result gets a new block and the previous one goes only after it is written, so an
   // argument may be an earlier result.
   class ResultBuilder
   {
   public:
      // The adds check no bounds, so length must cover the sum of all that is added; the extra
      // byte is for the terminator finish writes. Only finish hands the block to gResult, so each
      // builder has to end in it.
      explicit ResultBuilder(dsize_t length) : mBlock(static_cast<char*>(memAlloc(length + 1))), mEnd(mBlock)
      {
      }

      void add(const char* text, dsize_t length)
      {
         memCopy(mEnd, text, length);
         mEnd += length;
      }

      void addRepeated(char c, dsize_t count)
      {
         memSet(mEnd, c, count);
         mEnd += count;
      }

      const char* finish()
      {
         *mEnd = '\0';
         memFree(gResult);
         gResult = mBlock;
         return gResult;
      }

   private:
      char* mBlock;
      char* mEnd;
   };

   const char* copyResult(const char* text, dsize_t length)
   {
      ResultBuilder result(length);
      result.add(text, length);
      return result.finish();
   }

   bool isSeparator(char c, const char* separators)
   {
      // A strchr-style search also finds the set's own terminator, so without the first test the
      // end of a text would pass as a separator.
      return c != '\0' && strFindChar(separators, c) != nullptr;
   }

   // Where the unit that starts at unit ends: at its separator or at the end of the text.
   const char* unitEnd(const char* unit, const char* separators)
   {
      return unit + strSpanExcluding(unit, separators);
   }

   // The start of the unit at index, or null when the text ends before it.
   const char* findUnit(const char* text, S32 index, const char* separators)
   {
      if (index < 0)
      {
         return nullptr;
      }
      // In "a " unit 1 exists and is empty: the step past the space lands on the terminator, and
      // that position is returned. Index 2 gives null.
      const char* unit = text;
      for (S32 i = 0; i < index; i++)
      {
         unit = unitEnd(unit, separators);
         if (*unit == '\0')
         {
            return nullptr;
         }
         unit++;
      }
      return unit;
   }
}

const char* StringUnit::getUnit(const char* text, S32 index, const char* separators)
{
   const char* unit = findUnit(text, index, separators);
   if (!unit)
   {
      return "";
   }
   return copyResult(unit, dsize_t(unitEnd(unit, separators) - unit));
}

const char* StringUnit::getUnits(const char* text, S32 startIndex, S32 endIndex, const char* separators)
{
   if (endIndex < startIndex)
   {
      return "";
   }
   const char* first = findUnit(text, startIndex, separators);
   if (!first)
   {
      return "";
   }
   const char* end = unitEnd(first, separators);
   for (S32 i = startIndex; i < endIndex && *end != '\0'; i++)
   {
      end = unitEnd(end + 1, separators);
   }
   // For units 0 to 1 of "a b " the loop stops at the last space, which is then included.
   if (isSeparator(*end, separators) && end[1] == '\0')
   {
      end++;
   }
   return copyResult(first, dsize_t(end - first));
}

S32 StringUnit::getUnitCount(const char* text, const char* separators)
{
   if (*text == '\0')
   {
      return 0;
   }
   S32 count = 0;
   const char* last = text;
   for (const char* c = text; *c != '\0'; c++)
   {
      if (isSeparator(*c, separators))
      {
         count++;
      }
      last = c;
   }
   // A closing separator starts no further unit here: "a b" has one separator and counts 2, "a b "
   // has two and also counts 2.
   return isSeparator(*last, separators) ? count : count + 1;
}

const char* StringUnit::setUnit(const char* text, S32 index, const char* replacement, const char* separators)
{
   AssertFatal(separators[0] != '\0', "StringUnit::setUnit - no separator to extend the text with");
   if (index < 0)
   {
      return text;
   }
   const dsize_t textLength = strLength(text);
   const dsize_t replacementLength = strLength(replacement);
   const char* unit = text;
   for (S32 i = 0; i < index; i++)
   {
      const char* end = unitEnd(unit, separators);
      if (*end == '\0')
      {
         // Setting unit 4 of "a b" runs out at i = 1, so 3 separators follow the text: units 2 and
         // 3 become empty and the replacement is unit 4.
         const dsize_t missing = dsize_t(index - i);
         ResultBuilder result(textLength + missing + replacementLength);
         result.add(text, textLength);
         result.addRepeated(separators[0], missing);
         result.add(replacement, replacementLength);
         return result.finish();
      }
      unit = end + 1;
   }
   const char* end = unitEnd(unit, separators);
   const dsize_t before = dsize_t(unit - text);
   const dsize_t after = strLength(end);
   ResultBuilder result(before + replacementLength + after);
   result.add(text, before);
   result.add(replacement, replacementLength);
   result.add(end, after);
   return result.finish();
}

const char* StringUnit::removeUnit(const char* text, S32 index, const char* separators)
{
   const char* unit = findUnit(text, index, separators);
   if (!unit)
   {
      return text;
   }
   const char* end = unitEnd(unit, separators);
   if (*end == '\0')
   {
      // The last unit takes the separator before it along, when there is one.
      return copyResult(text, unit > text ? dsize_t(unit - text - 1) : 0);
   }
   // Skipping the separator at end keeps the neighbours apart by just one: "a b c" without unit 1
   // is "a " plus "c".
   const dsize_t before = dsize_t(unit - text);
   const dsize_t after = strLength(end + 1);
   ResultBuilder result(before + after);
   result.add(text, before);
   result.add(end + 1, after);
   return result.finish();
}
