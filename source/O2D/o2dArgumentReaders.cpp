/*
 * Finds elements in packed script arguments by scanning the text from its start for each request,
 * then converts them to numbers, vectors and rectangles. findElement does the scanning for both
 * paths: short numbers are converted where they stand, while string elements are copied into one
 * static buffer. The argument readers tell the accepted shapes apart by argument and element
 * counts, and leave their outputs untouched when none fits. In the other direction, number and id
 * lists are written into console return buffers.
 */
#include "O2D/o2dArgumentReaders.h"

#include "console/console.h"
#include "core/utility.h"
#include "platform/decimalText.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

namespace
{
   bool isSeparator(char c)
   {
      return c == ' ' || c == '\t' || c == '\n';
   }

   // Holds no digits, so a missing element converts to 0; the rectangle readers rely on this when
   // the fourth element is absent.
   const char* const MissingElement = " ";

   // The start of the element at index, its length in *length; null when there is none.
   const char* findElement(const char* text, U32 index, U32* length)
   {
      U32 count = 0;
      while (*text != '\0')
      {
         // Skipping separators one by one makes a run count as one and ignores leading ones: in "
         // 3\t\t5", index 1 is the "5" with length 1.
         if (isSeparator(*text))
         {
            text++;
            continue;
         }
         const char* start = text;
         while (*text != '\0' && !isSeparator(*text))
         {
            text++;
         }
         if (count == index)
         {
            *length = U32(text - start);
            return start;
         }
         count++;
      }
      return nullptr;
   }

   // A number's reading stops at the separator behind it, so an element that the shared buffer
   // would hold whole is read where it stands.
   const char* numberElement(const char* text, U32 index)
   {
      U32 length = 0;
      const char* start = findElement(text, index, &length);
      if (start == nullptr)
      {
         return MissingElement;
      }
      // Reading in place leaves the shared buffer untouched, so a string element fetched earlier
      // survives. Only an element of 4095 characters or more goes through the cut copy.
      return length < ElementBufferSize - 1 ? start : getStringElement(text, index);
   }

   F32 floatElement(const char* text, U32 index)
   {
      return strToFloat(numberElement(text, index));
   }

   S32 intElement(const char* text, U32 index)
   {
      return strToInt(numberElement(text, index));
   }
}

const char* getStringElement(const char* text, U32 index)
{
   LargeStatic static char element[ElementBufferSize];
   U32 length = 0;
   const char* start = findElement(text, index, &length);
   if (start == nullptr)
   {
      return MissingElement;
   }
   // One byte is kept for the terminator, so an element of 5000 characters is cut to 4095.
   length = length < ElementBufferSize - 1 ? length : ElementBufferSize - 1;
   memCopy(element, start, length);
   element[length] = '\0';
   return element;
}

o2dVector getStringElementVector(const char* text, U32 index)
{
   // Both elements must exist: for "1 2 3 4", index 2 gives (3, 4), while index 3 gives (0, 0).
   if (index + 1 < getStringElementCount(text))
   {
      const F32 x = floatElement(text, index);
      return {x, floatElement(text, index + 1)};
   }
   return {};
}

Point3F getStringElementVector3D(const char* text)
{
   if (getStringElementCount(text) > 2)
   {
      return {floatElement(text, 0), floatElement(text, 1), floatElement(text, 2)};
   }
   return {};
}

RectI getStringElementRectI(const char* text)
{
   if (getStringElementCount(text) > 2)
   {
      return {intElement(text, 0), intElement(text, 1), intElement(text, 2), intElement(text, 3)};
   }
   return {};
}

RectF getStringElementRectF(const char* text)
{
   if (getStringElementCount(text) > 2)
   {
      return {floatElement(text, 0), floatElement(text, 1), floatElement(text, 2), floatElement(text, 3)};
   }
   return {};
}

const char* formatScriptFloats(U32 count, const F32* values)
{
   // Each number, then a separator or the terminator.
   const U32 size = DecimalText::FixedTextSize * (count > 0 ? count : 1);
   // The size counts at least one number, so a count of 0 still has room for the terminator and
   // returns an empty string.
   char* text = Con::allocReturnBuffer(size);
   text[0] = '\0';
   char* at = text;
   for (U32 index = 0; index < count; index++)
   {
      // The blank goes in front of every number but the first, so the text has no trailing blank,
      // unlike the lists of o2dIdList.
      if (index > 0)
      {
         *at++ = ' ';
      }
      at += DecimalText::formatFixed(at, values[index]);
   }
   return text;
}

const char* formatScriptVector(const o2dVector& vector)
{
   const F32 values[] = {vector.x, vector.y};
   return formatScriptFloats(2, values);
}

o2dIdList::o2dIdList(U32 size) : mText(Con::allocReturnBuffer(size)), mSize(size)
{
   // Terminated at once, so a list to which nothing is appended reads as an empty string; the size
   // must therefore be at least 1.
   mText[0] = '\0';
}

bool o2dIdList::append(S32 id)
{
   // The longest entry, "-2147483648 ", takes 12 characters and a terminator, so 16 bytes are
   // enough.
   char entry[16];
   const U32 length = U32(strFormat(entry, sizeof(entry), "%d ", id));
   // The extra 1 is the terminator. With a size of 16 and 12 bytes used, "12 " just fits (12 + 3 +
   // 1 = 16), but "123 " is refused.
   if (mUsed + length + 1 > mSize)
   {
      return false;
   }
   strCopy(mText + mUsed, entry);
   mUsed += length;
   return true;
}

bool getVectorArguments(S32 argc, const char** argv, S32 first, o2dVector& vector)
{
   // Must come before the element count, which reads argv[first].
   if (argc <= first)
   {
      return false;
   }
   const U32 elements = getStringElementCount(argv[first]);
   if (elements == 2 && argc == first + 1)
   {
      vector = getStringElementVector(argv[first]);
      return true;
   }
   if (elements == 1 && argc == first + 2)
   {
      vector = o2dVector(strToFloat(argv[first]), strToFloat(argv[first + 1]));
      return true;
   }
   return false;
}

bool getCornerArguments(S32 argc, const char** argv, S32 first, o2dVector& corner1, o2dVector& corner2)
{
   // For a call with argc 4 and first 2 the count is 2. Each test below checks the count before it
   // reads an argument, so no read goes past argc.
   const S32 count = argc - first;
   if (count == 1 && getStringElementCount(argv[first]) == 4)
   {
      // "1 2 3 4" gives the corners (1, 2) and (3, 4).
      corner1 = getStringElementVector(argv[first], 0);
      corner2 = getStringElementVector(argv[first], 2);
      return true;
   }
   if (count == 2 && getStringElementCount(argv[first]) == 2 && getStringElementCount(argv[first + 1]) == 2)
   {
      corner1 = getStringElementVector(argv[first]);
      corner2 = getStringElementVector(argv[first + 1]);
      return true;
   }
   if (count == 4)
   {
      corner1 = o2dVector(strToFloat(argv[first]), strToFloat(argv[first + 1]));
      corner2 = o2dVector(strToFloat(argv[first + 2]), strToFloat(argv[first + 3]));
      return true;
   }
   return false;
}
