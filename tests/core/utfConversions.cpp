/*
 * Checks conversion between UTF-8, UTF-16 and UTF-32 one character at a time, into buffers of a
 * given size, and into newly allocated text, along with small helpers that measure and search such
 * text. Most tests run a table of inputs and print the failing one in hex. The bounded conversions
 * go through two wrappers that place guard elements behind the destination and report whether they
 * changed. Malformed input and characters above U+FFFF are expected to become U+FFFD. The
 * allocating conversions run with a ScratchAllocator made by a fixture, and once without that
 * fixture.
 */
#include "core/scratchAllocator.h"
#include "core/unicode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
   // Units past the destination size a conversion is given; any change to them is an overrun.
   constexpr UTF16 GuardUnit = 0x5A5A;
   // No text used with the guarded buffers contains this character, so a stray converted byte or
   // terminator shows up as a change.
   constexpr UTF8 GuardByte = '#';
   constexpr U32 GuardLength = 8;

   std::string hex(const std::u16string& units)
   {
      std::string text;
      for (const char16_t unit : units)
      {
         // Four digits, a space and the terminator take 6 of the 8 characters.
         char piece[8];
         snprintf(piece, sizeof(piece), "%04X ", unsigned(unit));
         text += piece;
      }
      return text;
   }

   std::string hex(const std::string& bytes)
   {
      std::string text;
      for (const char byte : bytes)
      {
         char piece[8];
         // The cast to U8 comes first because char may be signed: 0xC3 would otherwise widen to
         // 0xFFFFFFC3 and print as eight digits.
         snprintf(piece, sizeof(piece), "%02X ", unsigned(U8(byte)));
         text += piece;
      }
      return text;
   }

   // Outcome of one bounded conversion. The units include the terminator, while count is the
   // returned length without it.
   struct ToUTF16
   {
      std::u16string units;
      U32 count;
      bool guardsIntact;
   };

   // Converts into a destination announced as size units and looks for writes beyond it. The
   // source is passed as a C string, so it ends at its first zero byte.
   ToUTF16 toUTF16(const std::string& text, U32 size)
   {
      // The buffer is really eight units longer than the conversion is told, so a small overrun
      // lands in memory the test owns and can inspect.
      std::vector<UTF16> buffer(size + GuardLength, GuardUnit);
      const U32 count = convertUTF8toUTF16(text.c_str(), buffer.data(), size);
      ToUTF16 result{{}, count, true};
      for (U32 i = size; i < size + GuardLength; i++)
      {
         result.guardsIntact = result.guardsIntact && buffer[i] == GuardUnit;
      }
      // With size 0 there is no room even for a terminator, and reading count + 1 units would pick
      // up a guard.
      if (size != 0)
      {
         // The extra unit is the terminator. For "abc" into 4 units, count is 3 and four units are
         // copied, so a missing zero makes the comparison fail.
         result.units.assign(buffer.data(), buffer.data() + count + 1);
      }
      return result;
   }

   struct ToUTF8
   {
      std::string bytes;
      U32 count;
      bool guardsIntact;
   };

   // Mirror of toUTF16 with sizes counted in bytes; the returned bytes include the terminator here
   // too.
   ToUTF8 toUTF8(const std::u16string& text, U32 size)
   {
      std::vector<UTF8> buffer(size + GuardLength, GuardByte);
      const U32 count = convertUTF16toUTF8(text.c_str(), buffer.data(), size);
      ToUTF8 result{{}, count, true};
      for (U32 i = size; i < size + GuardLength; i++)
      {
         result.guardsIntact = result.guardsIntact && buffer[i] == GuardByte;
      }
      if (size != 0)
      {
         result.bytes.assign(buffer.data(), buffer.data() + count + 1);
      }
      return result;
   }

   // The terminated form, as the conversions write it.
   std::u16string terminated(const std::u16string& units)
   {
      // Giving the length explicitly keeps the closing zero as an element: "ab" becomes three
      // units, which matches what toUTF16 collects.
      return std::u16string(units.c_str(), units.size() + 1);
   }

   std::string terminated(const std::string& bytes)
   {
      return std::string(bytes.c_str(), bytes.size() + 1);
   }
}

