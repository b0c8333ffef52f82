/*
 * Tests the Vector container: how its storage grows and shrinks, how elements are inserted,
 * removed, copied and moved, and which misuse ends the program. Capacity is expected in steps of
 * 16 elements, and the reallocated flag is expected to report growth until someone clears it. Two
 * helpers turn literal lists into Vectors and Vectors into std::vector for comparison. A long
 * random run then compares the container with std::vector, and the death tests cover indexes out
 * of range.
 */
#include "core/tVector.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
   // The sizes of the engine's most common element kinds: a pointer-sized value, a 12-byte
   // triple and a 36-byte record.
   struct Triple
   {
      F32 x, y, z;
      // contentsOf results are compared with ==, which needs this operator on the element type.
      bool operator==(const Triple&) const = default;
   };

   struct Record
   {
      S32 values[9];
   };

   // Copies the elements from begin to end, so comparisons cover the count and order but not the
   // capacity.
   template<class T>
   std::vector<T> contentsOf(const Vector<T>& vector)
   {
      return std::vector<T>(vector.begin(), vector.end());
   }

   // Fills by push_back, so a short list ends up with a capacity of 16 and its reallocated flag
   // set.
   Vector<S32> vectorOf(std::initializer_list<S32> values)
   {
      Vector<S32> vector;
      for (S32 value : values)
      {
         vector.push_back(value);
      }
      return vector;
   }
}

TEST(VectorGrowth, PushBackGrowsSixteenElementsAtATime)
{
   Vector<S32> vector;
   // A new vector owns no storage until the first element arrives.
   EXPECT_EQ(vector.capacity(), 0u);
   EXPECT_EQ(vector.address(), nullptr);

   for (S32 i = 0; i < 16; i++)
   {
      vector.push_back(i);
   }
   EXPECT_EQ(vector.size(), 16u);
   EXPECT_EQ(vector.capacity(), 16u);

   // The seventeenth element no longer fits, so the storage grows by one step of 16, not to double
   // its size by rule.
   vector.push_back(16);
   EXPECT_EQ(vector.size(), 17u);
   EXPECT_EQ(vector.capacity(), 32u);
   for (S32 i = 0; i < 17; i++)
   {
      EXPECT_EQ(vector[i], i);
   }
}

TEST(VectorGrowth, ResizeRoundsUpToMultiplesOfSixteenAndZeroFrees)
{
   struct Case
   {
      U32 newCount;
      U32 capacity;
   };
   // The count is rounded up to a multiple of 16: 1000 needs 63 steps, which is 1008. All entries
   // work on the same array in turn, so the last one also shows that a smaller count gives storage
   // back.
   const Case cases[] = {{1, 16}, {16, 16}, {17, 32}, {33, 48}, {48, 48}, {1000, 1008}, {5, 16}};

   void* array = nullptr;
   U32 capacity = 0;
   U32 count = 0;
   for (const Case& c : cases)
   {
      EXPECT_TRUE(VectorResize(c.newCount, array, capacity, count, sizeof(Triple)));
      EXPECT_NE(array, nullptr);
      EXPECT_EQ(capacity, c.capacity) << "resize to " << c.newCount;
      EXPECT_EQ(count, c.newCount);
   }

   // A count of zero frees the array and resets the pointer, so there is nothing left to release
   // here.
   EXPECT_TRUE(VectorResize(0, array, capacity, count, sizeof(Triple)));
   EXPECT_EQ(array, nullptr);
   EXPECT_EQ(capacity, 0u);
   EXPECT_EQ(count, 0u);
}

TEST(VectorGrowth, ReallocatedFlagMarksEveryGrowthAndOnlyGrowth)
{
   Vector<S32> vector;
   EXPECT_FALSE(vector.wasReallocated());

   vector.push_back(1);
   EXPECT_TRUE(vector.wasReallocated());
   // The flag stays set until it is cleared, so each check needs a fresh start.
   vector.clearReallocated();

   // Fills the first 16 places exactly; none of these pushes needs more storage.
   for (S32 i = 2; i <= 16; i++)
   {
      vector.push_back(i);
   }
   vector.erase(0);
   vector.setSize(3);
   // Three elements still need one step of 16, which is the present capacity, so compacting
   // changes nothing.
   vector.compact();
   EXPECT_FALSE(vector.wasReallocated());

   vector.setSize(40);
   EXPECT_TRUE(vector.wasReallocated());
   vector.clearReallocated();
   vector.reserve(100);
   EXPECT_TRUE(vector.wasReallocated());
   vector.clearReallocated();
   // The capacity is already above 100, so a smaller request is ignored.
   vector.reserve(10);
   EXPECT_FALSE(vector.wasReallocated());
}

