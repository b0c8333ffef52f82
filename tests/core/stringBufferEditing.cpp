/*
 * Checks StringBuffer, which holds UTF-16 units and hands out a cached UTF-8 copy through getPtr8.
 * Indexes and counts are in units, not bytes, so a euro sign counts as one although it takes three
 * bytes in UTF-8. Tests edit a buffer and compare the UTF-8 copy, often with the units and
 * terminator as well, so a cache left stale by an edit shows up. Positions past the end, null
 * sources and sources inside the buffer itself are covered too.
 */
#include "core/scratchAllocator.h"
#include "core/stringBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
   // The ScratchAllocator must exist before a test body runs. Its water mark has to be back at 0
   // afterwards, which fails if a StringBuffer operation leaves scratch memory taken.
   class StringBufferTest : public ::testing::Test
   {
   protected:
      void SetUp() override { ScratchAllocator::create(); }
      void TearDown() override
      {
         EXPECT_EQ(ScratchAllocator::getWaterMark(), 0u);
         ScratchAllocator::destroy();
      }
   };

   // Built from length() instead of the terminator, so a wrong length shows even when the text
   // before it is right.
   std::u16string units(const StringBuffer& buffer)
   {
      return std::u16string(buffer.getPtr(), buffer.length());
   }

   // The units, their terminator and the cached UTF-8 copy all agree.
   void expectText(const StringBuffer& buffer, const std::u16string& expectedUnits, const std::string& utf8)
   {
      EXPECT_EQ(units(buffer), expectedUnits);
      EXPECT_EQ(buffer.getChar(buffer.length()), 0);
      EXPECT_EQ(std::string(buffer.getPtr8()), utf8);
   }
}

TEST_F(StringBufferTest, ConstructorsAndSetters)
{
   expectText(StringBuffer(), u"", "");
   expectText(StringBuffer("caf\xC3\xA9"), u"caf\u00E9", "caf\xC3\xA9");
   expectText(StringBuffer(u"\u20AC!"), u"\u20AC!", "\xE2\x82\xAC!");
   // The cast picks the overload; a bare nullptr would fit both the UTF8 and the UTF16
   // constructor.
   expectText(StringBuffer(static_cast<const UTF8*>(nullptr)), u"", "");
   expectText(StringBuffer(static_cast<const UTF16*>(nullptr)), u"", "");

   StringBuffer original("abc");
   StringBuffer copy(original);
   // Changing the original after the copy proves that the two do not share their text.
   original.appendUTF8("d");
   expectText(copy, u"abc", "abc");
   copy.set(original);
   expectText(copy, u"abcd", "abcd");

   StringBuffer buffer("something");
   buffer.setUTF8("");
   expectText(buffer, u"", "");
   buffer.setUTF8("\xF0\x9F\x98\x80!");
   // The four bytes encode one character above U+FFFF, which a single unit cannot hold; it becomes
   // one U+FFFD, so the text has two units.
   expectText(buffer, u"\uFFFD!", "\xEF\xBF\xBD!");
   buffer.setUTF16(u"\xD83D\xDE00");
   EXPECT_EQ(std::string(buffer.getPtr8()), "\xEF\xBF\xBD");
}

TEST_F(StringBufferTest, EightBitCharactersReadAsLatin1)
{
   // Each byte becomes the unit of the same value, so E9 gives U+00E9 and not a sign-extended
   // U+FFE9. In UTF-8 that unit takes two bytes, C3 A9.
   const StringBuffer buffer = StringBuffer::fromChars("\xE9t\xE9\x80\xFF");
   expectText(buffer, u"\u00E9t\u00E9\u0080\u00FF", "\xC3\xA9t\xC3\xA9\xC2\x80\xC3\xBF");
   expectText(StringBuffer::fromChars(""), u"", "");
   expectText(StringBuffer::fromChars(nullptr), u"", "");
}

