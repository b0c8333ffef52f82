/*
 * Treats a text value as words divided by single blanks and maps x, y and z to words 0, 1 and 2.
 * Reading and writing both find their word through skipWords, which also tells how many words
 * short the value ends. Every blank ends a word, so two in a row enclose an empty one.
 */
#include "console/componentFields.h"

#include "platform/platformMemory.h"
#include "platform/platformString.h"

using namespace ComponentFields;

namespace
{
   // Steps over word words of value; the number of words that were missing goes to missing.
   const char* skipWords(const char* value, U32 word, U32* missing)
   {
      *missing = 0;
      for (U32 i = 0; i < word; i++)
      {
         while (*value && *value != ' ')
         {
            value++;
         }
         if (*value)
         {
            value++;
         }
         else
         {
            (*missing)++;
         }
      }
      return value;
   }
}

bool ComponentFields::isComponentField(StringTableEntry field, U32* word)
{
   if (!field || field[0] == '\0' || field[1] != '\0')
   {
      return false;
   }
   switch (field[0])
   {
      case 'x':
      case 'X':
         *word = 0;
         return true;
      case 'y':
      case 'Y':
         *word = 1;
         return true;
      case 'z':
      case 'Z':
         *word = 2;
         return true;
      default:
         return false;
   }
}

void ComponentFields::readComponent(const char* value, U32 word, char* out)
{
   // Emptying out first gives the result for both early endings below, so out must not be the
   // buffer value lies in.
   out[0] = '\0';
   U32 missing;
   const char* start = skipWords(value, word, &missing);
   if (missing)
   {
      return;
   }
   const char* end = strFindChar(start, ' ');
   const dsize_t length = end ? dsize_t(end - start) : strLength(start);
   if (length < TextSize)
   {
      memCopy(out, start, length);
      out[length] = '\0';
   }
}

bool ComponentFields::writeComponent(const char* value, U32 word, const char* text, char* out)
{
   U32 missing;
   const char* oldWord = skipWords(value, word, &missing);
   // rest keeps its leading blank. Writing 7 as word 2 of "1 2" gives the head "1 2", one missing
   // blank, the text and no rest: "1 2 7".
   const char* rest = strFindChar(oldWord, ' ');
   const dsize_t headLength = dsize_t(oldWord - value);
   const dsize_t textLength = strLength(text);
   const dsize_t restLength = rest ? strLength(rest) : 0;
   // One byte stays free for the terminator: 1,023 characters fit, 1,024 do not, and out is then
   // left untouched.
   if (headLength + missing + textLength + restLength >= TextSize)
   {
      return false;
   }
   char* at = out;
   memCopy(at, value, headLength);
   at += headLength;
   memSet(at, ' ', missing);
   at += missing;
   memCopy(at, text, textLength);
   at += textLength;
   memCopy(at, rest ? rest : "", restLength);
   at[restLength] = '\0';
   return true;
}
