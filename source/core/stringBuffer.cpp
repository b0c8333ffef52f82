/*
 * Keeps a text as UTF-16 units in mBuffer and derives a UTF-8 copy from it when getPtr8 asks. The
 * units end in a 0 that is part of mBuffer, so the vector holds one unit more than the text.
 * Appending and inserting both lead to insertUnits, which moves the tail and that 0 together.
 * Whatever changes the units sets mDirty8, and new code that changes them has to do so too, or
 * getPtr8 returns the old text. Positions and counts are in units, so a character stored as a
 * surrogate pair counts as two.
 */
#include "core/stringBuffer.h"

#include "core/unicode.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

StringBuffer::StringBuffer()
{
   // Even an empty text has its terminator, because insertUnits and cut move it along as part of
   // the tail.
   mBuffer.push_back(0);
}

StringBuffer::StringBuffer(const UTF8* text)
{
   setUTF8(text);
}

StringBuffer::StringBuffer(const UTF16* text)
{
   setUTF16(text);
}

StringBuffer StringBuffer::fromChars(const char* text)
{
   StringBuffer buffer;
   buffer.setChars(text);
   return buffer;
}

void StringBuffer::set(const StringBuffer& other)
{
   if (this != &other)
   {
      mBuffer = other.mBuffer;
      mDirty8 = true;
   }
}

void StringBuffer::setUTF8(const UTF8* text)
{
   const dsize_t bytes = text != nullptr ? strLength(text) : 0;
   // Keeps bytes + 1 from wrapping to 0 in the 32-bit size.
   AssertFatal(bytes < U32_MAX, "StringBuffer::setUTF8 - the text is too long.");
   // A UTF-8 text never has more characters than bytes, so the conversion is never cut.
   mBuffer.setSize(U32(bytes) + 1);
   const U32 count = convertUTF8toUTF16(text, mBuffer.address(), U32(bytes) + 1);
   // Shrinks to the units really made: one character of two UTF-8 bytes reserves 3 units and ends
   // with 2, itself and the terminator.
   mBuffer.setSize(count + 1);
   mBuffer.compact();
   mDirty8 = true;
}

void StringBuffer::setUTF16(const UTF16* text)
{
   setUnits(text, strlenUTF16(text));
}

void StringBuffer::setChars(const char* text)
{
   const dsize_t count = text != nullptr ? strLength(text) : 0;
   AssertFatal(count < U32_MAX, "StringBuffer::setChars - the text is too long.");
   mBuffer.setSize(U32(count) + 1);
   for (U32 i = 0; i < count; i++)
   {
      // Each byte becomes one unit without decoding. The step through U8 matters where char is
      // signed: 0xE9 has to give 0x00E9, not 0xFFE9.
      mBuffer[i] = UTF16(U8(text[i]));
   }
   mBuffer[U32(count)] = 0;
   mBuffer.compact();
   mDirty8 = true;
}

void StringBuffer::append(const StringBuffer& other)
{
   insertUnits(length(), other.getPtr(), other.length());
}

void StringBuffer::appendUTF8(const UTF8* text)
{
   insertUTF8(length(), text);
}

void StringBuffer::appendUTF16(const UTF16* text)
{
   insertUnits(length(), text, strlenUTF16(text));
}

void StringBuffer::insert(U32 index, const StringBuffer& other)
{
   insertUnits(index, other.getPtr(), other.length());
}

void StringBuffer::insertUTF8(U32 index, const UTF8* text)
{
   UTF16* units = convertUTF8toUTF16_create(text);
   insertUnits(index, units, strlenUTF16(units));
   // The converted array belongs to this method and can go now, as insertUnits has copied its
   // units.
   delete[] units;
}

void StringBuffer::insertUTF16(U32 index, const UTF16* text)
{
   insertUnits(index, text, strlenUTF16(text));
}

StringBuffer StringBuffer::substring(U32 start, U32 count) const
{
   StringBuffer result;
   if (start < length() && count != 0)
   {
      // Comparing with the remaining length avoids start + count, which could overflow. With 5
      // units, start 3 and count 10 take 2.
      const U32 taken = count < length() - start ? count : length() - start;
      result.setUnits(getPtr() + start, taken);
   }
   return result;
}

UTF8* StringBuffer::createSubstring8(U32 start, U32 count) const
{
   return substring(start, count).createCopy8();
}

