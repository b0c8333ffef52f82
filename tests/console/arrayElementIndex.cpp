// What the index of array elements remembers: the entries it was given, by array and
// whole-number index, only while the array stays dense.
#include "console/arrayElementIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
   // The index only keeps the pointers it is given.
   VariableEntry* entry(U32 n)
   {
      // Made-up addresses, 64 bytes apart and never null, so different numbers can be told apart.
      // Nothing may read through them.
      return reinterpret_cast<VariableEntry*>(std::uintptr_t(0x10000) + std::uintptr_t(n) * 64);
   }
}

TEST(ArrayElementIndex, RemembersDenseElementsPerArrayUntilCleared)
{
   ArrayElementIndex index;
   StringTableEntry grid = "$grid";
   StringTableEntry other = "$other";
   // Filling in order keeps the array dense all the way, so index 4999 is kept here although a
   // lone 5000 in an empty array is refused below.
   for (U32 i = 0; i < 5000; i++)
   {
      index.remember(grid, S32(i), entry(i));
   }
   index.remember(other, 3, entry(9999));
   EXPECT_EQ(index.find(grid, 0), entry(0));
   EXPECT_EQ(index.find(grid, 4999), entry(4999));
   EXPECT_EQ(index.find(grid, 5000), nullptr);
   EXPECT_EQ(index.find(grid, -1), nullptr);
   EXPECT_EQ(index.find(other, 3), entry(9999));
   EXPECT_EQ(index.find(other, 4), nullptr);
   index.clear();
   EXPECT_EQ(index.find(grid, 0), nullptr);
   EXPECT_EQ(index.find(other, 3), nullptr);
}

TEST(ArrayElementIndex, NegativeFarAndScatteredIndexesAreNotRemembered)
{
   struct Case
   {
      const char* what;
      std::vector<S32> remembered;
      S32 asked;
      bool found;
   };
   // Each case remembers its indexes in order and then asks for one. In the last, 50000 is refused
   // by itself and the array goes on accepting near indexes such as 2.
   const Case cases[] = {
      {"negative", {-1}, -1, false},
      {"far past an empty array", {5000}, 5000, false},
      {"near the start of an empty array", {1000}, 1000, true},
      // Each step doubles the places while hardly any are taken.
      {"scattered ever farther", {0, 1023, 3071, 7167}, 7167, false},
      {"dense again after a far one was refused", {0, 1, 50000, 2}, 2, true},
   };
   for (const Case& c : cases)
   {
      ArrayElementIndex index;
      for (const S32 i : c.remembered)
      {
         // The mask keeps the made-up address in range for negative indexes: -1 becomes 65535.
         index.remember("$a", i, entry(U32(i) & 0xffff));
      }
      EXPECT_EQ(index.find("$a", c.asked) != nullptr, c.found) << c.what;
   }
}

TEST(ArrayElementIndex, ArraysPastTheLimitAreNotRememberedAndTheFirstStay)
{
   ArrayElementIndex index;
   std::vector<std::string> names;
   // All names are made before any is used, because a growing vector may move its strings, and the
   // c_str() pointers handed to the index would then dangle.
   for (U32 i = 0; i < 40; i++)
   {
      names.push_back("$array" + std::to_string(i));
   }
   for (U32 i = 0; i < names.size(); i++)
   {
      index.remember(names[i].c_str(), 0, entry(i));
   }
   // Forty arrays are offered and 32 are kept: number 31 is the last one in, number 32 the first
   // one left out.
   EXPECT_EQ(index.find(names[0].c_str(), 0), entry(0));
   EXPECT_EQ(index.find(names[31].c_str(), 0), entry(31));
   EXPECT_EQ(index.find(names[32].c_str(), 0), nullptr);
   EXPECT_EQ(index.find(names[39].c_str(), 0), nullptr);
}
