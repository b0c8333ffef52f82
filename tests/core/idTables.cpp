// The id set behind triggers: unique entries, growth through the hash-table sizes with every id
// kept, and the walk by bucket, newest first within one.
#include "core/idTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
   std::vector<U32> walk(const IdTable& table)
   {
      std::vector<U32> ids;
      table.forEach([&ids](U32 id) { ids.push_back(id); });
      return ids;
   }
}

TEST(IdTables, EachIdIsKeptOnceAndTheWalkGoesByBucketNewestFirst)
{
   IdTable table;
   EXPECT_FALSE(table.contains(7));
   EXPECT_TRUE(walk(table).empty());
   for (U32 id : {60U, 7U, 113U, 7U, 2U})
   {
      table.insertUnique(id);
   }
   EXPECT_EQ(table.size(), 4U);
   // 53 buckets: 60 and 113 share bucket 7 with 7, the latest at its head.
   EXPECT_EQ(walk(table), std::vector<U32>({2, 113, 7, 60}));
   EXPECT_TRUE(table.contains(113));
   EXPECT_FALSE(table.contains(53));
   table.clear();
   EXPECT_TRUE(table.empty());
   EXPECT_FALSE(table.contains(60));
}

TEST(IdTables, GrowingKeepsEveryIdAndOrdersThemByTheLargerTable)
{
   IdTable table;
   for (U32 id = 1000; id < 1200; id++)
   {
      table.insertUnique(id);
   }
   EXPECT_EQ(table.size(), 200U);
   // 53, 97 and 193 were too small: 389 buckets now, each holding one of these ids.
   std::vector<U32> expected;
   for (U32 bucket = 0; bucket < 389; bucket++)
   {
      for (U32 id = 1000; id < 1200; id++)
      {
         if (id % 389 == bucket)
         {
            expected.push_back(id);
         }
      }
   }
   EXPECT_EQ(walk(table), expected);
   for (U32 id = 1000; id < 1200; id++)
   {
      ASSERT_TRUE(table.contains(id)) << id;
   }
}
