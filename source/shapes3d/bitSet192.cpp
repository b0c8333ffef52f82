/*
 * Keeps 192 flags in six 32-bit words, index i in bit i mod 32 of word i / 32. A walk over the
 * members starts at first, steps with next and stops at a bound; unite and takeAway change the set
 * in place and return it, so calls can be chained.
 */
#include "shapes3d/bitSet192.h"

#include "core/stream.h"
#include "platform/platformAssert.h"

#include <bit>

void BitSet192::clear()
{
   for (U32& word : mWords)
   {
      word = 0;
   }
}

void BitSet192::setAll(U32 count)
{
   AssertFatal(count <= Capacity, "BitSet192::setAll - the set holds 192 members");
   const U32 whole = count >> 5;
   for (U32 i = 0; i < whole; i++)
   {
      mWords[i] = 0xFFFFFFFF;
   }
   if ((count & 31) != 0)
   {
      // For a count of 70, two words are filled whole and the third gets 0x3F. A multiple of 32
      // skips this step, so 192 does not reach for a seventh word.
      mWords[whole] |= (1u << (count & 31)) - 1;
   }
}

BitSet192& BitSet192::unite(const BitSet192& other)
{
   for (U32 i = 0; i < WordCount; i++)
   {
      mWords[i] |= other.mWords[i];
   }
   return *this;
}

BitSet192& BitSet192::takeAway(const BitSet192& other)
{
   for (U32 i = 0; i < WordCount; i++)
   {
      mWords[i] &= ~other.mWords[i];
   }
   return *this;
}

bool BitSet192::testAny() const
{
   for (U32 word : mWords)
   {
      if (word != 0)
      {
         return true;
      }
   }
   return false;
}

U32 BitSet192::first() const
{
   for (U32 i = 0; i < WordCount; i++)
   {
      if (mWords[i] != 0)
      {
         return i * 32 + U32(std::countr_zero(mWords[i]));
      }
   }
   return Capacity;
}

U32 BitSet192::end() const
{
   for (U32 i = WordCount; i-- > 0;)
   {
      if (mWords[i] != 0)
      {
         // With 37 as the highest member, word 1 has 26 leading zeros, and 32 + 32 - 26 = 38.
         return i * 32 + 32 - U32(std::countl_zero(mWords[i]));
      }
   }
   return 0;
}

void BitSet192::next(U32& index) const
{
   U32 candidate = index + 1;
   while (candidate < Capacity)
   {
      // The shift drops members below candidate. From 3 with 40 the next member, word 0 shows
      // nothing, candidate jumps to 32, and bit 8 of word 1 gives 40.
      const U32 word = mWords[candidate >> 5] >> (candidate & 31);
      if (word != 0)
      {
         index = candidate + U32(std::countr_zero(word));
         return;
      }
      candidate = (candidate | 31) + 1;
   }
   index = Capacity;
}

U32 BitSet192::count() const
{
   U32 total = 0;
   for (U32 word : mWords)
   {
      total += U32(std::popcount(word));
   }
   return total;
}

bool BitSet192::read(Stream& stream)
{
   // Clearing first leaves the words a short list lacks at zero. After a failed read the words
   // already taken stay in the set.
   clear();
   U32 ignored = 0;
   U32 count = 0;
   if (!stream.readU32(&ignored) || !stream.readU32(&count))
   {
      return false;
   }
   for (U32 i = 0; i < count; i++)
   {
      U32 word = 0;
      if (!stream.readU32(&word))
      {
         return false;
      }
      if (i < WordCount)
      {
         mWords[i] = word;
      }
   }
   return true;
}