TEST(OneUTF8toUTF32, DecodesEachSequenceAndItsMalformedForms)
{
   struct Case
   {
      std::string bytes;
      UTF32 codePoint;
      U32 length;
   };
   // Two bytes C3 A9 give 3 * 64 + 0x29 = 0xE9. Strings such as C3 followed by "A" are joined from
   // two parts because A is a hex digit and would otherwise be read as part of the escape.
   const Case cases[] = {
      {"A", 0x41, 1},
      {"\x7F", 0x7F, 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xDF\xBF", 0x7FF, 2},
      {"\xE2\x82\xAC", 0x20AC, 3},
      {"\xEF\xBF\xBF", 0xFFFF, 3},
      // Above the Basic Multilingual Plane: the whole sequence is consumed.
      {"\xF0\x9F\x98\x80", 0xFFFD, 4},
      {"\xF8\x88\x80\x80\x80", 0xFFFD, 5},
      {"\xFD\xBF\xBF\xBF\xBF\xBF", 0xFFFD, 6},
      // Surrogate values encoded in UTF-8.
      {"\xED\xA0\x80", 0xFFFD, 3},
      {"\xED\xBF\xBF", 0xFFFD, 3},
      // Bytes that cannot start a sequence.
      {"\x80", 0xFFFD, 1},
      {"\xBF\x80", 0xFFFD, 1},
      {"\xFE", 0xFFFD, 1},
      {"\xFF", 0xFFFD, 1},
      // A byte that does not continue the sequence ends it and is left for the next character.
      {std::string("\xC3") + "A", 0xFFFD, 1},
      {std::string("\xE2\x82") + "A", 0xFFFD, 1},
      {"\xF0\x9F\x98\xC3\xA9", 0xFFFD, 1},
      // Cut short by the end of the text: the terminator is never stepped over.
      {"\xC3", 0xFFFD, 1},
      {"\xE2\x82", 0xFFFD, 1},
      {"\xFC\x80\x80\x80\x80", 0xFFFD, 1},
      // Overlong forms are decoded, not refused.
      {"\xC1\x81", 0x41, 2},
      {"\xE0\x80\xAF", 0x2F, 3},
      // 0xFE and 0xFF have no length of their own, so they continue a sequence like 0x80-0xBF.
      {"\xC3\xFE", 0xFE, 2},
   };
   for (const Case& c : cases)
   {
      // An exact copy, so that reading one byte past the terminator is an overrun.
      const std::unique_ptr<UTF8[]> text(new UTF8[c.bytes.size() + 1]);
      memcpy(text.get(), c.bytes.c_str(), c.bytes.size() + 1);
      // No sequence is 99 bytes long, so a call that leaves the length unset fails the check
      // below.
      U32 length = 99;
      EXPECT_EQ(oneUTF8toUTF32(text.get(), &length), c.codePoint) << hex(c.bytes);
      EXPECT_EQ(length, c.length) << hex(c.bytes);
   }
   // The length pointer may be left out.
   EXPECT_EQ(oneUTF8toUTF32("\xC3\xA9"), 0xE9u);
}

TEST(OneUTF16toUTF32, PairsAndLoneSurrogatesBecomeTheReplacementCharacter)
{
   struct Case
   {
      std::u16string units;
      UTF32 codePoint;
      U32 taken;
   };
   // A valid pair such as D83D DE00 stands for U+1F600, above the basic plane, so it yields one
   // U+FFFD but uses up both units. A lone surrogate uses one, so in D83D D83D the second unit is
   // left for the next call.
   const Case cases[] = {
      {u"A", 0x41, 1},
      {u"\u20AC", 0x20AC, 1},
      {u"\uFFFF", 0xFFFF, 1},
      {u"\xD83D\xDE00", 0xFFFD, 2},
      {u"\xDBFF\xDFFF", 0xFFFD, 2},
      {u"\xD83DZ", 0xFFFD, 1},
      {u"\xD83D\xD83D", 0xFFFD, 1},
      {u"\xD83D", 0xFFFD, 1},
      {u"\xDE00\xD83D", 0xFFFD, 1},
      {u"\xDC00", 0xFFFD, 1},
   };
   for (const Case& c : cases)
   {
      U32 taken = 99;
      EXPECT_EQ(oneUTF16toUTF32(c.units.c_str(), &taken), c.codePoint) << hex(c.units);
      EXPECT_EQ(taken, c.taken) << hex(c.units);
   }
}

TEST(OneUTF32toUTF8, WritesOneToThreeBytesAndNoTerminator)
{
   struct Case
   {
      UTF32 codePoint;
      std::string bytes;
   };
   // The values sit on both sides of each length change: 0x7F and 0x80, 0x7FF and 0x800. 0x20AC
   // splits into the bit groups 0010, 000010 and 101100, giving E2 82 AC. Surrogates and values
   // above 0xFFFF are written as U+FFFD, which is EF BF BD.
   const Case cases[] = {
      {0x41, "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x20AC, "\xE2\x82\xAC"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0xD800, "\xEF\xBF\xBD"},
      {0xDFFF, "\xEF\xBF\xBD"},
      {0x10000, "\xEF\xBF\xBD"},
      {0x1F600, "\xEF\xBF\xBD"},
      {0xFFFFFFFF, "\xEF\xBF\xBD"},
   };
   for (const Case& c : cases)
   {
      // At most three bytes may be written, so the fourth mark must survive; it also shows that no
      // terminator follows a three-byte result.
      UTF8 buffer[4] = {'#', '#', '#', '#'};
      const U32 count = oneUTF32toUTF8(c.codePoint, buffer);
      // The text is built from the returned count because nothing terminates it.
      EXPECT_EQ(std::string(buffer, count), c.bytes) << std::hex << U32(c.codePoint);
      EXPECT_EQ(buffer[3], '#') << std::hex << U32(c.codePoint);
   }
}

TEST(ConvertUTF8toUTF16, DecodesWholeTextsIntoTheBasicPlane)
{
   struct Case
   {
      std::string bytes;
      std::u16string units;
   };
   // A broken sequence can give more than one replacement. In "ab" E2 82 the lead byte is replaced
   // alone, then 82 is met as a byte that cannot start a character and is replaced as well. A
   // complete four-byte sequence gives just one.
   const Case cases[] = {
      {"", u""},
      {"plain ASCII", u"plain ASCII"},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"a\xF0\x9F\x98\x80z", u"a\uFFFDz"},
      {std::string("\xC3") + "A", u"\uFFFDA"},
      {"ab\xE2\x82", u"ab\uFFFD\uFFFD"},
      {"\x80\xBFx", u"\uFFFD\uFFFDx"},
      {"\xFE\xFF", u"\uFFFD\uFFFD"},
      {"\xED\xA0\x80\xED\xB0\x80", u"\uFFFD\uFFFD"},
      {"caf\xC3\xA9 \xE2\x82\xAC!", u"caf\u00E9 \u20AC!"},
   };
   for (const Case& c : cases)
   {
      // 64 units hold the longest of these texts, so cutting plays no part here.
      const ToUTF16 result = toUTF16(c.bytes, 64);
      EXPECT_EQ(result.units, terminated(c.units)) << hex(c.bytes);
      EXPECT_EQ(result.count, c.units.size()) << hex(c.bytes);
   }
}

TEST(ConvertUTF8toUTF16, CutsAtTheDestinationSizeAndAlwaysTerminates)
{
   struct Case
   {
      std::string bytes;
      U32 size;
      std::u16string units;
   };
   // The size counts units including the terminator: 4 leaves room for "012". The number of source
   // bytes does not matter; C3 A9 E2 82 AC is five bytes but two characters, and fits in 3 units.
   const Case cases[] = {
      {"0123456789", 4, u"012"},
      // Exactly big enough, and one unit short.
      {"abc", 4, u"abc"},
      {"abc", 3, u"ab"},
      {"\xC3\xA9\xE2\x82\xAC", 3, u"\u00E9\u20AC"},
      {"\xC3\xA9\xE2\x82\xAC", 2, u"\u00E9"},
      {"a\xF0\x9F\x98\x80", 3, u"a\uFFFD"},
      {"a\xF0\x9F\x98\x80", 2, u"a"},
      {"abc", 1, u""},
   };
   for (const Case& c : cases)
   {
      const ToUTF16 result = toUTF16(c.bytes, c.size);
      EXPECT_EQ(result.units, terminated(c.units)) << hex(c.bytes) << " into " << c.size;
      EXPECT_EQ(result.count, c.units.size()) << hex(c.bytes) << " into " << c.size;
      EXPECT_TRUE(result.guardsIntact) << hex(c.bytes) << " into " << c.size;
   }
}

TEST(ConvertUTF8toUTF16, AnEmptyDestinationOrNoSourceWritesNothingUnsafe)
{
   // Size 0 returns 0 and must not write a terminator, since even that would hit a guard.
   const ToUTF16 empty = toUTF16("abc", 0);
   EXPECT_EQ(empty.count, 0u);
   EXPECT_TRUE(empty.guardsIntact);

   UTF16 buffer[4] = {GuardUnit, GuardUnit, GuardUnit, GuardUnit};
   // A null source counts as empty text: the first unit becomes the terminator and the next one is
   // left alone.
   EXPECT_EQ(convertUTF8toUTF16(nullptr, buffer, 4), 0u);
   EXPECT_EQ(buffer[0], 0);
   EXPECT_EQ(buffer[1], GuardUnit);
}

TEST(ConvertUTF16toUTF8, EncodesWholeTexts)
{
   struct Case
   {
      std::u16string units;
      std::string bytes;
   };
   // Each U+FFFD takes three bytes. A proper surrogate pair becomes one of them, while the same
   // two units in reverse order are two lone surrogates and become two.
   const Case cases[] = {
      {u"", ""},
      {u"plain ASCII", "plain ASCII"},
      {u"\u00E9", "\xC3\xA9"},
      {u"\u20AC", "\xE2\x82\xAC"},
      {u"\xD83D\xDE00", "\xEF\xBF\xBD"},
      {u"a\xD83Dz", "a\xEF\xBF\xBDz"},
      {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {u"\xD83D", "\xEF\xBF\xBD"},
      {u"\uFFFF\u0800\u07FF\u0080", "\xEF\xBF\xBF\xE0\xA0\x80\xDF\xBF\xC2\x80"},
   };
   for (const Case& c : cases)
   {
      const ToUTF8 result = toUTF8(c.units, 64);
      EXPECT_EQ(result.bytes, terminated(c.bytes)) << hex(c.units);
      EXPECT_EQ(result.count, c.bytes.size()) << hex(c.units);
   }
}

TEST(ConvertUTF16toUTF8, KeepsOnlyWholeCharactersThatFitWithTheTerminator)
{
   struct Case
   {
      std::u16string units;
      U32 size;
      std::string bytes;
   };
   // A character is written whole or not at all, with one byte kept for the terminator. "a" and
   // the euro sign need 1 + 3 + 1 = 5 bytes; with 4 just "a" remains. The euro sign alone in 3
   // bytes gives empty text, because its bytes would fill the space the terminator needs.
   const Case cases[] = {
      // Exactly big enough, and one byte short.
      {u"abc", 4, "abc"},
      {u"abc", 3, "ab"},
      {u"a\u20AC", 5, "a\xE2\x82\xAC"},
      {u"a\u20AC", 4, "a"},
      {u"a\u20ACb", 5, "a\xE2\x82\xAC"},
      {u"\u00E9\u00E9", 5, "\xC3\xA9\xC3\xA9"},
      {u"\u00E9\u00E9", 4, "\xC3\xA9"},
      {u"\u20AC", 3, ""},
      {u"abc", 1, ""},
   };
   for (const Case& c : cases)
   {
      const ToUTF8 result = toUTF8(c.units, c.size);
      EXPECT_EQ(result.bytes, terminated(c.bytes)) << hex(c.units) << " into " << c.size;
      EXPECT_EQ(result.count, c.bytes.size()) << hex(c.units) << " into " << c.size;
      EXPECT_TRUE(result.guardsIntact) << hex(c.units) << " into " << c.size;
   }

   // As in the other direction, size 0 leaves even the first byte untouched.
   const ToUTF8 empty = toUTF8(u"abc", 0);
   EXPECT_EQ(empty.count, 0u);
   EXPECT_TRUE(empty.guardsIntact);
}

TEST(UTFRoundTrip, BasicPlaneTextComesBackUnchanged)
{
   // The second and third non-empty kinds of text hold the first and last characters of the two-
   // and three-byte ranges, U+0080, U+07FF, U+0800 and U+FFFF, where a wrong limit would show.
   const std::string texts[] = {
      "",
      "The quick brown fox",
      "\xC2\x80\xC3\xA9\xDF\xBF",
      "\xE0\xA0\x80\xE2\x82\xAC\xEF\xBF\xBF\xEF\xBF\xBD",
      "mixed \xC3\xA9t\xC3\xA9 \xE2\x82\xAC 42 \xE4\xB8\xAD\xE6\x96\x87",
   };
   for (const std::string& text : texts)
   {
      const ToUTF16 wide = toUTF16(text, 64);
      // A UTF-16 unit becomes at most three bytes, so 3 * 64 plus the terminator holds whatever 64
      // units can produce.
      const ToUTF8 back = toUTF8(wide.units.c_str(), 3 * 64 + 1);
      EXPECT_EQ(back.bytes, terminated(text)) << hex(text);
   }

   // Outside the Basic Multilingual Plane only the replacement character comes back.
   const ToUTF16 wide = toUTF16("<\xF0\x9F\x98\x80>", 8);
   // The four source bytes shrink to the single unit U+FFFD and return as three different bytes,
   // so this direction loses the original character.
   EXPECT_EQ(toUTF8(wide.units.c_str(), 16).bytes, terminated("<\xEF\xBF\xBD>"));
}

// Gives each test a ScratchAllocator of its own. It has to exist before a conversion in the test
// asks for its memory, and is destroyed afterwards so the next test can create one again.
class ConversionCreate : public ::testing::Test
{
protected:
   void SetUp() override { ScratchAllocator::create(); }
   void TearDown() override { ScratchAllocator::destroy(); }
};

TEST_F(ConversionCreate, CopiesExactlyTheConvertedTextAndGivesTheScratchMemoryBack)
{
   // The level before the first conversion; each conversion must bring it back to this value.
   const U32 mark = ScratchAllocator::getWaterMark();

   // The caller owns the returned array, hence the array form of unique_ptr, which releases it
   // with delete[].
   const std::unique_ptr<UTF16[]> wide(convertUTF8toUTF16_create("a\xC3\xA9\xF0\x9F\x98\x80"));
   EXPECT_EQ(std::u16string(wide.get()), u"a\u00E9\uFFFD");
   EXPECT_EQ(ScratchAllocator::getWaterMark(), mark);

   const std::unique_ptr<UTF8[]> narrow(convertUTF16toUTF8_create(u"\u20ACx\xD83D\xDE00"));
   EXPECT_EQ(std::string(narrow.get()), "\xE2\x82\xACx\xEF\xBF\xBD");
   EXPECT_EQ(ScratchAllocator::getWaterMark(), mark);

   // A null source still returns an allocated, empty text rather than null, so the caller can read
   // and delete it as usual.
   const std::unique_ptr<UTF16[]> none(convertUTF8toUTF16_create(nullptr));
   EXPECT_EQ(none[0], 0);
   const std::unique_ptr<UTF8[]> noneBack(convertUTF16toUTF8_create(nullptr));
   EXPECT_EQ(noneBack[0], 0);
}

TEST_F(ConversionCreate, TextsLargerThanTheScratchBufferStillConvert)
{
   // Four-byte units of 1.6 million characters do not fit 3 MB of scratch memory.
   const std::string text(1600000, 'q');
   const std::unique_ptr<UTF16[]> wide(convertUTF8toUTF16_create(text.c_str()));
   // The full length proves the text was not cut to what the scratch memory could hold.
   EXPECT_EQ(strlenUTF16(wide.get()), text.size());

   // Here the result itself is the large part: 1100000 characters of three bytes make 3300000
   // bytes, more than 3 MB.
   const std::u16string units(1100000, u'\u20AC');
   const std::unique_ptr<UTF8[]> narrow(convertUTF16toUTF8_create(units.c_str()));
   EXPECT_EQ(strlen(narrow.get()), 3 * units.size());
   // Both large conversions must leave nothing allocated in the scratch memory.
   EXPECT_EQ(ScratchAllocator::getWaterMark(), 0u);
}

// Uses plain TEST instead of the fixture, so no ScratchAllocator is created for this call and the
// conversion has to manage without one.
TEST(ConversionCreateWithoutScratch, FallsBackToTheHeap)
{
   const std::unique_ptr<UTF16[]> wide(convertUTF8toUTF16_create("abc"));
   EXPECT_EQ(std::u16string(wide.get()), u"abc");
}

TEST(StrlenUTF16, CountsUnitsBeforeTheTerminator)
{
   EXPECT_EQ(strlenUTF16(nullptr), 0u);
   EXPECT_EQ(strlenUTF16(u""), 0u);
   // Units are counted, not characters: the surrogate pair counts as two, so three characters give
   // 4.
   EXPECT_EQ(strlenUTF16(u"a\u20AC\xD83D\xDE00"), 4u);
}

TEST(AdvanceUTF8Chars, StepsOverWholeCharactersAndStopsAtTheTerminator)
{
   struct Case
   {
      const char* text;
      U32 count;
      U32 offset;
   };
   // The offsets are in bytes. The four characters take 1, 2, 3 and 1 bytes, so they end at 1, 3,
   // 6 and 7; a count of 100 stops at 7, on the terminator.
   const Case cases[] = {
      {"a\xC3\xA9\xE2\x82\xACz", 0, 0},
      {"a\xC3\xA9\xE2\x82\xACz", 1, 1},
      {"a\xC3\xA9\xE2\x82\xACz", 2, 3},
      {"a\xC3\xA9\xE2\x82\xACz", 3, 6},
      {"a\xC3\xA9\xE2\x82\xACz", 4, 7},
      {"a\xC3\xA9\xE2\x82\xACz", 100, 7},
      {"", 3, 0},
      // Continuation bytes at the start belong to the first character.
      {"\x80\x80z", 1, 2},
      // 0xFE and 0xFF start characters of their own.
      {"\xFE\xFFz", 2, 2},
      // A lead byte cut short by the terminator.
      {"a\xE2", 5, 2},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(advanceUTF8Chars(c.text, c.count) - c.text, ptrdiff_t(c.offset)) << hex(c.text) << c.count;
   }
}

TEST(FindSlashUTF16, FindsTheFirstAndLastSlashOrNothing)
{
   // The first slash follows the four letters of "data"; "images" fills 5 to 10, which puts the
   // last slash at 11.
   const UTF16* path = u"data/images/tile.png";
   EXPECT_EQ(findFirstSlashUTF16(path), path + 4);
   EXPECT_EQ(findLastSlashUTF16(path), path + 11);
   EXPECT_EQ(findFirstSlashUTF16(u"name"), nullptr);
   EXPECT_EQ(findLastSlashUTF16(u"name"), nullptr);
   // A bare nullptr does not tell the compiler which pointer type is meant, so the cast names the
   // const one.
   EXPECT_EQ(findFirstSlashUTF16(static_cast<const UTF16*>(nullptr)), nullptr);
   EXPECT_EQ(findLastSlashUTF16(static_cast<const UTF16*>(nullptr)), nullptr);

   // A writable text gives back a writable pointer, which lets a caller cut the path at the slash.
   UTF16 editable[] = u"a/b";
   *findLastSlashUTF16(editable) = 0;
   EXPECT_EQ(std::u16string(editable), u"a");
}
