/*
 * Converts texts between UTF-8 and UTF-16 one character at a time. The decoders turn the sequence
 * at a pointer into a code point and report how many bytes or units it took, at least 1, so the
 * whole-text loops that step by that number keep moving towards the terminator. Both directions
 * reduce characters to the basic plane, which bounds one character to a single UTF-16 unit or
 * three UTF-8 bytes. The _create functions rest on those bounds: they convert into a temporary
 * buffer of worst-case size, then copy the result into an array of the exact size.
 */
#include "core/unicode.h"

#include "core/scratchAllocator.h"
#include "platform/platformAssert.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

namespace
{
   // Payload bits of a lead byte by sequence length; index 0 is the continuation byte's.
   constexpr U8 PayloadMask[7] = {0x3F, 0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};

   // The length of the sequence a byte starts; 0 for a continuation byte and for 0xFE and 0xFF.
   U32 sequenceLength(U8 lead)
   {
      // The tests go upwards, so each one relies on those before it having failed; reordering them
      // would give wrong lengths.
      if (lead < 0x80)
      {
         return 1;
      }
      if (lead < 0xC0)
      {
         return 0;
      }
      if (lead < 0xE0)
      {
         return 2;
      }
      if (lead < 0xF0)
      {
         return 3;
      }
      if (lead < 0xF8)
      {
         return 4;
      }
      if (lead < 0xFC)
      {
         return 5;
      }
      if (lead < 0xFE)
      {
         return 6;
      }
      return 0;
   }

   bool isSurrogate(UTF32 value)
   {
      return value >= 0xD800 && value <= 0xDFFF;
   }

   UTF32 reduceToBasicPlane(UTF32 value)
   {
      return isSurrogate(value) || value > 0xFFFF ? ReplacementCharacter : value;
   }

   // Every byte the length table gives 0 continues a sequence, 0xFE and 0xFF included. The
   // terminator never does, so a sequence cut short by the end of the text stops at it.
   UTF32 decodeUTF8(const UTF8* text, U32& length)
   {
      const U8* bytes = reinterpret_cast<const U8*>(text);
      // Set before any early return: after a failure the caller moves on by one byte and tries
      // again there. E2 82 41 gives U+FFFD for E2, U+FFFD for the stray 82, then 'A'.
      length = 1;
      const U32 expected = sequenceLength(bytes[0]);
      if (expected == 1)
      {
         return bytes[0];
      }
      if (expected == 0)
      {
         return ReplacementCharacter;
      }
      // Each continuation byte adds six bits below those of the lead. E2 82 AC starts as 2,
      // becomes 0x82, then 0x20AC.
      UTF32 value = bytes[0] & PayloadMask[expected];
      for (U32 i = 1; i < expected; i++)
      {
         if (sequenceLength(bytes[i]) != 0)
         {
            return ReplacementCharacter;
         }
         value = (value << 6) | (bytes[i] & PayloadMask[0]);
      }
      length = expected;
      return reduceToBasicPlane(value);
   }

   // A high surrogate is not the terminator, so the unit after it can always be read.
   UTF32 decodeUTF16(const UTF16* text, U32& units)
   {
      units = 1;
      const UTF32 first = text[0];
      if (!isSurrogate(first))
      {
         return first;
      }
      // The second unit is read just when the first is a high surrogate. A full pair takes both
      // units and yields one replacement; a lone surrogate takes one, so the unit after it is
      // decoded on its own.
      if (first <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF)
      {
         units = 2;
      }
      return ReplacementCharacter;
   }

