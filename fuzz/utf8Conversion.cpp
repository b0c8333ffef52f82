// UTF-8 arrives from file names, script text and archive names. Input: one byte giving the size
// of the small buffers, then the text (up to its first NUL). The text converts to UTF-16 and
// back through buffers of exactly the right size and through the small ones; every result must
// stay within its buffer, be terminated, agree with the character-by-character decoding and,
// when cut short, be a prefix cut at a character boundary that keeps every character that fits.
#include "core/scratchAllocator.h"
#include "core/stringBuffer.h"
#include "core/unicode.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
   void check(bool condition)
   {
      if (!condition)
      {
         std::abort();
      }
   }

   // memcmp must not see the null data of an empty std::vector.
   bool sameBytes(const void* a, const void* b, size_t size)
   {
      return size == 0 || memcmp(a, b, size) == 0;
   }

   // Every character of the text by itself; the lengths must lead exactly to the terminator.
   std::vector<UTF16> decodeOneByOne(const UTF8* text, U32 length)
   {
      std::vector<UTF16> characters;
      U32 at = 0;
      while (text[at] != 0)
      {
         U32 taken = 0;
         const UTF32 codePoint = oneUTF8toUTF32(text + at, &taken);
         check(taken >= 1 && taken <= 6 && at + taken <= length);
         check(codePoint <= 0xFFFF && (codePoint < 0xD800 || codePoint > 0xDFFF));
         characters.push_back(UTF16(codePoint));
         at += taken;
      }
      check(at == length);
      return characters;
   }

   void checkToUTF16(const UTF8* text, const std::vector<UTF16>& characters, U32 size)
   {
      // Exactly size units, so that any write past them is caught.
      const std::unique_ptr<UTF16[]> buffer(new UTF16[size]);
      const U32 count = convertUTF8toUTF16(text, buffer.get(), size);
      if (size == 0)
      {
         check(count == 0);
         return;
      }
      check(count == (characters.size() < size - 1 ? characters.size() : size - 1));
      check(sameBytes(buffer.get(), characters.data(), count * sizeof(UTF16)));
      check(buffer[count] == 0);
   }

   // The UTF-8 form of the units up to the first 0 unit, which only an overlong NUL gives.
   std::vector<UTF8> encodeOneByOne(const std::vector<UTF16>& characters)
   {
      std::vector<UTF8> bytes;
      for (const UTF16 unit : characters)
      {
         if (unit == 0)
         {
            break;
         }
         UTF8 encoded[3];
         const U32 length = oneUTF32toUTF8(unit, encoded);
         bytes.insert(bytes.end(), encoded, encoded + length);
      }
      return bytes;
   }

   void checkToUTF8(const UTF16* units, const std::vector<UTF8>& expected, U32 size)
   {
      const std::unique_ptr<UTF8[]> buffer(new UTF8[size]);
      const U32 count = convertUTF16toUTF8(units, buffer.get(), size);
      if (size == 0)
      {
         check(count == 0);
         return;
      }
      check(count < size && count <= expected.size() && buffer[count] == 0);
      check(sameBytes(buffer.get(), expected.data(), count));
      if (count < expected.size())
      {
         // Cut before a lead byte, and the cut character would not have fitted.
         const U8 next = U8(expected[count]);
         check(next < 0x80 || next >= 0xC0);
         const U32 nextLength = next < 0x80 ? 1 : next < 0xE0 ? 2 : 3;
         check(count + nextLength > size - 1);
      }
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool created = (ScratchAllocator::create(), true);
   (void)created;
   if (size == 0)
   {
      return 0;
   }
   const U32 smallSize = data[0];
   const uint8_t* end = static_cast<const uint8_t*>(memchr(data + 1, 0, size - 1));
   const U32 length = U32((end != nullptr ? end : data + size) - (data + 1));

   // An exact copy, so that reading past the terminator is caught.
   const std::unique_ptr<UTF8[]> text(new UTF8[length + 1]);
   memcpy(text.get(), data + 1, length);
   text[length] = 0;

   const std::vector<UTF16> characters = decodeOneByOne(text.get(), length);
   checkToUTF16(text.get(), characters, length + 1);
   checkToUTF16(text.get(), characters, smallSize);

   std::vector<UTF16> units(characters);
   units.push_back(0);
   const std::vector<UTF8> expected = encodeOneByOne(characters);
   checkToUTF8(units.data(), expected, U32(3 * characters.size() + 1));
   checkToUTF8(units.data(), expected, smallSize);

   const std::unique_ptr<UTF16[]> created16(convertUTF8toUTF16_create(text.get()));
   check(sameBytes(created16.get(), units.data(), units.size() * sizeof(UTF16)));
   const std::unique_ptr<UTF8[]> created8(convertUTF16toUTF8_create(units.data()));
   check(strlen(created8.get()) == expected.size());
   check(sameBytes(created8.get(), expected.data(), expected.size()));

   StringBuffer buffer(text.get());
   check(buffer.length() == characters.size());
   check(strlen(buffer.getPtr8()) == expected.size());
   check(sameBytes(buffer.getPtr8(), expected.data(), expected.size()));
   // Inserted text ends at its first 0 unit; an overlong NUL can put one inside the text.
   U32 inserted = 0;
   while (inserted < characters.size() && characters[inserted] != 0)
   {
      inserted++;
   }
   const U32 at = smallSize < characters.size() ? smallSize : U32(characters.size());
   buffer.insertUTF8(at, text.get());
   check(buffer.length() == characters.size() + inserted);
   buffer.cut(at, inserted);
   check(sameBytes(buffer.getPtr(), units.data(), units.size() * sizeof(UTF16)));

   for (U32 count = 0; count <= characters.size() + 1; count++)
   {
      const UTF8* at = advanceUTF8Chars(text.get(), count);
      check(at >= text.get() && at <= text.get() + length);
   }
   check(ScratchAllocator::getWaterMark() == 0);
   return 0;
}
