/*
 * Wraps the C runtime's text functions and evens out their loose ends: comparisons give exactly
 * -1, 0 or 1, character classes accept any value, and number parsing has a quick way for short
 * texts. Most functions keep no state. strFormatTemp, strScan and strTokenize do, in static
 * storage shared by all callers, so their uses must not overlap, on one thread or several.
 */
#include "platform/platformString.h"

#include "platform/decimalText.h"
#include "platform/platformMemory.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
   constexpr dsize_t TempFormatSize = 4096;
   constexpr S32 MaxScanPointers = 20;

   LargeStatic char sTempFormatBuffer[TempFormatSize];
   void* sScanPointers[MaxScanPointers];

   S32 sign(S32 value)
   {
      // The runtime promises only the sign of a comparison, not its size.
      return (value > 0) - (value < 0);
   }

   // The runtime's character classes are only defined for unsigned char values; a negative
   // signed char or any other value is outside every class.
   bool isByte(S32 c)
   {
      return c >= 0 && c <= U8_MAX;
   }

   // Counts the conversions that store through a pointer: "%%" is a literal percent sign and
   // "%*" scans without storing, so neither takes an argument.
   S32 countScanPointers(const char* format)
   {
      // "%d %*s %f" counts 2: the "%*" conversion is passed over.
      S32 count = 0;
      for (const char* p = format; *p != '\0'; ++p)
      {
         if (*p != '%')
         {
            continue;
         }
         if (p[1] == '%')
         {
            ++p;
            continue;
         }
         if (p[1] != '*')
         {
            ++count;
         }
      }
      return count;
   }
}

dsize_t strLength(const char* s)
{
   return std::strlen(s);
}

char* strCopy(char* destination, const char* source)
{
   return std::strcpy(destination, source);
}

// A source of n or more characters leaves destination without a terminator; a shorter one is
// padded with zeros up to n.
char* strCopyN(char* destination, const char* source, dsize_t n)
{
   return std::strncpy(destination, source, n);
}

char* strAppend(char* destination, const char* source)
{
   return std::strcat(destination, source);
}

// Writes up to n characters and then a terminator, so destination needs room for its old length +
// n + 1.
char* strAppendN(char* destination, const char* source, dsize_t n)
{
   return std::strncat(destination, source, n);
}

// The texts must end with a null pointer, which stops the loop. What does not fit is cut: "ab" and
// "cd" into a size of 4 give "abc".
char* strJoin(char* destination, dsize_t size, ...)
{
   if (size == 0)
   {
      return destination;
   }
   va_list arguments;
   va_start(arguments, size);
   dsize_t length = 0;
   for (const char* text = va_arg(arguments, const char*); text != nullptr;
        text = va_arg(arguments, const char*))
   {
      for (; *text != '\0' && length < size - 1; ++text)
      {
         destination[length++] = *text;
      }
   }
   va_end(arguments);
   destination[length] = '\0';
   return destination;
}

char* strDuplicate(const char* s)
{
   const dsize_t size = strLength(s) + 1;
   char* copy = static_cast<char*>(memAlloc(size));
   memCopy(copy, s, size);
   return copy;
}

S32 strCompare(const char* a, const char* b)
{
   return sign(std::strcmp(a, b));
}

S32 strCompareUTF16(const UTF16* a, const UTF16* b)
{
   // Testing a alone is enough: if b ends first, its 0 differs from a's unit. The shorter text
   // then sorts first.
   while (*a != 0 && *a == *b)
   {
      ++a;
      ++b;
   }
   return sign(S32(*a) - S32(*b));
}

S32 strCompareNoCase(const char* a, const char* b)
{
   return sign(strcasecmp(a, b));
}

S32 strCompareN(const char* a, const char* b, dsize_t n)
{
   return sign(std::strncmp(a, b, n));
}

S32 strCompareNoCaseN(const char* a, const char* b, dsize_t n)
{
   return sign(strncasecmp(a, b, n));
}

char* strToUpper(char* s)
{
   // The cast matters for bytes above 127, which can be negative as char and are then undefined
   // for toupper.
   for (char* p = s; *p != '\0'; ++p)
   {
      *p = char(std::toupper(static_cast<unsigned char>(*p)));
   }
   return s;
}

char* strToLower(char* s)
{
   for (char* p = s; *p != '\0'; ++p)
   {
      *p = char(std::tolower(static_cast<unsigned char>(*p)));
   }
   return s;
}

// Searching for 0 finds the terminator, not nullptr.
const char* strFindChar(const char* s, S32 c)
{
   return std::strchr(s, c);
}

char* strFindChar(char* s, S32 c)
{
   return std::strchr(s, c);
}

const char* strFindLastChar(const char* s, S32 c)
{
   return std::strrchr(s, c);
}

char* strFindLastChar(char* s, S32 c)
{
   return std::strrchr(s, c);
}

const char* strFindSubstring(const char* s, const char* sub)
{
   return std::strstr(s, sub);
}

char* strFindSubstring(char* s, const char* sub)
{
   return std::strstr(s, sub);
}

