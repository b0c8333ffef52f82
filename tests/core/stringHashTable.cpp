/*
 * Checks StringHashTable, which maps text keys to void pointers and takes its case rule in the
 * constructor. The tests insert addresses of ints and compare the pointers that find and remove
 * return, covering shared hashes, repeated keys, over-long keys and clearing.
 */
#include "core/stringHashTable.h"

#include "core/utility.h"
#include "platform/platformString.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   // Two names whose hashes are equal.
   constexpr const char* CollidingA = "m18451.txt";
   constexpr const char* CollidingB = "m48655.txt";

   // The addresses serve as values; being distinct, they tell which insert answered.
   int gA = 1;
   int gB = 2;
   int gC = 3;

   TEST(StringHashTable, KeysThatShareAHashStayTwoEntries)
   {
      // Stops the test if the hash function no longer makes these names collide, as the checks
      // below would then prove nothing about collisions.
      ASSERT_EQ(hashBytes(CollidingA, static_cast<U32>(strLength(CollidingA))),
                hashBytes(CollidingB, static_cast<U32>(strLength(CollidingB))));

      StringHashTable table(true);
      table.insert(CollidingA, &gA);
      table.insert(CollidingB, &gB);
      EXPECT_EQ(table.find(CollidingA), &gA);
      EXPECT_EQ(table.find(CollidingB), &gB);

      EXPECT_EQ(table.remove(CollidingA), &gA);
      EXPECT_EQ(table.find(CollidingA), nullptr);
      EXPECT_EQ(table.find(CollidingB), &gB);
   }

   TEST(StringHashTable, ALaterInsertShadowsTheEarlierUntilRemoved)
   {
      StringHashTable table(true);
      table.insert("queue", &gA);
      table.insert("queue", &gB);
      EXPECT_EQ(table.find("queue"), &gB);
      // Equal keys behave like a stack: removing takes gB, the newest, and uncovers gA.
      EXPECT_EQ(table.remove("queue"), &gB);
      EXPECT_EQ(table.find("queue"), &gA);
      EXPECT_EQ(table.remove("queue"), &gA);
      EXPECT_EQ(table.remove("queue"), nullptr);
   }

   TEST(StringHashTable, CaseMattersOnlyWhenTheTableSaysSo)
   {
      StringHashTable sensitive(true);
      sensitive.insert("Name", &gA);
      EXPECT_EQ(sensitive.find("Name"), &gA);
      EXPECT_EQ(sensitive.find("name"), nullptr);

      StringHashTable ignoring(false);
      ignoring.insert("Name", &gA);
      EXPECT_EQ(ignoring.find("NAME"), &gA);
      EXPECT_EQ(ignoring.find("name"), &gA);
      EXPECT_EQ(ignoring.find("Nam"), nullptr);
      EXPECT_FALSE(ignoring.isCaseSensitive());
   }

   TEST(StringHashTable, KeysThatIgnoreCaseAreCutToTheBuffer)
   {
      StringHashTable table(false);
      const std::string longKey(StringHashTable::KeyBufferSize + 10, 'k');
      table.insert(longKey.c_str(), &gA);
      // The key keeps KeyBufferSize - 1 characters plus the terminator, so the shorter text finds
      // it. Ignoring case, long keys that agree that far are the same key.
      EXPECT_EQ(table.find(longKey.substr(0, StringHashTable::KeyBufferSize - 1).c_str()), &gA);
   }

   void countValue(void* value)
   {
      ++*static_cast<int*>(value);
   }

   TEST(StringHashTable, ClearHandsEveryValueOverOnceAndEmptiesTheTable)
   {
      int seen = 0;
      StringHashTable table(true);
      for (int i = 0; i < 200; ++i)
      {
         table.insert(std::to_string(i).c_str(), &seen);
      }
      table.insert("", &gC);
      EXPECT_EQ(table.find(""), &gC);
      // Taken out before clear, which would otherwise pass gC to countValue and change it.
      table.remove("");
      table.clear(countValue);
      // The 200 keys share one value, so clear must call back per entry, not per distinct pointer.
      EXPECT_EQ(seen, 200);
      EXPECT_EQ(table.find("7"), nullptr);
      table.insert("7", &gA);
      EXPECT_EQ(table.find("7"), &gA);
   }
}
