/*
 * Checks StringTable, the global table that stores one copy of a text and returns a pointer to it,
 * so that callers can compare names by pointer. By default a text matches an entry in any letter
 * case and the first spelling stays; a case-sensitive insert can add further spellings behind it.
 * Tests usually intern texts, keep the pointers and look the texts up again, often after enough
 * inserts to make the table grow, and then compare the entry count to catch additions that should
 * not have happened.
 */
#include "core/stringTable.h"

#include "core/stringTableHash.h"

#include "platform/platformString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   // Gives each test a table of its own, so that entry counts start from zero and no spelling is
   // left over from an earlier test.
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
   // A lookup that fails returns null and adds nothing, which the count of 1 below confirms.
   EXPECT_EQ(StringTable::lookup("Players"), nullptr);
   EXPECT_EQ(StringTable::lookup("never inserted"), nullptr);
   EXPECT_EQ(StringTable::getEntryCount(), 1u);
}

namespace
{
   struct HashedName
   {
      const char* text;
      U32 length;
      U32 hash;
   };

   // The length is passed by hand and must match the text, as both the hash and insertHashed rely
   // on it. The hash has to come from indexHash, the one insertHashed expects.
   constexpr HashedName hashedWhileCompiling(const char* text, U32 length)
   {
      return {text, length, StringTableHash::indexHash(text, length)};
   }
}

// Names written in the source are hashed while compiling; the entry they find must be the one
// their text finds at run time, in any letter case and whichever is interned first.
TEST_F(StringTableTest, ANameHashedWhileCompilingFindsTheEntryOfItsText)
{
   // Being constexpr, the array forces the hashes to be computed by the compiler; a hash function
   // that could not run there would not build.
   static constexpr HashedName names[] = {
      hashedWhileCompiling("", 0),
      hashedWhileCompiling("x", 1),
      hashedWhileCompiling("Ab", 2),
      hashedWhileCompiling("getId", 5),
      hashedWhileCompiling("isMemberOfClass", 15),
      hashedWhileCompiling("aVeryLongFunctionNameOfManyWords", 32),
      hashedWhileCompiling("\xc1\xe1Z", 3),
   };
   for (const HashedName& name : names)
   {
      // Each name is new to the table here, so the compile-time hash decides where the entry goes.
      // The plain inserts below hash at run time and must arrive at the same place.
      const StringTableEntry entry = StringTable::insertHashed(name.text, name.length, name.hash);
      EXPECT_STREQ(entry, name.text);
      EXPECT_EQ(StringTable::insert(name.text), entry) << name.text;
      std::string upper = name.text;
      strToUpper(upper.data());
      EXPECT_EQ(StringTable::insert(upper.c_str()), entry) << name.text;
   }
   // Interned first by a script in another spelling, the name takes that spelling.
   const StringTableEntry scripted = StringTable::insert("SETNAME");
   constexpr HashedName setName = hashedWhileCompiling("setName", 7);
   // The entry keeps the spelling SETNAME; the name from the source gets that pointer and adds no
   // entry.
   EXPECT_EQ(StringTable::insertHashed(setName.text, setName.length, setName.hash), scripted);
   EXPECT_EQ(StringTable::getEntryCount(), std::size(names) + 1);
}

// A case-sensitive insert makes an entry when no exact spelling exists. Searches that ignore case
// still answer with the first one, so pointers handed out earlier stay the answer.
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
   // Even the exact spelling of the second entry finds the first, because lookup ignores case.
   EXPECT_EQ(StringTable::lookup("NAME"), first);
}

TEST_F(StringTableTest, InsertTellsWhetherItMadeTheEntry)
{
   struct Case
   {
      const char* text;
      bool caseSensitive;
      bool made;
   };
   // The rows share one table and build on each other: the third finds Name and makes nothing, and
   // the fourth asks for the exact spelling and makes NAME. Reordering them changes the expected
   // values.
   const Case cases[] = {{"Name", false, true}, {"Name", false, false}, {"NAME", false, false},
                         {"NAME", true, true},  {"NAME", true, false},  {"name", false, false}};
   for (const Case& c : cases)
   {
      // Set to the opposite of the expected value, so insert has to write it in both outcomes.
      bool made = !c.made;
      const StringTableEntry entry =
         StringTable::insert(c.text, U32(strLength(c.text)), c.caseSensitive, &made);
      EXPECT_EQ(made, c.made) << c.text << " " << c.caseSensitive;
      EXPECT_EQ(entry, StringTable::insert(c.text, c.caseSensitive)) << c.text;
   }
   EXPECT_EQ(StringTable::getEntryCount(), 2u);
}

