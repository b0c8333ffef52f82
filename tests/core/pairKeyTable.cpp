#include "core/pairKeyTable.h"

#include <gtest/gtest.h>

#include <vector>

// Entries made before the table outgrows its first size keep their values through each growth,
// and pairs that share a key are told apart by the other.
TEST(PairKeyTable, EntriesSurviveGrowthAndPairsSharingAKeyStayApart)
{
   std::vector<int> firsts(100);
   PairKeyTable<const int*, U32, U32> table(8);
   for (U32 i = 0; i < firsts.size(); i++)
   {
      for (U32 second = 0; second < 3; second++)
      {
         bool found = true;
         *table.slotFor(&firsts[i], second, &found) = i * 10 + second;
         EXPECT_FALSE(found);
      }
   }
   for (U32 i = 0; i < firsts.size(); i++)
   {
      for (U32 second = 0; second < 3; second++)
      {
         const U32* value = table.find(&firsts[i], second);
         ASSERT_NE(value, nullptr) << i << " " << second;
         EXPECT_EQ(*value, i * 10 + second);
      }
      EXPECT_EQ(table.find(&firsts[i], 3), nullptr);
   }
   bool found = false;
   EXPECT_EQ(*table.slotFor(&firsts[7], 2, &found), 72u);
   EXPECT_TRUE(found);

   table.clear();
   EXPECT_EQ(table.find(&firsts[7], 2), nullptr);
   *table.slotFor(&firsts[7], 2, &found) = 5;
   EXPECT_FALSE(found);
   EXPECT_EQ(*table.find(&firsts[7], 2), 5u);
}
