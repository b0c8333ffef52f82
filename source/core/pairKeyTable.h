#pragma once

#include "core/tVector.h"
#include "platform/types.h"

#include <cstdint>
#include <type_traits>
#include <utility>

// The slot a PairKeyTable keeps by default: both keys beside the value. A null first key marks a
// free slot.
template<typename First, typename Second, typename Value>
struct PairKeySlot
{
   First first;
   Second second;
   Value value;

   bool isFree() const { return first == nullptr; }
   First firstKey() const { return first; }
   Second secondKey() const { return second; }
   void take(First firstKey, Second secondKey)
   {
      first = firstKey;
      second = secondKey;
      value = Value{};
   }
};

// A slot that is only a pointer to a record which names both keys itself (Keys::first(record),
// Keys::second(record)): a third the size of a PairKeySlot, for indexes of records that exist
// anyway. A null record marks a free slot, so the caller fills a slot slotFor has just taken,
// with a record of those keys, before the next call.
template<typename Record, typename Keys>
struct RecordKeySlot
{
   Record* value;

   bool isFree() const { return value == nullptr; }
   auto firstKey() const { return Keys::first(value); }
   auto secondKey() const { return Keys::second(value); }
   template<typename First, typename Second>
   void take(First, Second)
   {
   }
};

// A short-lived index from a pair of keys (a pointer and a pointer or a small number) to a value,
// kept by open addressing: entries are only added, and the whole table is cleared at once. The
// first key of an entry is never null.
template<typename First, typename Second, typename Value, typename Slot = PairKeySlot<First, Second, Value>>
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
      return slot->isFree() ? nullptr : &slot->value;
   }

   // The value kept for (first, second), made as Value{} when there was none; *found tells which.
   Value* slotFor(First first, Second second, bool* found)
   {
      if ((mCount + 1) * 4 > mSlots.size() * 3)
      {
         grow();
      }
      Slot* slot = mSlots.address() + probe(first, second);
      *found = !slot->isFree();
      if (!*found)
      {
         slot->take(first, second);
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
      while (!slots[index].isFree() &&
             (slots[index].firstKey() != first || slots[index].secondKey() != second))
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
      for (U32 i = 0; i < old.size(); i++)
      {
         if (!old[i].isFree())
         {
            mSlots[probe(old[i].firstKey(), old[i].secondKey())] = old[i];
         }
      }
   }

   Vector<Slot> mSlots;
   U32 mCount = 0;
   U32 mFirstSize;
};