   U32 encodeUTF8(UTF32 codePoint, UTF8* bytes)
   {
      // Reducing first caps the value at 0xFFFF, so three bytes are enough for any input. U+20AC
      // is written as E2 82 AC.
      const UTF32 value = reduceToBasicPlane(codePoint);
      if (value < 0x80)
      {
         bytes[0] = UTF8(value);
         return 1;
      }
      if (value < 0x800)
      {
         bytes[0] = UTF8(0xC0 | (value >> 6));
         bytes[1] = UTF8(0x80 | (value & 0x3F));
         return 2;
      }
      bytes[0] = UTF8(0xE0 | (value >> 12));
      bytes[1] = UTF8(0x80 | ((value >> 6) & 0x3F));
      bytes[2] = UTF8(0x80 | (value & 0x3F));
      return 3;
   }

   // Scratch memory while the scratch buffer has room for it, otherwise a heap block: a long
   // text must not run the scratch buffer out, which would be fatal.
   class ConversionBuffer
   {
   public:
      // The mark is taken before the allocation, so the destructor's rewind gives the block back.
      // Scratch memory allocated while this buffer lives must not be used after it is destroyed.
      explicit ConversionBuffer(dsize_t bytes) : mMark(ScratchAllocator::getWaterMark())
      {
         if (bytes + 8 <= ScratchAllocator::getSpaceLeft())
         {
            mData = ScratchAllocator::alloc(U32(bytes));
         }
         else
         {
            mHeap = memAlloc(bytes);
            mData = mHeap;
         }
      }

      ~ConversionBuffer()
      {
         if (mHeap != nullptr)
         {
            memFree(mHeap);
         }
         else
         {
            ScratchAllocator::rewindTo(mMark);
         }
      }

      // A copy would free the heap block or rewind the scratch buffer a second time.
      ConversionBuffer(const ConversionBuffer&) = delete;
      ConversionBuffer& operator=(const ConversionBuffer&) = delete;

      void* get() const { return mData; }

   private:
      U32 mMark;
      // Stays null when the data lies in scratch memory; the destructor chooses between freeing
      // and rewinding by it.
      void* mHeap = nullptr;
      void* mData = nullptr;
   };

   // Takes the wide type so that the check comes before the narrowing to U32; callers do their
   // arithmetic in dsize_t first.
   U32 boundedCount(dsize_t count)
   {
      AssertFatal(count < U32_MAX, "convertUTF - the text is too long to convert.");
      return U32(count);
   }
}

UTF32 oneUTF8toUTF32(const UTF8* text, U32* length)
{
   AssertFatal(text != nullptr, "oneUTF8toUTF32 - no text.");
   U32 taken;
   const UTF32 value = decodeUTF8(text, taken);
   if (length != nullptr)
   {
      *length = taken;
   }
   return value;
}

UTF32 oneUTF16toUTF32(const UTF16* text, U32* units)
{
   AssertFatal(text != nullptr, "oneUTF16toUTF32 - no text.");
   U32 taken;
   const UTF32 value = decodeUTF16(text, taken);
   if (units != nullptr)
   {
      *units = taken;
   }
   return value;
}

U32 oneUTF32toUTF8(UTF32 codePoint, UTF8* threeBytes)
{
   // Room for three bytes is needed unless the caller knows the code point is shorter.
   return encodeUTF8(codePoint, threeBytes);
}

U32 convertUTF8toUTF16(const UTF8* source, UTF16* destination, U32 destinationUnits)
{
   // Without this test the size minus 1 below would wrap to a huge limit, and the terminator would
   // be written to a buffer without room.
   if (destinationUnits == 0)
   {
      return 0;
   }
   U32 written = 0;
   if (source != nullptr)
   {
      // One unit is held back for the terminator: a size of 4 takes at most three characters. Each
      // decoded value fits one unit, so the cast loses nothing.
      while (*source != 0 && written < destinationUnits - 1)
      {
         U32 length;
         destination[written++] = UTF16(decodeUTF8(source, length));
         source += length;
      }
   }
   destination[written] = 0;
   return written;
}

