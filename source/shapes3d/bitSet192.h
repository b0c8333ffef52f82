#pragma once
// A fixed set of node or object indices 0..191, with which sequences say what they animate.
// A value: copying it copies its six words.

#include "platform/types.h"

class Stream;

class BitSet192
{
public:
   static constexpr U32 Capacity = 192;
   static constexpr U32 WordCount = 6;

   void clear();
   // Exactly the members 0..count-1 become set; count is at most Capacity.
   void setAll(U32 count);
   bool test(U32 index) const { return (mWords[index >> 5] & (1u << (index & 31))) != 0; }
   void insert(U32 index) { mWords[index >> 5] |= 1u << (index & 31); }
   BitSet192& unite(const BitSet192& other);
   BitSet192& takeAway(const BitSet192& other);
   bool testAny() const;
   // The lowest member, Capacity when empty.
   U32 first() const;
   // The highest member + 1, 0 when empty.
   U32 end() const;
   // index becomes the lowest member above it, or Capacity.
   void next(U32& index) const;
   U32 count() const;
   // An ignored word, a word count and that many words; words past the sixth are read and
   // dropped. False when the stream ran short.
   bool read(Stream& stream);
   U32 getWord(U32 index) const { return mWords[index]; }

private:
   U32 mWords[WordCount] = {};
};
