// The store of global array elements: which names are elements, and cells that stay where they
// are while their array grows and shrinks.
#include "support/consoleStateFixture.h"

#include "console/arrayElementStore.h"

#include <gtest/gtest.h>

TEST(ArrayElementStore, ANameIsAnElementsWhenItEndsInTheDTextOfAnIndexBelowTheLimit)
{
   struct Case
   {
      const char* name;
      bool element;
      U32 arrayNameLength;
      S32 index;
   };
   const Case cases[] = {
      {"$grid12", true, 5, 12},
      {"$grid0", true, 5, 0},
      // Digits of the array's name join the index: the split looks at the name alone.
      {"$a15", true, 2, 15},
      {"$grid-1", true, 6, 1},
      {"$7", true, 1, 7},
      {"$grid16777215", true, 5, 16777215},
      {"$grid012", false, 0, 0},
      {"$grid00", false, 0, 0},
      {"$grid16777216", false, 0, 0},
      {"$grid123456789", false, 0, 0},
      {"$grid", false, 0, 0},
      {"12", false, 0, 0},
      {"", false, 0, 0},
   };
   for (const Case& c : cases)
   {
      U32 arrayNameLength = 0;
      S32 index = 0;
      EXPECT_EQ(ArrayElementStore::splitName(c.name, &arrayNameLength, &index), c.element) << c.name;
      if (c.element)
      {
         EXPECT_EQ(arrayNameLength, c.arrayNameLength) << c.name;
         EXPECT_EQ(index, c.index) << c.name;
      }
   }
}

class ArrayElementStoreTest : public ConsoleStateTest
{
};

TEST_F(ArrayElementStoreTest, ElementsKeepTheirCellsWhileTheirArrayGrowsAndLosesOthers)
{
   ArrayElementStore store;
   const StringTableEntry grid = name("$storeGrid");
   const StringTableEntry other = name("$storeOther");
   VariableEntry* first = store.add(grid, 0);
   first->setIntValue(7);
   VariableEntry* far = store.add(grid, 5000000);
   for (S32 i = 1; i < 100000; i++)
   {
      store.add(grid, i)->setIntValue(i);
   }
   store.add(other, 3)->setStringValue("three");
   EXPECT_EQ(store.getCount(), 100002u);
   EXPECT_EQ(store.add(grid, 0), first);
   EXPECT_EQ(store.find(grid, 0)->getIntValue(), 7);
   EXPECT_EQ(store.find(grid, 5000000), far);
   EXPECT_EQ(store.find(grid, 100000), nullptr);
   EXPECT_EQ(store.find(other, 0), nullptr);
   EXPECT_EQ(store.findByName("$STOREOTHER3", 11, 3), store.find(other, 3));

   // A "*" stands for one character or more: "$storeGrid5" itself stays.
   VariableEntry* current = store.find(grid, 50);
   EXPECT_EQ(store.removeMatching("$storegrid5*", current), 11111u);
   EXPECT_EQ(current, nullptr);
   EXPECT_EQ(store.find(grid, 50), nullptr);
   EXPECT_EQ(store.find(grid, 5000000), nullptr);
   EXPECT_EQ(store.find(grid, 5)->getIntValue(), 5);
   // A removed element made again starts empty, in its old cell.
   EXPECT_STREQ(store.add(grid, 5000000)->getStringValue(), "");
   EXPECT_EQ(store.add(grid, 5000000), far);
   EXPECT_TRUE(store.removeByName("$storeOther3", 11, 3, current));
   EXPECT_FALSE(store.removeByName("$storeOther3", 11, 3, current));
   EXPECT_EQ(store.getCount(), 100002u - 11111u + 1u - 1u);
}

TEST_F(ArrayElementStoreTest, AClearedStoreMakesItsElementsAgainInFreshMemory)
{
   // Enough elements to take large blocks, twice over: the second filling must not reach the
   // memory the first one freed.
   ArrayElementStore store;
   const StringTableEntry grid = name("$storeGrid");
   for (U32 round = 0; round < 2; round++)
   {
      for (S32 i = 0; i < 200000; i++)
      {
         store.add(grid, i)->setIntValue(i + S32(round));
      }
      EXPECT_EQ(store.getCount(), 200000u);
      EXPECT_EQ(store.find(grid, 0)->getIntValue(), S32(round));
      EXPECT_EQ(store.find(grid, 199999)->getIntValue(), 199999 + S32(round));
      store.clear();
      EXPECT_EQ(store.getCount(), 0u);
      EXPECT_EQ(store.find(grid, 0), nullptr);
   }
}

TEST_F(ArrayElementStoreTest, ArraysUsedInTurnKeepTheirOwnElements)
{
   // Each step reaches the same place in another array than the step before.
   ArrayElementStore store;
   const StringTableEntry left = name("$storeLeft");
   const StringTableEntry right = name("$storeRight");
   const StringTableEntry none = name("$storeNone");
   for (S32 i = 0; i < 200; i++)
   {
      store.add(left, i)->setIntValue(i);
      store.add(right, i)->setIntValue(-i);
   }
   for (S32 i = 0; i < 200; i++)
   {
      ASSERT_EQ(store.find(left, i)->getIntValue(), i);
      ASSERT_EQ(store.find(right, i)->getIntValue(), -i);
      ASSERT_EQ(store.find(none, i), nullptr);
   }
}