U32 convertUTF16toUTF8(const UTF16* source, UTF8* destination, U32 destinationBytes)
{
   if (destinationBytes == 0)
   {
      return 0;
   }
   U32 written = 0;
   if (source != nullptr)
   {
      while (*source != 0)
      {
         U32 units;
         UTF8 bytes[3];
         // Encoded into a local array first, because the length must be known before anything goes
         // to the destination.
         const U32 length = encodeUTF8(decodeUTF16(source, units), bytes);
         // written never exceeds destinationBytes - 1, so the subtraction cannot wrap. With a size
         // of 4 and 1 byte written, 2 are free: a three-byte character ends the loop, and the
         // result stays an unbroken beginning of the text.
         if (length > destinationBytes - 1 - written)
         {
            break;
         }
         memCopy(destination + written, bytes, length);
         written += length;
         source += units;
      }
   }
   destination[written] = 0;
   return written;
}

UTF16* convertUTF8toUTF16_create(const UTF8* text)
{
   // A UTF-8 text never has more characters than bytes.
   const U32 units = boundedCount(text != nullptr ? strLength(text) + 1 : 1);
   // Sized for the worst case, so the conversion is never cut short. The final array comes from
   // new[] and outlives this buffer, which is released on return.
   ConversionBuffer buffer(dsize_t(units) * sizeof(UTF16));
   UTF16* converted = static_cast<UTF16*>(buffer.get());
   const U32 count = convertUTF8toUTF16(text, converted, units);
   UTF16* result = new UTF16[count + 1];
   memCopy(result, converted, (dsize_t(count) + 1) * sizeof(UTF16));
   return result;
}

UTF8* convertUTF16toUTF8_create(const UTF16* text)
{
   // One unit never needs more than three bytes.
   const U32 bytes = boundedCount(dsize_t(strlenUTF16(text)) * 3 + 1);
   // A null text has length 0, which leaves one byte for the terminator.
   ConversionBuffer buffer(bytes);
   UTF8* converted = static_cast<UTF8*>(buffer.get());
   const U32 count = convertUTF16toUTF8(text, converted, bytes);
   UTF8* result = new UTF8[count + 1];
   memCopy(result, converted, dsize_t(count) + 1);
   return result;
}

U32 strlenUTF16(const UTF16* text)
{
   if (text == nullptr)
   {
      return 0;
   }
   U32 length = 0;
   while (text[length] != 0)
   {
      length++;
   }
   return length;
}

const UTF8* advanceUTF8Chars(const UTF8* text, U32 count)
{
   const U8* bytes = reinterpret_cast<const U8*>(text);
   for (U32 i = 0; i < count && *bytes != 0; i++)
   {
      // Steps over the first byte whatever it is, then over its continuation bytes. The terminator
      // is below 0x80 and stops the inner loop too, so a cut sequence cannot carry the pointer
      // past the end. One step from E2 82 AC 41 lands on 41.
      do
      {
         bytes++;
      } while (*bytes >= 0x80 && *bytes < 0xC0);
   }
   return reinterpret_cast<const UTF8*>(bytes);
}

const UTF16* findLastSlashUTF16(const UTF16* text)
{
   const UTF16* found = nullptr;
   // The scan must run to the end, as each later slash replaces the one found before.
   for (const UTF16* unit = text; unit != nullptr && *unit != 0; unit++)
   {
      if (*unit == u'/')
      {
         found = unit;
      }
   }
   return found;
}

UTF16* findLastSlashUTF16(UTF16* text)
{
   // The cast to const selects the other overload; without it this function would call itself
   // forever. Removing const again is sound because the caller passed a writable text.
   return const_cast<UTF16*>(findLastSlashUTF16(static_cast<const UTF16*>(text)));
}

const UTF16* findFirstSlashUTF16(const UTF16* text)
{
   for (const UTF16* unit = text; unit != nullptr && *unit != 0; unit++)
   {
      if (*unit == u'/')
      {
         return unit;
      }
   }
   return nullptr;
}

UTF16* findFirstSlashUTF16(UTF16* text)
{
   return const_cast<UTF16*>(findFirstSlashUTF16(static_cast<const UTF16*>(text)));
}
