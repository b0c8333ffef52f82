#include "core/stringTable.h"

#include "platform/platformString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   class StringTableTest : public ::testing::Test
   {
   protected:
      void SetUp() override { StringTable::create(); }
      void TearDown() override { StringTable::destroy(); }

      static std::string nameOf(U32 i) { return "entry" + std::to_string(i); }
   };
}

TEST_F(StringTableTest, InterningIgnoresCase)
{
   const StringTableEntry entry = StringTable::insert("Player");
   EXPECT_STREQ(entry, "Player");
   EXPECT_EQ(StringTable::insert("PLAYER"), entry);
   EXPECT_EQ(StringTable::insert("player"), entry);
   EXPECT_EQ(StringTable::lookup("player"), entry);
   EXPECT_EQ(StringTable::lookup("Players"), nullptr);
   EXPECT_EQ(StringTable::lookup("never inserted"), nullptr);
   EXPECT_EQ(StringTable::getEntryCount(), 1u);
}

TEST_F(StringTableTest, CaseSensitiveInsertAddsASecondEntryBehindTheFirst)
{
   const StringTableEntry first = StringTable::insert("Name");
   const StringTableEntry upper = StringTable::insert("NAME", true);
   EXPECT_NE(upper, first);
   EXPECT_STREQ(upper, "NAME");
   EXPECT_EQ(StringTable::insert("NAME", true), upper);
   EXPECT_EQ(StringTable::insert("Name", true), first);
   EXPECT_EQ(StringTable::getEntryCount(), 2u);

   EXPECT_EQ(StringTable::insert("name"), first);
   EXPECT_EQ(StringTable::lookup("NAME"), first);
}

TEST_F(StringTableTest, GrowsAtTheFiftyNinthEntryAndKeepsEveryEntry)
{
   std::vector<StringTableEntry> entries;
   for (U32 i = 0; i < 58; i++)
   {
      entries.push_back(StringTable::insert(nameOf(i).c_str()));
   }
   EXPECT_EQ(StringTable::getBucketCount(), 29u);

   entries.push_back(StringTable::insert(nameOf(58).c_str()));
   EXPECT_EQ(StringTable::getBucketCount(), 115u);
   EXPECT_EQ(StringTable::getEntryCount(), 59u);

   for (U32 i = 0; i < entries.size(); i++)
   {
      EXPECT_STREQ(entries[i], nameOf(i).c_str());
      EXPECT_EQ(StringTable::lookup(nameOf(i).c_str()), entries[i]);
      EXPECT_EQ(StringTable::insert(nameOf(i).c_str()), entries[i]);
   }
}

TEST_F(StringTableTest, EntriesNeverMoveAcrossManyGrowths)
{
   struct Step
   {
      U32 entries;
      U32 buckets;
   };
   const Step steps[] = {{230, 115}, {231, 459}, {918, 459}, {919, 1835}, {3670, 1835}, {3671, 7339}};

   std::vector<StringTableEntry> entries;
   for (const Step& step : steps)
   {
      while (entries.size() < step.entries)
      {
         entries.push_back(StringTable::insert(nameOf(U32(entries.size())).c_str()));
      }
      EXPECT_EQ(StringTable::getBucketCount(), step.buckets) << "after " << step.entries << " entries";
   }
   for (U32 i = 0; i < entries.size(); i++)
   {
      ASSERT_STREQ(entries[i], nameOf(i).c_str());
      ASSERT_EQ(StringTable::lookup(nameOf(i).c_str()), entries[i]);
   }
}

TEST_F(StringTableTest, NamesThatDifferOnlyInTheirLastCharactersStayDistinct)
{
   // Array element names share long chains under the table's own hash.
   std::vector<StringTableEntry> entries;
   for (U32 i = 0; i < 20000; i++)
   {
      entries.push_back(StringTable::insert(("$arr" + std::to_string(i)).c_str()));
   }
   EXPECT_EQ(StringTable::getEntryCount(), 20000u);
   for (U32 i = 0; i < entries.size(); i++)
   {
      const std::string upper = "$ARR" + std::to_string(i);
      ASSERT_EQ(StringTable::insert(upper.c_str()), entries[i]);
      ASSERT_EQ(StringTable::lookupn((upper + "x").c_str(), U32(upper.size())), entries[i]);
   }
   EXPECT_EQ(StringTable::lookup("$arr20000"), nullptr);
   EXPECT_EQ(StringTable::getEntryCount(), 20000u);
}

