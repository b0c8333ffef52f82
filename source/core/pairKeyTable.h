#pragma once

#include "core/tVector.h"
#include "platform/types.h"

#include <cstdint>
#include <type_traits>
#include <utility>

// A short-lived index from a pair of keys (a pointer and a pointer or a small number) to a value,
// kept by open addressing: entries are only added, and the whole table is cleared at once. The
// first key of an entry is never null; a null one marks a free slot.
template<typename First, typename Second, typename Value>
class PairKeyTable
{
public:
   // firstSize, a power of two, is the number of slots the first entry allocates: room for
   // three quarters as many entries before the table grows.
   explicit PairKeyTable(U32 firstSize) : mFirstSize(firstSize) {}

   // The value kept for (first, second), or null when there is none.
   const Value* find(First first, Second second) const
   {
      if (mSlots.size() == 0)
      {
         return nullptr;
      }
      const Slot* slot = mSlots.address() + probe(first, second);
      return slot->first != nullptr ? &slot->value : nullptr;
   }

   // The value kept for (first, second), made as Value{} when there was none; *found tells which.
   Value* slotFor(First first, Second second, bool* found)
   {
      if ((mCount + 1) * 4 > mSlots.size() * 3)
      {
         grow();
      }
      Slot* slot = mSlots.address() + probe(first, second);
      *found = slot->first != nullptr;
      if (!*found)
      {
         *slot = Slot{first, second, Value{}};
         mCount++;
      }
      return &slot->value;
   }

   void clear()
   {
      mSlots.clear();
      mSlots.compact();
      mCount = 0;
   }

private:
   struct Slot
   {
      First first;
      Second second;
      Value value;
   };

   template<typename Key>
   static U64 keyBits(Key key)
   {
      if constexpr (std::is_pointer_v<Key>)
      {
         return U64(reinterpret_cast<uintptr_t>(key));
      }
      else
      {
         return U64(key);
      }
   }

   // The slot holding (first, second), or the free slot where it would go; the table has one.
   // The mask keeps every index inside the table, so slots are read without a bounds check.
   U32 probe(First first, Second second) const
   {
      // Keys allocated close together differ in few bits: mixed, every bit of both picks the slot.
      U64 key = keyBits(first) * 0x9E3779B97F4A7C15ull ^ keyBits(second);
      key *= 0xFF51AFD7ED558CCDull;
      const Slot* slots = mSlots.address();
      const U32 mask = mSlots.size() - 1;
      U32 index = U32(key ^ (key >> 32)) & mask;
      while (slots[index].first != nullptr && (slots[index].first != first || slots[index].second != second))
      {
         index = (index + 1) & mask;
      }
      return index;
   }

   // Rare: kept out of line, so that slotFor stays small enough to be inlined where it is hot.
   __attribute__((noinline)) void grow()
   {
      Vector<Slot> old = std::move(mSlots);
      const U32 size = old.size() ? old.size() * 2 : mFirstSize;
      mSlots.setSize(size);
      for (U32 i = 0; i < size; i++)
      {
         mSlots[i] = Slot{};
      }
      mCount = 0;
      for (U32 i = 0; i < old.size(); i++)
      {
         if (old[i].first != nullptr)
         {
            bool found = false;
            *slotFor(old[i].first, old[i].second, &found) = old[i].value;
         }
      }
   }

   Vector<Slot> mSlots;
   U32 mCount = 0;
   U32 mFirstSize;
};