TEST(VectorGrowth, CountChangesKeepTheStorageUntilCompact)
{
   Vector<Triple> vector;
   vector.setSize(40);
   // Kept to prove that a lower count does not move the elements.
   const Triple* storage = vector.address();
   EXPECT_EQ(vector.capacity(), 48u);

   vector.setSize(3);
   EXPECT_EQ(vector.size(), 3u);
   EXPECT_EQ(vector.capacity(), 48u);
   EXPECT_EQ(vector.address(), storage);

   vector.clear();
   EXPECT_TRUE(vector.empty());
   EXPECT_EQ(vector.capacity(), 48u);

   vector.setSize(20);
   // 20 elements round up to 32, so compact gives back one step of the 48.
   vector.compact();
   EXPECT_EQ(vector.size(), 20u);
   EXPECT_EQ(vector.capacity(), 32u);

   vector.clear();
   // Clearing alone keeps the storage; compacting an empty vector is what frees it.
   vector.compact();
   EXPECT_EQ(vector.capacity(), 0u);
   EXPECT_EQ(vector.address(), nullptr);
}

TEST(VectorGrowth, ReserveKeepsTheCountAndTheElements)
{
   Vector<S32> vector = vectorOf({4, 5, 6});
   // 70 rounds up to 80, and the count is not affected.
   vector.reserve(70);
   EXPECT_EQ(vector.size(), 3u);
   EXPECT_EQ(vector.capacity(), 80u);
   EXPECT_EQ(contentsOf(vector), (std::vector<S32>{4, 5, 6}));

   // Just the count is checked, since the test has put no values in the two new places.
   vector.increment(2);
   EXPECT_EQ(vector.size(), 5u);
   vector.decrement(4);
   EXPECT_EQ(contentsOf(vector), (std::vector<S32>{4}));
}

TEST(VectorElements, InsertAndEraseKeepTheRestInPlace)
{
   Vector<S32> vector = vectorOf({1, 2, 3, 4, 5});

   vector.insert(0, 0);
   // An index equal to the size is allowed and appends. The first argument is the index, so the
   // next call puts 99 in front of the element at 3.
   vector.insert(6, 6);
   vector.insert(3, 99);
   EXPECT_EQ(contentsOf(vector), (std::vector<S32>{0, 1, 2, 99, 3, 4, 5, 6}));

   vector.erase(3);
   vector.erase(0);
   // After the two removals the vector holds 1 to 6, so index 5 is the last element.
   vector.erase(5);
   EXPECT_EQ(contentsOf(vector), (std::vector<S32>{1, 2, 3, 4, 5}));

   // The last element fills the gap, so 5 takes the place of 2 and the order is lost. When the
   // last element itself is removed, as below, nothing moves.
   vector.erase_fast(1);
   EXPECT_EQ(contentsOf(vector), (std::vector<S32>{1, 5, 3, 4}));
   vector.erase_fast(3);
   EXPECT_EQ(contentsOf(vector), (std::vector<S32>{1, 5, 3}));

   vector.push_front(7);
   vector.pop_back();
   EXPECT_EQ(contentsOf(vector), (std::vector<S32>{7, 1, 5}));
   EXPECT_EQ(vector.first(), 7);
   EXPECT_EQ(vector.last(), 5);
}

// Inserting one of the vector's own elements while that insert grows the storage must copy the
// value before the old storage is freed.
TEST(VectorElements, InsertingAnOwnElementSurvivesGrowth)
{
   Vector<Record> vector;
   for (S32 i = 0; i < 16; i++)
   {
      vector.push_back(Record{{i, i, i, i, i, i, i, i, i}});
   }
   // All 16 places are taken, so this push replaces the storage its argument refers to. Checking
   // the last field shows that the whole record came across.
   vector.push_back(vector[3]);
   EXPECT_EQ(vector.last().values[8], 3);

   // Brings the count to the full capacity of 32, so the insert has to grow as well.
   vector.setSize(32);
   vector.insert(0, vector[5]);
   EXPECT_EQ(vector.first().values[0], 5);
   // The original element 5 has moved up by one to make room at the front.
   EXPECT_EQ(vector[6].values[0], 5);
}

TEST(VectorElements, FindNextSearchesFromTheStart)
{
   Vector<const char*> vector;
   const char* a = "a";
   const char* b = "b";
   vector.push_back(a);
   vector.push_back(b);
   vector.push_back(a);

   EXPECT_EQ(vector.find_next(a), 0);
   // The second argument is the index to start from; the result is still counted from the
   // beginning of the vector. A start past the end finds nothing.
   EXPECT_EQ(vector.find_next(a, 1), 2);
   EXPECT_EQ(vector.find_next(b, 2), -1);
   EXPECT_EQ(vector.find_next(a, 10), -1);
   EXPECT_TRUE(vector.contains(b));
   EXPECT_FALSE(vector.contains("c"));
}

