/*
 * Checks which bytes MemoryStream writes produce, what reads give back and what happens when the
 * bytes run out. The usual path is to write, compare the bytes with a list, set the position back
 * to 0 and read in the order of writing, since the bytes carry no type marks. Streams built from a
 * short byte list play data that ends too early, which must report Stream::EOS, while a length
 * above the caller's limit reports Stream::IOError.
 */
#include "support/memoryStream.h"

#include "math/color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
   // Takes ints so that zero bytes and values above 127 can be listed as they are; the result
   // keeps embedded zeros.
   std::string bytesOf(std::initializer_list<int> values)
   {
      std::string bytes;
      for (int value : values)
      {
         bytes.push_back(static_cast<char>(value));
      }
      return bytes;
   }
}

TEST(StreamValues, IntegersAndFloatsAreWrittenAsLittleEndianBytes)
{
   MemoryStream stream;
   EXPECT_TRUE(stream.writeU8(0xAB));
   EXPECT_TRUE(stream.writeU16(0x1234));
   EXPECT_TRUE(stream.writeU32(0xDEADBEEF));
   EXPECT_TRUE(stream.writeS32(-2));
   EXPECT_TRUE(stream.writeF32(1.0f));
   EXPECT_TRUE(stream.writeF64(-2.0));
   EXPECT_TRUE(stream.writeBool(true));
   EXPECT_TRUE(stream.writeBool(false));
   // In order of writing: EF BE AD DE is the U32, FE FF FF FF is -2 in two's complement, 00 00 80
   // 3F is 1.0f (0x3F800000), seven zeros and C0 are -2.0, and 01 00 are the two bools.
   EXPECT_EQ(stream.bytes(),
             bytesOf({0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00,
                      0x80, 0x3F, 0,    0,    0,    0,    0,    0,    0x00, 0xC0, 0x01, 0x00}));

   ASSERT_TRUE(stream.setPosition(0));
   U8 u8 = 0;
   U16 u16 = 0;
   U32 u32 = 0;
   S32 s32 = 0;
   F32 f32 = 0;
   F64 f64 = 0;
   // Both start as the opposite of the expected value, so a read that leaves its target alone
   // fails.
   bool yes = false;
   bool no = true;
   EXPECT_TRUE(stream.readU8(&u8));
   EXPECT_TRUE(stream.readU16(&u16));
   EXPECT_TRUE(stream.readU32(&u32));
   EXPECT_TRUE(stream.readS32(&s32));
   EXPECT_TRUE(stream.readF32(&f32));
   EXPECT_TRUE(stream.readF64(&f64));
   EXPECT_TRUE(stream.readBool(&yes));
   EXPECT_TRUE(stream.readBool(&no));
   EXPECT_EQ(u8, 0xAB);
   EXPECT_EQ(u16, 0x1234);
   EXPECT_EQ(u32, 0xDEADBEEFu);
   EXPECT_EQ(s32, -2);
   EXPECT_EQ(f32, 1.0f);
   EXPECT_EQ(f64, -2.0);
   EXPECT_TRUE(yes);
   EXPECT_FALSE(no);
}

TEST(StreamValues, AnyNonZeroByteReadsAsTrue)
{
   MemoryStream stream(bytesOf({0x02, 0x80}));
   bool value = false;
   EXPECT_TRUE(stream.readBool(&value));
   EXPECT_TRUE(value);
   EXPECT_TRUE(stream.readBool(&value));
   EXPECT_TRUE(value);
}

TEST(StreamValues, AValueCutShortByTheEndFailsWithEOSAndZeroFillsTheMissingBytes)
{
   MemoryStream stream(bytesOf({0x34, 0x12}));
   // Starts with all bits set, so the upper half can only be cleared by the read: 34 12 and two
   // filled zeros make 0x00001234.
   U32 value = 0xFFFFFFFF;
   EXPECT_FALSE(stream.readU32(&value));
   EXPECT_EQ(stream.getStatus(), Stream::EOS);
   EXPECT_EQ(value, 0x1234u);
}