TEST_F(StringTableTest, EntriesNeverMoveAcrossManyGrowths)
{
   std::vector<StringTableEntry> entries;
   for (U32 i = 0; i < 5000; i++)
   {
      entries.push_back(StringTable::insert(nameOf(i).c_str()));
   }
   EXPECT_EQ(StringTable::getEntryCount(), 5000u);
   for (U32 i = 0; i < entries.size(); i++)
   {
      // Reads through the pointer from the first insert, so this fails if growth moves the stored
      // text. The two lines below check that searches still lead to that same pointer.
      ASSERT_STREQ(entries[i], nameOf(i).c_str());
      ASSERT_EQ(StringTable::lookup(nameOf(i).c_str()), entries[i]);
      ASSERT_EQ(StringTable::insert(nameOf(i).c_str()), entries[i]);
   }
}

TEST_F(StringTableTest, LongTextsAndManyBlocksKeepEveryTextInPlace)
{
   // Texts that fill a block exactly, outgrow one, and land between short ones in the block
   // being filled; then enough texts for a hundred blocks. Each stays where it was and is found
   // again, 4-byte aligned.
   const std::vector<std::string> texts = {
      "short",           std::string(16383, 'a'), "after exact", std::string(16384, 'b'),
      "after own block", std::string(40000, 'c'), "last",        std::string(16380, 'd')};
   std::vector<StringTableEntry> entries;
   for (const std::string& text : texts)
   {
      entries.push_back(StringTable::insert(text.c_str()));
   }
   for (U32 i = 0; i < 100; i++)
   {
      // Two of these texts need more than 18000 bytes, over the 16384 that a block holds, so no
      // block can take two of them.
      entries.push_back(StringTable::insert((std::string(9000, 'x') + std::to_string(i)).c_str()));
   }
   for (U32 i = 0; i < entries.size(); i++)
   {
      // Rebuilds the text from its index: the first eight come from the list, and entry 8 is the
      // run of x followed by 0.
      const std::string text =
         i < texts.size() ? texts[i] : std::string(9000, 'x') + std::to_string(i - texts.size());
      ASSERT_EQ(text, entries[i]) << i;
      // A text's length does not keep the next one aligned by itself; after 5 characters and a
      // terminator the following address has to be rounded up.
      ASSERT_EQ(reinterpret_cast<uintptr_t>(entries[i]) % 4, 0u) << i;
      ASSERT_EQ(StringTable::lookup(text.c_str()), entries[i]) << i;
   }
   EXPECT_EQ(StringTable::getEntryCount(), entries.size());
}

TEST_F(StringTableTest, NamesThatDifferOnlyInTheirLastCharactersStayDistinct)
{
   // Array element names differ only in their last characters.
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
      // The added x lies behind the given length and must play no part in the match.
      ASSERT_EQ(StringTable::lookupn((upper + "x").c_str(), U32(upper.size())), entries[i]);
   }
   EXPECT_EQ(StringTable::lookup("$arr20000"), nullptr);
   EXPECT_EQ(StringTable::getEntryCount(), 20000u);
}

TEST_F(StringTableTest, CaseVariantsKeepTheirOrderThroughGrowth)
{
   const StringTableEntry first = StringTable::insert("Name");
   const StringTableEntry upper = StringTable::insert("NAME", true);
   // A third spelling, so that the order among several variants is tested and not just first
   // against second.
   const StringTableEntry lower = StringTable::insert("name", true);
   EXPECT_NE(upper, first);
   EXPECT_NE(lower, first);
   EXPECT_NE(lower, upper);
   // Many names with variants of their own, made in turns, so that growth moves them around.
   std::vector<StringTableEntry> firsts;
   std::vector<StringTableEntry> variants;
   for (U32 i = 0; i < 3000; i++)
   {
      StringTable::insert(nameOf(i).c_str());
      // insertn is case-sensitive, but no spelling of this key exists yet, so the entry becomes
      // the first of its group. The length 300 stops at the terminator.
      firsts.push_back(StringTable::insertn(("Key" + std::to_string(i)).c_str(), 300));
      variants.push_back(StringTable::insert(("KEY" + std::to_string(i)).c_str(), true));
   }

   // Ignoring case, the variant inserted first answers; exactly, each its own.
   EXPECT_EQ(StringTable::lookup("nAmE"), first);
   EXPECT_EQ(StringTable::insert("nAmE"), first);
   EXPECT_EQ(StringTable::insert("NAME", true), upper);
   EXPECT_EQ(StringTable::insert("name", true), lower);
   EXPECT_EQ(StringTable::insert("Name", true), first);
   for (U32 i = 0; i < firsts.size(); i++)
   {
      const std::string key = "kEy" + std::to_string(i);
      ASSERT_NE(variants[i], firsts[i]);
      ASSERT_EQ(StringTable::lookup(key.c_str()), firsts[i]);
      ASSERT_EQ(StringTable::insert(key.c_str()), firsts[i]);
      // The exact spelling must lead past the first entry to the variant, even after growth has
      // placed the entries anew.
      ASSERT_EQ(StringTable::insert(("KEY" + std::to_string(i)).c_str(), true), variants[i]);
   }
   // Name, NAME and name, then three entries in each of the 3000 rounds. A search that missed its
   // entry and inserted another would raise the count.
   EXPECT_EQ(StringTable::getEntryCount(), 3u + 3 * 3000u);
}