TEST_F(StringBufferTest, InsertingAtAnIndexAndPastTheEnd)
{
   StringBuffer buffer("ab");
   buffer.insertUTF8(1, "xy");
   expectText(buffer, u"axyb", "axyb");
   buffer.cut(1, 2);
   expectText(buffer, u"ab", "ab");

   struct Case
   {
      U32 index;
      const char* result;
   };
   // Index 3 is the end of abc; larger ones, up to U32_MAX, append as well.
   const Case cases[] = {{0, "--abc"}, {1, "a--bc"}, {2, "ab--c"},
                         {3, "abc--"}, {4, "abc--"}, {U32_MAX, "abc--"}};
   for (const Case& c : cases)
   {
      StringBuffer viaUTF8("abc");
      viaUTF8.insertUTF8(c.index, "--");
      EXPECT_STREQ(viaUTF8.getPtr8(), c.result) << c.index;

      StringBuffer viaUTF16("abc");
      viaUTF16.insertUTF16(c.index, u"--");
      EXPECT_STREQ(viaUTF16.getPtr8(), c.result) << c.index;

      StringBuffer viaBuffer("abc");
      viaBuffer.insert(c.index, StringBuffer("--"));
      EXPECT_STREQ(viaBuffer.getPtr8(), c.result) << c.index;
   }

   StringBuffer unchanged("abc");
   unchanged.insertUTF8(1, "");
   unchanged.insertUTF8(1, nullptr);
   unchanged.insertUTF16(1, nullptr);
   expectText(unchanged, u"abc", "abc");
}

TEST_F(StringBufferTest, AppendingEveryForm)
{
   StringBuffer buffer;
   buffer.appendUTF8("a\xC3\xA9");
   buffer.appendUTF16(u"\u20AC");
   buffer.append(StringBuffer("z"));
   expectText(buffer, u"a\u00E9\u20ACz", "a\xC3\xA9\xE2\x82\xACz");
}

TEST_F(StringBufferTest, EditingWithItsOwnTextAsTheSource)
{
   StringBuffer buffer("ab");
   buffer.append(buffer);
   expectText(buffer, u"abab", "abab");
   // The source points into the text being changed, which the edit may move or overwrite, so its
   // content has to survive until it is copied. Here abab goes in after the first a: a + abab +
   // bab.
   buffer.insertUTF16(1, buffer.getPtr());
   expectText(buffer, u"aababbab", "aababbab");
   buffer.insertUTF8(0, buffer.getPtr8());
   expectText(buffer, u"aababbabaababbab", "aababbabaababbab");
   // The text has 16 units by now, so offset 14 leaves the last two, ab.
   buffer.setUTF16(buffer.getPtr() + 14);
   expectText(buffer, u"ab", "ab");
   buffer.setUTF8(buffer.getPtr8() + 1);
   expectText(buffer, u"b", "b");
}

TEST_F(StringBufferTest, CutKeepsTheTextInsideItsBounds)
{
   struct Case
   {
      U32 start;
      U32 count;
      const char* result;
   };
   // A count past the end cuts up to the end, while a start at or past the length 4 changes
   // nothing, whatever the count.
   const Case cases[] = {
      {0, 1, "bcd"}, {1, 2, "ad"},   {2, 100, "ab"}, {0, 4, ""},     {0, U32_MAX, ""},
      {3, 1, "abc"}, {4, 1, "abcd"}, {9, 1, "abcd"}, {0, 0, "abcd"}, {U32_MAX, U32_MAX, "abcd"},
   };
   for (const Case& c : cases)
   {
      StringBuffer buffer("abcd");
      buffer.cut(c.start, c.count);
      EXPECT_STREQ(buffer.getPtr8(), c.result) << c.start << ", " << c.count;
      EXPECT_EQ(buffer.getChar(buffer.length()), 0) << c.start << ", " << c.count;
   }
}

TEST_F(StringBufferTest, SubstringsNeverPassTheEnd)
{
   struct Case
   {
      U32 start;
      U32 count;
      const char* result;
   };
   const Case cases[] = {
      {0, 4, "a\xE2\x82\xACxy"},
      {1, 1, "\xE2\x82\xAC"},
      {2, 100, "xy"},
      {3, 1, "y"},
      {4, 1, ""},
      {9, 9, ""},
      {0, 0, ""},
      {U32_MAX, U32_MAX, ""},
   };
   const StringBuffer buffer("a\xE2\x82\xACxy");
   for (const Case& c : cases)
   {
      EXPECT_STREQ(buffer.substring(c.start, c.count).getPtr8(), c.result) << c.start << ", " << c.count;
      // createSubstring8 returns an array that the caller owns and must free with delete[], which
      // this unique_ptr does.
      const std::unique_ptr<UTF8[]> copy(buffer.createSubstring8(c.start, c.count));
      EXPECT_STREQ(copy.get(), c.result) << c.start << ", " << c.count;
   }
}