TEST(StreamValues, ShortStringsStoreALengthByteAndAtMost255Characters)
{
   const std::string longText(300, 'q');
   MemoryStream stream;
   stream.writeString(longText.c_str());
   stream.writeString(nullptr);
   stream.writeString("");
   stream.writeString("abcdef", 3);
   stream.writeString(longText.c_str(), 1000);

   const std::string bytes = stream.bytes();
   // One length byte plus the characters for each write. Null and the empty text both store a lone
   // zero, and a limit of 1000 still yields 255. The two zeros therefore sit at offset 256 and the
   // last length byte at 262.
   ASSERT_EQ(bytes.size(), 1u + 255 + 1 + 1 + 1 + 3 + 1 + 255);
   EXPECT_EQ(static_cast<U8>(bytes[0]), 255);
   EXPECT_EQ(bytes.substr(1, 255), std::string(255, 'q'));
   EXPECT_EQ(bytes.substr(256, 6), bytesOf({0, 0, 3, 'a', 'b', 'c'}));
   EXPECT_EQ(static_cast<U8>(bytes[262]), 255);

   ASSERT_TRUE(stream.setPosition(0));
   // readString is given no size, so the buffer must hold the longest string a length byte can
   // announce, 255 characters, and the terminator.
   char buffer[256];
   const std::string expected[] = {std::string(255, 'q'), "", "", "abc", std::string(255, 'q')};
   for (const std::string& text : expected)
   {
      stream.readString(buffer);
      EXPECT_EQ(std::string(buffer), text);
   }
   // Reading exactly up to the end leaves the status Ok; the sixth read finds no length byte, sets
   // EOS and empties the buffer.
   EXPECT_EQ(stream.getStatus(), Stream::Ok);
   stream.readString(buffer);
   EXPECT_EQ(std::string(buffer), "");
   EXPECT_EQ(stream.getStatus(), Stream::EOS);
}

TEST(StreamValues, AShortStringCutByTheEndEndsWhereTheBytesEnd)
{
   MemoryStream stream(bytesOf({10, 'a', 'b', 'c'}));
   char buffer[256];
   // With no zero in the buffer beforehand, the terminator after abc must come from readString.
   memset(buffer, 'z', sizeof(buffer));
   stream.readString(buffer);
   EXPECT_EQ(std::string(buffer), "abc");
   EXPECT_EQ(stream.getStatus(), Stream::EOS);
}

namespace
{
   // readSTString interns into the global StringTable, which therefore has to exist while a test
   // runs.
   class InternedStrings : public testing::Test
   {
   protected:
      void SetUp() override { StringTable::create(); }
      void TearDown() override { StringTable::destroy(); }
   };
}

TEST_F(InternedStrings, FollowTheTablesCaseRule)
{
   MemoryStream stream;
   stream.writeString("Name");
   stream.writeString("NAME");
   stream.writeString("NAME");
   ASSERT_TRUE(stream.setPosition(0));
   const StringTableEntry first = stream.readSTString();
   EXPECT_STREQ(first, "Name");
   EXPECT_EQ(stream.readSTString(), first);
   const StringTableEntry exact = stream.readSTString(true);
   EXPECT_STREQ(exact, "NAME");
   EXPECT_NE(exact, first);
}

TEST(StreamValues, LongStringsCarryAU32LengthAndRefuseOneAboveTheLimit)
{
   MemoryStream stream;
   EXPECT_TRUE(stream.writeLongString(4, "abcdef"));
   EXPECT_TRUE(stream.writeLongString(100, nullptr));
   EXPECT_EQ(stream.bytes(), bytesOf({4, 0, 0, 0, 'a', 'b', 'c', 'd', 0, 0, 0, 0}));

   ASSERT_TRUE(stream.setPosition(0));
   char buffer[8];
   EXPECT_TRUE(stream.readLongString(4, buffer));
   EXPECT_EQ(std::string(buffer), "abcd");
   EXPECT_TRUE(stream.readLongString(4, buffer));
   EXPECT_EQ(std::string(buffer), "");

   ASSERT_TRUE(stream.setPosition(0));
   memcpy(buffer, "untouch", 8);
   // The stored length 4 is above the limit 3, so the read stops behind the four length bytes and
   // leaves the buffer as it was.
   EXPECT_FALSE(stream.readLongString(3, buffer));
   EXPECT_EQ(stream.getStatus(), Stream::IOError);
   EXPECT_EQ(std::string(buffer), "untouch");
   EXPECT_EQ(stream.getPosition(), 4u);
}

