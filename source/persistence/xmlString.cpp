/*
 * Edits and compares byte strings that carry their length, with one zero byte kept behind the
 * content. Assigning clears and then appends, and the appends put the zero back behind the new
 * bytes.
 */
#include "persistence/xmlString.h"

#include "platform/platformMemory.h"
#include "platform/platformString.h"

void TiXmlString::assign(const char* text)
{
   assign(text, U32(strLength(text)));
}

// bytes must not point into this string, which is cleared before the copy.
void TiXmlString::assign(const char* bytes, U32 count)
{
   clear();
   append(bytes, count);
}

void TiXmlString::append(char byte)
{
   // The new byte takes the place of the old terminating zero.
   mBytes.last() = byte;
   mBytes.push_back('\0');
}

void TiXmlString::append(const char* bytes, U32 count)
{
   const U32 start = length();
   mBytes.setSize(start + count + 1);
   memCopy(mBytes.address() + start, bytes, count);
   mBytes[start + count] = '\0';
}

void TiXmlString::append(const char* text)
{
   append(text, U32(strLength(text)));
}

bool TiXmlString::equals(const char* bytes, U32 count) const
{
   if (count != length())
   {
      return false;
   }
   for (U32 i = 0; i < count; i++)
   {
      if (mBytes[i] != bytes[i])
      {
         return false;
      }
   }
   return true;
}

bool TiXmlString::operator==(const char* text) const
{
   return equals(text, U32(strLength(text)));
}