void StringBuffer::cut(U32 start, U32 count)
{
   if (start >= length() || count == 0)
   {
      return;
   }
   // For "abcdef", cut(1, 2) removes 2 of 7 stored units and moves the last 4, "def" and the
   // terminator, down to position 1, which leaves "adef".
   const U32 removed = count < length() - start ? count : length() - start;
   // The tail moves down with its terminator.
   memMove(&mBuffer[start], &mBuffer[start + removed],
           dsize_t(mBuffer.size() - start - removed) * sizeof(UTF16));
   mBuffer.decrement(removed);
   mBuffer.compact();
   mDirty8 = true;
}

UTF16 StringBuffer::getChar(U32 index) const
{
   // The terminator's place and anything beyond it both read as 0.
   return index < mBuffer.size() ? mBuffer[index] : UTF16(0);
}

void StringBuffer::getCopy8(UTF8* buffer, U32 size) const
{
   convertUTF16toUTF8(getPtr(), buffer, size);
}

void StringBuffer::getCopy16(UTF16 (&buffer)[Copy16Units]) const
{
   // The count includes the terminator. A text too long for the array fills it, and the last place
   // is then overwritten with 0.
   const U32 count = mBuffer.size() < Copy16Units ? mBuffer.size() : Copy16Units;
   memCopy(buffer, getPtr(), dsize_t(count) * sizeof(UTF16));
   buffer[Copy16Units - 1] = 0;
}

UTF8* StringBuffer::createCopy8() const
{
   return convertUTF16toUTF8_create(getPtr());
}

const UTF8* StringBuffer::getPtr8() const
{
   // The UTF-8 copy is rebuilt only after a change, which may move it, so a pointer from an
   // earlier call should not be kept across changes.
   if (mDirty8)
   {
      // Three bytes hold any unit, and the terminator's share leaves room for the terminator.
      const U32 size = mBuffer.size() * 3;
      // Sized for the worst case and then cut back: "abc" has 4 stored units, reserves 12 bytes
      // and ends with 4.
      mBuffer8.setSize(size);
      const U32 count = convertUTF16toUTF8(getPtr(), mBuffer8.address(), size);
      mBuffer8.setSize(count + 1);
      mBuffer8.compact();
      mDirty8 = false;
   }
   return mBuffer8.address();
}

void StringBuffer::setUnits(const UTF16* units, U32 count)
{
   if (holds(units))
   {
      // Resizing could move the units away under the copy.
      StringBuffer copy;
      // This goes one level deep only, as the units do not lie in the new buffer's own storage.
      copy.setUnits(units, count);
      set(copy);
      return;
   }
   mBuffer.setSize(count + 1);
   if (count != 0)
   {
      memCopy(mBuffer.address(), units, dsize_t(count) * sizeof(UTF16));
   }
   mBuffer[count] = 0;
   mBuffer.compact();
   mDirty8 = true;
}

void StringBuffer::insertUnits(U32 index, const UTF16* units, U32 count)
{
   if (count == 0)
   {
      return;
   }
   if (holds(units))
   {
      // Growing could move the units away under the copy.
      const StringBuffer copy = substring(U32(units - getPtr()), count);
      // The units now lie in the copy, so the second call passes the test above and does the
      // insertion.
      insertUnits(index, copy.getPtr(), count);
      return;
   }
   // An index past the end counts as the end. For "abcd" and index 1, tail is 4, "bcd" and the
   // terminator, and at is 1; inserting 2 units moves those four to position 3.
   const U32 tail = mBuffer.size() - (index < length() ? index : length());
   const U32 at = mBuffer.size() - tail;
   mBuffer.increment(count);
   // The old and new places of the tail can overlap, which memMove allows.
   memMove(&mBuffer[at + count], &mBuffer[at], dsize_t(tail) * sizeof(UTF16));
   memCopy(&mBuffer[at], units, dsize_t(count) * sizeof(UTF16));
   mDirty8 = true;
}

bool StringBuffer::holds(const UTF16* units) const
{
   // Compared as integers, because the language leaves the order of pointers into different arrays
   // unspecified.
   const uintptr_t address = reinterpret_cast<uintptr_t>(units);
   return address >= reinterpret_cast<uintptr_t>(mBuffer.begin()) &&
          address < reinterpret_cast<uintptr_t>(mBuffer.end());
}