TEST_F(StringTableTest, OnlyTheLettersAToZFoldTheirCase)
{
   // Pairs that differ by the bit that tells case apart in letters: only letters share an entry.
   struct Case
   {
      const char* first;
      const char* second;
      bool sameEntry;
   };
   // For instance [ is 0x5B and { is 0x7B, apart by 0x20 just like A and a. Folding by clearing or
   // setting that bit alone would merge such pairs.
   const Case cases[] = {
      {"$grid[", "$grid{", false}, {"@key", "`key", false}, {"x\xc4", "x\xe4", false},
      {"a^b", "a~b", false},       {"Zeta", "zETA", true},  {"$A1", "$a1", true},
   };
   for (const Case& c : cases)
   {
      const StringTableEntry first = StringTable::insert(c.first);
      EXPECT_EQ(StringTable::insert(c.second) == first, c.sameEntry) << c.first << " " << c.second;
      // By now the second text has been inserted, so where the pair is distinct this finds the
      // second text's own entry, not null.
      EXPECT_EQ(StringTable::lookup(c.second) == first, c.sameEntry) << c.first << " " << c.second;
   }
}

TEST_F(StringTableTest, LookupnMatchesOnlyTheWholePrefix)
{
   const StringTableEntry three = StringTable::insert("abc");
   const StringTableEntry four = StringTable::insert("abcd");

   EXPECT_EQ(StringTable::lookupn("abcdef", 3), three);
   EXPECT_EQ(StringTable::lookupn("ABCDEF", 3), three);
   EXPECT_EQ(StringTable::lookupn("abcdef", 4), four);
   // Neither ab nor abcde was inserted. Entries that merely start with the given characters, or
   // are a start of them, do not count as matches.
   EXPECT_EQ(StringTable::lookupn("abcdef", 2), nullptr);
   EXPECT_EQ(StringTable::lookupn("abcdef", 5), nullptr);
   // A length past the terminator stops at the terminator.
   EXPECT_EQ(StringTable::lookupn("abc", 200), three);
}

TEST_F(StringTableTest, InsertnTakesAPrefixCaseSensitively)
{
   // The source goes on after the fifth character, so the entry needs a terminator of its own and
   // cannot point into the caller's text.
   const StringTableEntry hello = StringTable::insertn("Hello world", 5);
   EXPECT_STREQ(hello, "Hello");
   // Unlike insertn, insert ignores case here and finds the entry made from the prefix.
   EXPECT_EQ(StringTable::insert("hello"), hello);
   EXPECT_NE(StringTable::insertn("HELLO there", 5), hello);
   EXPECT_EQ(StringTable::insertn("Hello", 300), hello);
}

TEST_F(StringTableTest, InsertnAcceptsLengthsBeyondTwoHundredFiftyFive)
{
   std::string text;
   for (U32 i = 0; i < 1000; i++)
   {
      // The repeating alphabet makes a piece copied from the wrong offset visible, unless it is
      // off by a multiple of 26.
      text += char('a' + i % 26);
   }
   const StringTableEntry entry = StringTable::insertn(text.c_str(), 600);
   // Would come out as 88 if the length passed through a single byte, since 600 - 2 * 256 is 88.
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
   // Case is folded over the full 20000 characters, not just a leading part.
   EXPECT_EQ(StringTable::lookup(std::string(20000, 'X').c_str()), entry);
   EXPECT_STREQ(small, "small");
   // Small texts must still go in normally once an oversized one has been stored.
   EXPECT_STREQ(StringTable::insert("after"), "after");
}