dsize_t strSpanExcluding(const char* s, const char* set)
{
   return std::strcspn(s, set);
}

// Writes terminators into s and remembers its place; a null s continues the last text. Two texts
// cannot be split in turns.
char* strTokenize(char* s, const char* delimiters)
{
   return std::strtok(s, delimiters);
}

char* strReverse(char* s)
{
   dsize_t length = strLength(s);
   // Swaps bytes from both ends; the middle one of an odd length stays.
   for (dsize_t i = 0; i < length / 2; ++i)
   {
      const char swap = s[i];
      s[i] = s[length - 1 - i];
      s[length - 1 - i] = swap;
   }
   return s;
}

S32 strToInt(const char* s)
{
   // Most texts are a few plain digits (an index, an id), which the library would read the same
   // way after its checks for spaces, signs and bases.
   U32 digits = 0;
   U32 plain = 0;
   // Nine digits reach at most 999999999, which fits an S32; a tenth might not.
   for (; digits < 9 && s[digits] >= '0' && s[digits] <= '9'; digits++)
   {
      plain = plain * 10 + U32(s[digits] - '0');
   }
   // A tenth digit, a sign, a leading space or no digit at all goes to the library. "12abc" gives
   // 12 here.
   if (digits > 0 && !(s[digits] >= '0' && s[digits] <= '9'))
   {
      return S32(plain);
   }
   // Out-of-range text saturates like the long conversion underneath, instead of wrapping.
   const long value = std::strtol(s, nullptr, 10);
   // "3000000000" gives 2147483647; the test works because long is wider than S32 on this
   // platform.
   if (value > S32_MAX)
   {
      return S32_MAX;
   }
   if (value < S32_MIN)
   {
      return S32_MIN;
   }
   return S32(value);
}

F32 strToFloat(const char* s)
{
   F64 value;
   if (DecimalText::readShortDecimal(s, &value))
   {
      return F32(value);
   }
   // Takes the texts the short reader declines.
   return F32(std::strtod(s, nullptr));
}

bool strToBool(const char* s)
{
   return strCompareNoCase(s, "true") == 0 || strToFloat(s) != 0.0f;
}

// buffer needs 12 bytes: eleven characters and the terminator, which to_chars does not write.
char* intToStr(char* buffer, S32 value)
{
   // "-2147483648" is the longest text.
   constexpr dsize_t LongestText = 11;
   *std::to_chars(buffer, buffer + LongestText, value).ptr = '\0';
   return buffer;
}

bool charIsAlnum(S32 c)
{
   return isByte(c) && std::isalnum(c);
}

bool charIsAlpha(S32 c)
{
   return isByte(c) && std::isalpha(c);
}

bool charIsSpace(S32 c)
{
   return isByte(c) && std::isspace(c);
}

bool charIsDigit(S32 c)
{
   return isByte(c) && std::isdigit(c);
}

S32 strFormat(char* buffer, dsize_t size, const char* format, ...)
{
   va_list arguments;
   va_start(arguments, format);
   const S32 length = strFormatV(buffer, size, format, arguments);
   va_end(arguments);
   return length;
}

// Returns the length the whole text needs, even when cut, or a negative value on an error. Callers
// detect a cut by comparing it with size.
S32 strFormatV(char* buffer, dsize_t size, const char* format, va_list arguments)
{
   return std::vsnprintf(buffer, size, format, arguments);
}

// The next call overwrites the result, so it must not be passed as an argument to that call. Text
// beyond 4095 characters is cut.
char* strFormatTemp(const char* format, ...)
{
   va_list arguments;
   va_start(arguments, format);
   strFormatV(sTempFormatBuffer, TempFormatSize, format, arguments);
   va_end(arguments);
   return sTempFormatBuffer;
}

S32 strScan(const char* s, const char* format, ...)
{
   const S32 count = countScanPointers(format);
   // A format that stores nothing also returns 0, without scanning.
   if (count == 0 || count > MaxScanPointers)
   {
      return 0;
   }
   va_list arguments;
   va_start(arguments, format);
   for (S32 i = 0; i < MaxScanPointers; ++i)
   {
      // Reads only as many arguments as the format uses; sscanf ignores the null ones after them.
      sScanPointers[i] = i < count ? va_arg(arguments, void*) : nullptr;
   }
   va_end(arguments);
   void** p = sScanPointers;
   return std::sscanf(s, format, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11],
                      p[12], p[13], p[14], p[15], p[16], p[17], p[18], p[19]);
}

void printToStdout(const char* format, ...)
{
   va_list arguments;
   va_start(arguments, format);
   std::vprintf(format, arguments);
   va_end(arguments);
   // Shows the text at once, even where output is buffered, as in a pipe.
   std::fflush(stdout);
}

// Elements that compare equal may end in any order. An empty array may have a null base, since it
// returns before qsort.
void sortArray(void* base, dsize_t count, dsize_t elementSize, S32 (*compare)(const void*, const void*))
{
   if (count < 2)
   {
      return;
   }
   std::qsort(base, count, elementSize, compare);
}
