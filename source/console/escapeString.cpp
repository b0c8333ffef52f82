/*
 * Converts text between its escaped spelling and the bytes it stands for, in both directions.
 * Collapsing walks one buffer with a read and a write position; expanding reads one string and
 * writes another. Both use the same colour table, as an index lookup one way and a search the
 * other, so a changed entry changes both directions together.
 */
#include "console/escapeString.h"

#include "core/utility.h"
#include "platform/types.h"

namespace
{
   // The bytes that \c0 to \c9 stand for.
   constexpr U8 ColourBytes[10] = {1, 2, 3, 4, 5, 6, 7, 11, 12, 14};

   S32 hexValue(char c)
   {
      // The cast keeps bytes of 128 and up from arriving as negative numbers; a result of 16 or
      // more counts as no hex digit.
      const S32 value = hexDigitValue(static_cast<U8>(c));
      return value < 16 ? value : -1;
   }

   // The byte a \c escape stands for, or -1 when the character after \c names none.
   S32 colourEscapeValue(char c)
   {
      if (c >= '0' && c <= '9')
      {
         return ColourBytes[c - '0'];
      }
      switch (c)
      {
         case 'r':
            return 15;
         case 'p':
            return 16;
         case 'o':
            return 17;
         default:
            return -1;
      }
   }
}

bool Con::collapseEscapeString(char* buffer)
{
   // Writing in place works because out never overtakes in: an escape takes at least two
   // characters and yields one byte, and the one case yielding two bytes takes three.
   char* out = buffer;
   const char* in = buffer;
   while (*in)
   {
      if (*in != '\\')
      {
         *out++ = *in++;
         continue;
      }
      const char code = in[1];
      switch (code)
      {
         // Steps one character, onto the terminator, so that the loop ends; the two of the other
         // short escapes would pass it.
         case '\0':
            // A lone backslash at the very end stands for nothing.
            in += 1;
            break;
         case 'x':
         {
            const S32 high = hexValue(in[2]);
            // in[3] is read only once in[2] proved to be a digit, so the read stays within the
            // text. \x41 gives 4 * 16 + 1 = 65, the letter A.
            const S32 low = high < 0 ? -1 : hexValue(in[3]);
            if (low < 0)
            {
               *out = '\0';
               return false;
            }
            *out++ = static_cast<char>(high * 16 + low);
            in += 4;
            break;
         }
         case 'c':
         {
            const S32 value = colourEscapeValue(in[2]);
            if (value < 0)
            {
               *out = '\0';
               return false;
            }
            // Only an escape at the very start of the buffer qualifies: \c0 there becomes the
            // bytes 2, 1, and later on just 1.
            if (value == 1 && in == buffer)
            {
               // Colour 1 leading the text is written behind a colour-2 byte.
               *out++ = 2;
            }
            *out++ = static_cast<char>(value);
            in += 3;
            break;
         }
         case 'n':
            *out++ = '\n';
            in += 2;
            break;
         case 'r':
            *out++ = '\r';
            in += 2;
            break;
         case 't':
            *out++ = '\t';
            in += 2;
            break;
         // Any other character stands for itself, which covers the backslash and both quotes: \q
         // becomes q.
         default:
            *out++ = code;
            in += 2;
            break;
      }
   }
   *out = '\0';
   return true;
}

void Con::expandEscapeString(char* destination, const char* source)
{
   static const char HexDigits[] = "0123456789ABCDEF";
   char* out = destination;
   for (const char* in = source; *in; ++in)
   {
      const U8 c = static_cast<U8>(*in);
      // A case that ends in continue has written its escape in full; break leads on to the colour
      // search and the hex form below.
      switch (c)
      {
         case '"':
         case '\\':
         case '\'':
            *out++ = '\\';
            *out++ = static_cast<char>(c);
            continue;
         case '\r':
            *out++ = '\\';
            *out++ = 'r';
            continue;
         case '\n':
            *out++ = '\\';
            *out++ = 'n';
            continue;
         case '\t':
            *out++ = '\\';
            *out++ = 't';
            continue;
         case 15:
            *out++ = '\\';
            *out++ = 'c';
            *out++ = 'r';
            continue;
         default:
            break;
      }
      S32 colour = -1;
      for (S32 i = 0; i < 10; ++i)
      {
         if (ColourBytes[i] == c)
         {
            colour = i;
         }
      }
      // Control bytes that are no colour take the hex form: 16 gives \x10, from 16 >> 4 = 1 and 16
      // & 15 = 0. Bytes of 128 and up are copied unchanged, as c is unsigned.
      if (colour >= 0)
      {
         *out++ = '\\';
         *out++ = 'c';
         *out++ = static_cast<char>('0' + colour);
      }
      else if (c < 32)
      {
         *out++ = '\\';
         *out++ = 'x';
         *out++ = HexDigits[c >> 4];
         *out++ = HexDigits[c & 15];
      }
      else
      {
         *out++ = static_cast<char>(c);
      }
   }
   *out = '\0';
}