TEST(StreamValues, ALongStringCutByTheEndFailsAndStaysTerminated)
{
   MemoryStream stream(bytesOf({6, 0, 0, 0, 'a', 'b'}));
   char buffer[8];
   memset(buffer, 'z', sizeof(buffer));
   EXPECT_FALSE(stream.readLongString(7, buffer));
   EXPECT_EQ(std::string(buffer), "ab");
   EXPECT_EQ(stream.getStatus(), Stream::EOS);

   // Two of the four length bytes are there. The buffer still holds ab from the read above, so the
   // failing read must empty it.
   MemoryStream noLength(bytesOf({6, 0}));
   EXPECT_FALSE(noLength.readLongString(7, buffer));
   EXPECT_EQ(std::string(buffer), "");
}

TEST(StreamValues, WriteLineEndsWithCarriageReturnAndLineFeed)
{
   MemoryStream stream;
   EXPECT_TRUE(stream.writeLine("one"));
   EXPECT_TRUE(stream.writeLine(""));
   EXPECT_EQ(stream.bytes(), "one\r\n\r\n");
}

TEST(StreamValues, ColorsAreFourBytesRedGreenBlueAlpha)
{
   MemoryStream stream;
   EXPECT_TRUE(stream.writeColorI(ColorI(1, 2, 3, 4)));
   EXPECT_TRUE(stream.writeColorF(ColorF(1.0f, 0.5f, 0.0f, 0.25f)));
   // Components outside 0 to 1 wrap to their low byte instead of being clamped: 1.2 * 255 is 306,
   // less 256 is 50; 2.0 gives 510 and so 254; -0.2 gives 206. NAN becomes 0.
   EXPECT_TRUE(stream.writeColorF(ColorF(1.2f, -0.2f, 2.0f, NAN)));
   EXPECT_EQ(stream.bytes(), bytesOf({1, 2, 3, 4, 255, 128, 0, 64, 50, 206, 254, 0}));

   ASSERT_TRUE(stream.setPosition(0));
   ColorI colorI;
   EXPECT_TRUE(stream.readColorI(&colorI));
   EXPECT_EQ(colorI, ColorI(1, 2, 3, 4));
   ColorF colorF;
   EXPECT_TRUE(stream.readColorF(&colorF));
   // A byte cannot hold 0.5 exactly: it is stored as 128 and comes back as 128/255, about 0.502.
   EXPECT_EQ(colorF, ColorF(1.0f, 128 * (1.0f / 255.0f), 0.0f, 64 * (1.0f / 255.0f)));
}

TEST(StreamValues, AColorCutShortByTheEndFails)
{
   MemoryStream stream(bytesOf({9, 8, 7}));
   ColorI color(1, 1, 1, 1);
   EXPECT_FALSE(stream.readColorI(&color));
   EXPECT_EQ(stream.getStatus(), Stream::EOS);
   EXPECT_EQ(color, ColorI(9, 8, 7, 0));

   MemoryStream readOnly(std::string(), Stream::StreamRead);
   EXPECT_FALSE(readOnly.writeColorF(ColorF(1, 1, 1, 1)));
}

TEST(StreamValues, CopyFromCopiesTheRestOfTheSource)
{
   std::string text;
   for (int i = 0; i < 3000; ++i)
   {
      text.push_back(static_cast<char>('a' + i % 26));
   }
   MemoryStream source(text);
   ASSERT_TRUE(source.setPosition(100));
   MemoryStream target;
   EXPECT_TRUE(target.copyFrom(&source));
   EXPECT_EQ(target.bytes(), text.substr(100));
   EXPECT_EQ(source.getPosition(), 3000u);

   MemoryStream again;
   // The source now stands at its end; copying nothing counts as success.
   EXPECT_TRUE(again.copyFrom(&source));
   EXPECT_EQ(again.bytes(), "");

   // Rewound so that there are bytes to write, otherwise the refusal of the read-only target would
   // not be put to the test.
   ASSERT_TRUE(source.setPosition(0));
   MemoryStream readOnly(std::string(), Stream::StreamRead);
   EXPECT_FALSE(readOnly.copyFrom(&source));
}