TEST_F(StringTableTest, CaseVariantsKeepTheirOrderThroughGrowth)
{
   const StringTableEntry first = StringTable::insert("Name");
   const StringTableEntry upper = StringTable::insert("NAME", true);
   const StringTableEntry lower = StringTable::insert("name", true);
   EXPECT_NE(upper, first);
   EXPECT_NE(lower, first);
   EXPECT_NE(lower, upper);
   for (U32 i = 0; i < 300; i++)
   {
      StringTable::insert(nameOf(i).c_str());
   }
   EXPECT_GT(StringTable::getBucketCount(), 29u);

   // Ignoring case, the variant that stands first in the chain answers; exactly, each its own.
   EXPECT_EQ(StringTable::lookup("nAmE"), first);
   EXPECT_EQ(StringTable::insert("nAmE"), first);
   EXPECT_EQ(StringTable::insert("NAME", true), upper);
   EXPECT_EQ(StringTable::insert("name", true), lower);
   EXPECT_EQ(StringTable::insert("Name", true), first);
   EXPECT_EQ(StringTable::getEntryCount(), 303u);
}

TEST_F(StringTableTest, LookupnMatchesOnlyTheWholePrefix)
{
   const StringTableEntry three = StringTable::insert("abc");
   const StringTableEntry four = StringTable::insert("abcd");

   EXPECT_EQ(StringTable::lookupn("abcdef", 3), three);
   EXPECT_EQ(StringTable::lookupn("ABCDEF", 3), three);
   EXPECT_EQ(StringTable::lookupn("abcdef", 4), four);
   EXPECT_EQ(StringTable::lookupn("abcdef", 2), nullptr);
   EXPECT_EQ(StringTable::lookupn("abcdef", 5), nullptr);
   // A length past the terminator stops at the terminator.
   EXPECT_EQ(StringTable::lookupn("abc", 200), three);
}

TEST_F(StringTableTest, InsertnTakesAPrefixCaseSensitively)
{
   const StringTableEntry hello = StringTable::insertn("Hello world", 5);
   EXPECT_STREQ(hello, "Hello");
   EXPECT_EQ(StringTable::insert("hello"), hello);
   EXPECT_NE(StringTable::insertn("HELLO there", 5), hello);
   EXPECT_EQ(StringTable::insertn("Hello", 300), hello);
}

TEST_F(StringTableTest, InsertnAcceptsLengthsBeyondTwoHundredFiftyFive)
{
   std::string text;
   for (U32 i = 0; i < 1000; i++)
   {
      text += char('a' + i % 26);
   }
   const StringTableEntry entry = StringTable::insertn(text.c_str(), 600);
   EXPECT_EQ(strLength(entry), 600u);
   EXPECT_EQ(std::string(entry), text.substr(0, 600));
   EXPECT_EQ(StringTable::lookup(text.substr(0, 600).c_str()), entry);
}

TEST_F(StringTableTest, TextsLargerThanAnAllocatorBlockAreInterned)
{
   const std::string huge(20000, 'x');
   const StringTableEntry small = StringTable::insert("small");
   const StringTableEntry entry = StringTable::insert(huge.c_str());
   EXPECT_EQ(std::string(entry), huge);
   EXPECT_EQ(StringTable::lookup(std::string(20000, 'X').c_str()), entry);
   EXPECT_STREQ(small, "small");
   EXPECT_STREQ(StringTable::insert("after"), "after");
}

TEST_F(StringTableTest, TheEmptyTextIsAnEntry)
{
   const StringTableEntry empty = StringTable::insert("");
   ASSERT_NE(empty, nullptr);
   EXPECT_STREQ(empty, "");
   EXPECT_EQ(StringTable::hashString(""), 0u);
   EXPECT_EQ(StringTable::lookup(""), empty);
   EXPECT_EQ(StringTable::lookupn("xyz", 0), empty);
   EXPECT_EQ(StringTable::insertn("xyz", 0), empty);
}

TEST(StringTableHash, FoldsLettersAndHashesEveryByteAsUnsigned)
{
   struct Case
   {
      const char* text;
      U32 hash;
   };
   const Case cases[] = {
      {"", 0},
      {"a", 193},
      {"A", 193},
      {"ab", 262},
      {"Player", 3770},
      {"PLAYER", 3770},
      {"\x80", 0},
      {"\xc1", 129},
      {"\xe1", 193},
      {"\xff", 1},
      {"The quick brown fox jumps over the lazy dog", 2150469027u},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(StringTable::hashString(c.text), c.hash) << c.text;
   }
   EXPECT_EQ(StringTable::hashStringn("abc", 2), StringTable::hashString("ab"));
   EXPECT_EQ(StringTable::hashStringn("ab", 100), StringTable::hashString("ab"));
   EXPECT_EQ(StringTable::hashStringn("ab", 0), 0u);
}