TEST_F(StringTableTest, TheEmptyTextIsAnEntry)
{
   const StringTableEntry empty = StringTable::insert("");
   ASSERT_NE(empty, nullptr);
   EXPECT_STREQ(empty, "");
   // The hash 0 belongs to a real entry here, so a zero hash cannot by itself mean that nothing is
   // stored.
   EXPECT_EQ(StringTable::hashString(""), 0u);
   EXPECT_EQ(StringTable::lookup(""), empty);
   EXPECT_EQ(StringTable::lookupn("xyz", 0), empty);
   EXPECT_EQ(StringTable::insertn("xyz", 0), empty);
}

// Runs without the fixture: hashString and hashStringn work from the text alone and need no table.
TEST(StringTableHash, FoldsLettersAndHashesEveryByteAsUnsigned)
{
   struct Case
   {
      const char* text;
      U32 hash;
   };
   // The values are fixed numbers, so a change to the hash function fails here. The rows for \xc1
   // and \xe1 differ, as bytes above 127 are not folded. Both a and \xe1 give 193, so equal hashes
   // do not mean equal texts and the table has to compare the text too.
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
   // A length past the end stops at the terminator, as it does for lookupn and insertn.
   EXPECT_EQ(StringTable::hashStringn("ab", 100), StringTable::hashString("ab"));
   EXPECT_EQ(StringTable::hashStringn("ab", 0), 0u);
}

TEST_F(StringTableTest, TextsDifferingOnlyInTheirLastCharactersAreEachFoundAgain)
{
   // Such texts take neighbouring slots: runs of them collide, crowd one another, wrap past the
   // end of the index and are moved by its growth. Every last byte after many prefixes (one
   // empty, many differing in their last character), inserted interleaved, then case variants
   // of the last letter: each is found as itself, and a lookup ignoring case answers with the
   // first inserted.
   std::vector<std::string> prefixes = {"", "$a", "$a1", "$b", "name"};
   for (U32 i = 0; i < 40; i++)
   {
      prefixes.push_back("$e" + std::to_string(i));
   }
   std::vector<std::string> texts;
   // Starts at 1 because a zero byte would end the text when it is passed as a C string.
   for (U32 last = 1; last < 256; last++)
   {
      // The inner loop runs over the 45 prefixes, so texts that differ only in their last byte go
      // in 45 inserts apart. Swapping the loops would insert them one after another.
      for (const std::string& prefix : prefixes)
      {
         texts.push_back(prefix + char(last));
      }
   }
   std::vector<StringTableEntry> entries;
   for (const std::string& text : texts)
   {
      entries.push_back(StringTable::insert(text.c_str()));
   }
   const U32 count = StringTable::getEntryCount();
   // The capital letters come before the small ones in byte order, so a text ending in a small
   // letter finds the entry of its capital. That is 26 fewer per prefix: 255 * 45 - 26 * 45 =
   // 10305.
   EXPECT_EQ(count, texts.size() - 26 * prefixes.size());
   for (U32 i = 0; i < texts.size(); i++)
   {
      const std::string& text = texts[i];
      const U8 last = U8(text.back());
      const bool upper = last >= 'A' && last <= 'Z';
      // The spelling expected in the entry ends in the capital: for $a1q the last byte is 113 - 32
      // = 81, which gives $a1Q.
      const std::string first = upper ? text : text.substr(0, text.size() - 1) + char(last >= 'a' && last <= 'z' ? last - 32 : last);
      ASSERT_EQ(StringTable::lookup(text.c_str()), entries[i]) << i;
      ASSERT_STREQ(entries[i], first.c_str()) << i;
   }
   // Until now this spelling shared the entry of $a1Q; the case-sensitive insert gives it one of
   // its own, the single addition counted below.
   const StringTableEntry lower = StringTable::insert("$a1q", true);
   EXPECT_STREQ(lower, "$a1q");
   EXPECT_EQ(StringTable::insert("$a1q", true), lower);
   // A lookup still answers with $a1Q, although $a1q has the same last letter as the text asked
   // for.
   EXPECT_STREQ(StringTable::lookup("$A1q"), "$a1Q");
   EXPECT_EQ(StringTable::getEntryCount(), count + 1);
}

TEST_F(StringTableTest, TextsOfEveryShortLengthAreCopiedWhole)
{
   // Short texts are copied in pieces of fixed size: each length from 0 to 40, cut from a longer
   // text so that a piece reaching past the length would show.
   const std::string source = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ";
   for (U32 length = 0; length <= 40; length++)
   {
      bool made = false;
      const StringTableEntry entry = StringTable::insert(source.c_str(), length, true, &made);
      // Each longer prefix is a new text; true shows that the entry was copied now and not found
      // from an earlier round.
      EXPECT_TRUE(made) << length;
      EXPECT_EQ(std::string(entry), source.substr(0, length)) << length;
   }
}
