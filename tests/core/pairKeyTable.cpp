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

namespace
{
   struct Named
   {
      const int* owner;
      U32 name;
   };

   struct NamedKeys
   {
      static const int* first(const Named* record) { return record->owner; }
      static U32 second(const Named* record) { return record->name; }
   };
}

// A table whose slots are only pointers to records naming their own keys finds each record by
// them through growth, and a slot it has just taken stays free until the caller fills it.
TEST(PairKeyTable, RecordsNamingTheirOwnKeysAreFoundThroughGrowth)
{
   std::vector<int> owners(50);
   std::vector<Named> records;
   for (U32 i = 0; i < owners.size(); i++)
   {
      for (U32 name = 0; name < 4; name++)
      {
         records.push_back({&owners[i], name});
      }
   }
   PairKeyTable<const int*, U32, Named*, RecordKeySlot<Named, NamedKeys>> table(8);
   for (Named& record : records)
   {
      bool found = true;
      Named** slot = table.slotFor(record.owner, record.name, &found);
      EXPECT_FALSE(found);
      EXPECT_EQ(*slot, nullptr);
      *slot = &record;
   }
   for (const Named& record : records)
   {
      Named* const* kept = table.find(record.owner, record.name);
      ASSERT_NE(kept, nullptr);
      EXPECT_EQ(*kept, &record);
   }
   EXPECT_EQ(table.find(&owners[3], 4), nullptr);

   bool found = false;
   EXPECT_EQ(*table.slotFor(&owners[9], 2, &found), &records[9 * 4 + 2]);
   EXPECT_TRUE(found);
}