TEST(VectorCopies, CopiesAreDeepAndIndependent)
{
   Vector<Triple> original;
   for (S32 i = 0; i < 20; i++)
   {
      original.push_back(Triple{F32(i), F32(-i), 0.5f});
   }

   Vector<Triple> copy(original);
   ASSERT_EQ(contentsOf(copy), contentsOf(original));
   EXPECT_NE(copy.address(), original.address());
   // A write to the copy must not reach the original, which would happen if they shared storage.
   copy[0].x = 100.0f;
   EXPECT_EQ(original[0].x, 0.0f);

   Vector<Triple> small;
   small.push_back(Triple{1, 2, 3});
   // Assigning over a shorter vector has to enlarge it; the case after it assigns a short one over
   // a long one, where old elements must not remain.
   small = original;
   EXPECT_EQ(contentsOf(small), contentsOf(original));

   Vector<Triple> large(original);
   large.setSize(100);
   Vector<Triple> one;
   one.push_back(Triple{7, 8, 9});
   large = one;
   EXPECT_EQ(contentsOf(large), contentsOf(one));

   // The reference names the same object, so this is a self-assignment; freeing the old storage
   // before copying would destroy the source.
   const Vector<Triple>& self = large;
   large = self;
   EXPECT_EQ(contentsOf(large), contentsOf(one));

   Vector<Triple> empty;
   Vector<Triple> copyOfEmpty(empty);
   EXPECT_EQ(copyOfEmpty.address(), nullptr);
   large = empty;
   EXPECT_TRUE(large.empty());
}

TEST(VectorCopies, MovesHandOverTheStorage)
{
   Vector<S32> source = vectorOf({1, 2, 3});
   const S32* storage = source.address();

   Vector<S32> moved(std::move(source));
   // The same address shows that the storage was handed over and the elements were not copied.
   EXPECT_EQ(moved.address(), storage);
   EXPECT_EQ(contentsOf(moved), (std::vector<S32>{1, 2, 3}));

   Vector<S32> target = vectorOf({9});
   target = std::move(moved);
   EXPECT_EQ(target.address(), storage);
   EXPECT_EQ(contentsOf(target), (std::vector<S32>{1, 2, 3}));
}

// A long random run of every operation against the standard library's array.
TEST(VectorElements, MatchesAReferenceArrayOverRandomOperations)
{
   // A fixed seed repeats the same operations on each run, so a failure can be reproduced.
   std::mt19937 random(1234);
   Vector<U64> vector;
   std::vector<U64> reference;

   for (U32 step = 0; step < 20000; step++)
   {
      const U64 value = random();
      const U32 size = U32(reference.size());
      switch (random() % 8)
      {
         case 0:
         case 1:
            vector.push_back(value);
            reference.push_back(value);
            break;
         case 2:
            vector.push_front(value);
            reference.insert(reference.begin(), value);
            break;
         case 3:
         {
            // The extra 1 allows an index equal to the size, which inserts at the end.
            const U32 index = U32(random() % (size + 1));
            vector.insert(index, value);
            reference.insert(reference.begin() + index, value);
            break;
         }
         case 4:
            // Removing from an empty vector is fatal, so the removing cases skip it.
            if (size != 0)
            {
               const U32 index = U32(random() % size);
               vector.erase(index);
               reference.erase(reference.begin() + index);
            }
            break;
         case 5:
            if (size != 0)
            {
               const U32 index = U32(random() % size);
               vector.erase_fast(index);
               // std::vector has no such call, so the same effect is built by hand: the last
               // element goes into the gap and the end is dropped.
               reference[index] = reference.back();
               reference.pop_back();
            }
            break;
         case 6:
            if (size != 0)
            {
               vector.pop_back();
               reference.pop_back();
            }
            break;
         case 7:
            // Insertions are drawn more often than removals, so halving keeps the size down and
            // lets compact return storage that later steps must grow again.
            if (size > 64)
            {
               vector.setSize(size / 2);
               reference.resize(size / 2);
               vector.compact();
            }
            break;
      }
      // Asserting after each step stops the run at the first operation that goes wrong.
      ASSERT_EQ(vector.size(), reference.size());
      ASSERT_EQ(vector.capacity() % 16, 0u);
      ASSERT_GE(vector.capacity(), vector.size());
   }
   EXPECT_EQ(contentsOf(vector), reference);
}

TEST(VectorDeathTest, BadIndexesAreFatal)
{
   // Each death check runs its statement in a child process, so the two elements are still there
   // for the next one.
   Vector<S32> vector = vectorOf({1, 2});
   const Vector<S32> empty;
   EXPECT_DEATH((void)vector[2], "");
   EXPECT_DEATH(vector.erase(2), "");
   EXPECT_DEATH(vector.erase_fast(5), "");
   // Index 2 would be accepted here because it appends, so the first bad index for insert is 3,
   // while for reading and erasing it is 2.
   EXPECT_DEATH(vector.insert(3, 0), "");
   EXPECT_DEATH(vector.decrement(3), "");
   EXPECT_DEATH(empty.first(), "");
   EXPECT_DEATH(empty.last(), "");
   EXPECT_DEATH(Vector<S32>().pop_back(), "");
}
