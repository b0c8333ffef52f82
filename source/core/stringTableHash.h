#pragma once
// The hash that places a text in the string table's index. It is constexpr so that a name written
// in the source can be hashed while compiling (RegistrationName).

#include "platform/types.h"

#include <array>

namespace StringTableHash
{
   constexpr std::array<U8, 256> makeLowerCaseTable()
   {
      std::array<U8, 256> table{};
      for (U32 value = 0; value < 256; value++)
      {
         table[value] = U8((value >= 'A' && value <= 'Z') ? value + 32 : value);
      }
      return table;
   }

   inline constexpr std::array<U8, 256> LowerCaseTable = makeLowerCaseTable();

   // The index keeps the top bit of a slot's hash for a mark of its own.
   inline constexpr U32 HashBits = 0x7FFFFFFFu;

   // FNV-1a over the text but its last two characters with letters folded, then mixed so that
   // the low bits, which pick the slot, depend on each of those characters; the last two, folded,
   // are added after mixing.
   inline constexpr U32 UnmixedHashStart = 2166136261u;

   // The first part: the running hash after the characters from..length, starting from hash.
   constexpr U32 unmixedHash(U32 hash, const char* text, U32 from, U32 length)
   {
      // Most names are short: unrolled, the loop's own steps cost less than its characters.
#pragma GCC unroll 4
      for (U32 i = from; i < length; i++)
      {
         hash = (hash ^ LowerCaseTable[U8(text[i])]) * 16777619u;
      }
      return hash;
   }

   // hash is the running hash of every character but the last two, which follow (a shorter
   // text counts as led by terminators).
   constexpr U32 finishHash(U32 hash, char beforeLast, char last)
   {
      hash ^= hash >> 16;
      hash *= 0x85ebca6bu;
      hash ^= hash >> 13;
      return (hash + LowerCaseTable[U8(beforeLast)] * 10 + LowerCaseTable[U8(last)]) & HashBits;
   }

   // Of text's first length characters, which hold no terminator.
   constexpr U32 indexHash(const char* text, U32 length)
   {
      if (length < 2)
      {
         return finishHash(UnmixedHashStart, '\0', length == 0 ? '\0' : text[0]);
      }
      return finishHash(unmixedHash(UnmixedHashStart, text, 0, length - 2), text[length - 2],
                        text[length - 1]);
   }
}