TEST_F(StringBufferTest, GetCharGivesZeroFromTheTerminatorOn)
{
   const StringBuffer buffer("ab");
   EXPECT_EQ(buffer.getChar(0), u'a');
   EXPECT_EQ(buffer.getChar(1), u'b');
   EXPECT_EQ(buffer.getChar(2), 0);
   EXPECT_EQ(buffer.getChar(3), 0);
   EXPECT_EQ(buffer.getChar(U32_MAX), 0);
}

TEST_F(StringBufferTest, TheUTF8CopyIsRebuiltOnlyAfterAChange)
{
   StringBuffer buffer("xyz");
   const UTF8* first = buffer.getPtr8();
   // The same pointer twice means that the unchanged text was not converted into a new copy.
   EXPECT_EQ(buffer.getPtr8(), first);

   // Every kind of change shows in the next copy.
   buffer.appendUTF8("\xC3\xA9");
   EXPECT_STREQ(buffer.getPtr8(), "xyz\xC3\xA9");
   buffer.insertUTF16(0, u"\u20AC");
   EXPECT_STREQ(buffer.getPtr8(), "\xE2\x82\xACxyz\xC3\xA9");
   // Removes x, y and z: the euro sign before them is a single unit, so they start at index 1.
   buffer.cut(1, 3);
   EXPECT_STREQ(buffer.getPtr8(), "\xE2\x82\xAC\xC3\xA9");
   buffer.insert(1, StringBuffer("-"));
   EXPECT_STREQ(buffer.getPtr8(), "\xE2\x82\xAC-\xC3\xA9");
   buffer.append(StringBuffer("!"));
   EXPECT_STREQ(buffer.getPtr8(), "\xE2\x82\xAC-\xC3\xA9!");
   buffer.setChars("x");
   EXPECT_STREQ(buffer.getPtr8(), "x");
   buffer.set(StringBuffer("yz"));
   EXPECT_STREQ(buffer.getPtr8(), "yz");
   buffer.setUTF16(u"w");
   EXPECT_STREQ(buffer.getPtr8(), "w");
   buffer.setUTF8("");
   EXPECT_STREQ(buffer.getPtr8(), "");
}

TEST_F(StringBufferTest, CopiesIntoCallerBuffersStayWithinThem)
{
   const StringBuffer buffer("a\xE2\x82\xACz");
   struct Case
   {
      U32 size;
      const char* result;
   };
   // The size counts the terminator. The whole text needs 1 + 3 + 1 + 1 = 6 bytes; with 4, three
   // are left for text, too few for a and the euro sign, so the sign is dropped whole instead of
   // being split.
   const Case cases[] = {{6, "a\xE2\x82\xACz"}, {5, "a\xE2\x82\xAC"}, {4, "a"}, {2, "a"}, {1, ""}};
   for (const Case& c : cases)
   {
      char copy[8];
      memset(copy, '#', sizeof(copy));
      buffer.getCopy8(copy, c.size);
      EXPECT_STREQ(copy, c.result) << c.size;
      // The first byte behind the given size must still hold the filler; with 8 bytes in the
      // array, index 6 is within it.
      EXPECT_EQ(copy[c.size], '#') << c.size;
   }

   const std::unique_ptr<UTF8[]> whole(buffer.createCopy8());
   EXPECT_STREQ(whole.get(), "a\xE2\x82\xACz");

   UTF16 shortCopy[StringBuffer::Copy16Units];
   buffer.getCopy16(shortCopy);
   EXPECT_EQ(std::u16string(shortCopy), u"a\u20ACz");

   // getCopy16 takes no size and relies on an array of Copy16Units; longer text is cut to leave
   // room for the terminator.
   const StringBuffer longText(std::string(2000, 'k').c_str());
   UTF16 longCopy[StringBuffer::Copy16Units];
   longText.getCopy16(longCopy);
   EXPECT_EQ(std::u16string(longCopy), std::u16string(StringBuffer::Copy16Units - 1, u'k'));
}
