/*
 * Checks the bit-packed stream that carries flags, integers of any width, packed floats,
 * directions and Huffman-coded strings, and its packet, growing and unbounded variants. Tests
 * usually write into a plain byte buffer, move the position back to the start and read in the same
 * order, because nothing in the data says what comes next. Some compare exact bytes, so that the
 * format itself is pinned and not just the round trip. A read or write beyond the limit sets an
 * error flag that stays until the buffer is set again, and callers must ask for it.
 */
#include "support/memoryStream.h"

#include "core/bitStream.h"
#include "math/color.h"
#include "math/mPoint.h"
#include "platform/platformString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
   // The stream works directly on these bytes, so a Buffer must outlive the streams made from it.
   // It starts zeroed, which gives unwritten bits a known value.
   struct Buffer
   {
      explicit Buffer(U32 size) : bytes(size, 0) {}
      U8* data() { return bytes.data(); }
      S32 size() const { return S32(bytes.size()); }
      std::vector<U8> bytes;
   };

   std::string readString(BitStream& stream)
   {
      char buffer[BitStream::StringBufferSize];
      // The buffer is filled with a letter first, so that a missing terminator is not hidden by a
      // zero that happened to be there.
      std::memset(buffer, 'x', sizeof(buffer));
      stream.readString(buffer);
      EXPECT_LT(std::strlen(buffer), sizeof(buffer));
      return buffer;
   }
}

TEST(BitStreams, BitsGoLeastSignificantFirst)
{
   Buffer buffer(4);
   BitStream stream(buffer.data(), buffer.size());
   EXPECT_TRUE(stream.writeFlag(true));
   stream.writeInt(5, 3);
   // The flag takes bit 0 and the 5, binary 101, takes bits 1 to 3: 1 + 5 * 2 = 11, which is 0x0B.
   EXPECT_EQ(buffer.bytes[0], 0x0B);
   EXPECT_EQ(stream.getPosition(), 1u);

   stream.setPosition(0);
   EXPECT_TRUE(stream.readFlag());
   EXPECT_EQ(stream.readInt(3), 5u);
   EXPECT_FALSE(stream.hasError());
}

TEST(BitStreams, ReadsAcrossByteBoundaries)
{
   U8 bytes[2] = {0xAB, 0xCD};
   BitStream stream(bytes, 2);
   stream.readInt(4);
   U8 value = 0;
   stream.readBits(8, &value);
   EXPECT_EQ(value, 0xDA); // the high half of 0xAB, then the low half of 0xCD

   // The last destination byte is filled with the stream's following bits, 0 past the end.
   stream.setPosition(0);
   U8 partial = 0xFF;
   stream.readBits(3, &partial);
   // Only 3 bits were asked for, but the whole byte is filled, so callers have to mask what they
   // did not request.
   EXPECT_EQ(partial, 0xAB);
   U8 tail[2] = {0xFF, 0xFF};
   stream.setPosition(1);
   stream.readBits(4, tail);
   EXPECT_EQ(tail[0], 0xCD);
   // Four bits need one destination byte, and the byte behind it is left alone.
   EXPECT_EQ(tail[1], 0xFF);
}

TEST(BitStreams, WritingBitsLeavesTheirNeighboursAlone)
{
   Buffer buffer(3);
   buffer.bytes = {0xFF, 0xFF, 0xFF};
   BitStream stream(buffer.data(), buffer.size());
   stream.writeInt(0, 2);
   const U8 zeros[2] = {0, 0};
   stream.writeBits(11, zeros);
   // 2 + 11 bits are cleared: the whole first byte and the low 5 bits of the second, which leaves
   // 0xE0.
   EXPECT_EQ(buffer.bytes, (std::vector<U8>{0x00, 0xE0, 0xFF}));
   EXPECT_FALSE(stream.writeFlag(false));
   // The flag returns the value written and clears the next bit, 0x20, so 0xE0 becomes 0xC0.
   EXPECT_EQ(buffer.bytes[1], 0xC0);
}

TEST(BitStreams, IntegersOfEveryWidthRoundTripAtAnyBitOffset)
{
   // One pass writes 1 + 2 + ... + 32 = 528 bits and a flag, 529 in all. That is one more than a
   // multiple of 8, so each pass starts one bit further into a byte. Eight passes take 529 bytes.
   Buffer buffer(600);
   BitStream stream(buffer.data(), buffer.size());
   std::vector<U32> written;
   for (S32 offset = 0; offset < 8; ++offset)
   {
      for (S32 bits = 1; bits <= 32; ++bits)
      {
         const U32 value = 0xDEADBEEFu * U32(bits + offset * 32) + 0x9E3779B9u;
         stream.writeInt(value, bits);
         // The stream keeps only the low bits of the value. A width of 32 is handled apart,
         // because shifting a 32-bit number by 32 is undefined.
         written.push_back(bits == 32 ? value : value & ((1u << bits) - 1));
      }
      stream.writeFlag(offset & 1);
   }
   EXPECT_FALSE(stream.hasError());

   stream.setPosition(0);
   U32 index = 0;
   for (S32 offset = 0; offset < 8; ++offset)
   {
      for (S32 bits = 1; bits <= 32; ++bits)
      {
         EXPECT_EQ(stream.readInt(bits), written[index++]) << bits << " bits";
      }
      EXPECT_EQ(stream.readFlag(), bool(offset & 1));
   }
   EXPECT_FALSE(stream.hasError());
}

TEST(BitStreams, BytesValuesAndStringsThroughTheStreamInterface)
{
   Buffer buffer(64);
   BitStream stream(buffer.data(), buffer.size());
   stream.writeFlag(true); // every value below lies across byte boundaries
   stream.writeU32(0x12345678);
   stream.writeF32(-2.5f);
   stream.writeColorI(ColorI(1, 2, 3, 4));
   stream.setPosition(0);
   stream.readFlag();
   U32 u = 0;
   F32 f = 0.0f;
   ColorI color;
   EXPECT_TRUE(stream.readU32(&u));
   EXPECT_TRUE(stream.readF32(&f));
   EXPECT_TRUE(stream.readColorI(&color));
   EXPECT_EQ(u, 0x12345678u);
   EXPECT_EQ(f, -2.5f);
   EXPECT_EQ(color, ColorI(1, 2, 3, 4));
   EXPECT_EQ(stream.getStreamSize(), 64u);
   EXPECT_TRUE(stream.hasCapability(Stream::StreamRead));
}

TEST(BitStreams, ReadingPastTheEndSetsTheErrorFlagAndReadsNothing)
{
   U8 bytes[2] = {0xFF, 0xFF};
   BitStream stream(bytes, 2);
   stream.readInt(16);
   // Reading exactly to the end is no error; only the flag after it is.
   EXPECT_FALSE(stream.hasError());
   EXPECT_FALSE(stream.readFlag());
   EXPECT_TRUE(stream.hasError());
   EXPECT_EQ(stream.getPosition(), 2u);

   // Setting the buffer clears the error and goes back to the first bit.
   stream.setBuffer(bytes, 2);
   EXPECT_FALSE(stream.hasError());
   stream.readInt(9);
   EXPECT_EQ(stream.readInt(8), 0u); // one bit short: nothing is read, the position stays
   EXPECT_TRUE(stream.hasError());
   // Seven bits are left after the first nine. The failed read did not move the position, so they
   // can still be read, even though the error flag is set.
   EXPECT_EQ(stream.readInt(7), 0x7Fu);

   stream.setBuffer(bytes, 2);
   U8 out[4] = {9, 9, 9, 9};
   EXPECT_TRUE(stream.read(3, out)); // failures show only in the flag
   EXPECT_TRUE(stream.hasError());
   EXPECT_EQ(out[0], 9);
   // This byte count overflows 32 bits once it is turned into bits, and it must still be seen as
   // too long.
   EXPECT_TRUE(stream.read(0xFFFFFFFFu, out));
   EXPECT_EQ(out[0], 9);

   // Every reader of a packet stops at the read limit, though the buffer is longer.
   BitStream* packet = BitStream::getPacketStream(1);
   packet->readInt(8);
   EXPECT_FALSE(packet->hasError());
   // The packet is limited to one byte, which the read before has used up.
   packet->readFlag();
   EXPECT_TRUE(packet->hasError());
}

TEST(BitStreams, AFullStreamRefusesWritesAndKeepsItsBytes)
{
   Buffer buffer(2);
   BitStream stream(buffer.data(), buffer.size());
   stream.writeInt(0xABCD, 16);
   // A refused flag returns false although true was passed, so the result does not simply repeat
   // the argument.
   EXPECT_FALSE(stream.writeFlag(true));
   EXPECT_TRUE(stream.hasError());
   stream.writeInt(0x7F, 7);
   stream.write(1, "z");
   // The low byte goes first, and neither of the refused writes has changed anything.
   EXPECT_EQ(buffer.bytes, (std::vector<U8>{0xCD, 0xAB}));
   EXPECT_EQ(stream.getPosition(), 2u);

   // The write limit may be smaller than the buffer.
   Buffer larger(8);
   // The third argument limits writing to one byte, while the second gives the size of the buffer.
   BitStream limited(larger.data(), 8, 1);
   limited.writeInt(0xFF, 8);
   EXPECT_FALSE(limited.hasError());
   limited.writeFlag(true);
   EXPECT_TRUE(limited.hasError());
   EXPECT_EQ(larger.bytes[1], 0);
}

TEST(BitStreams, PositionsAndSizes)
{
   Buffer buffer(10);
   BitStream stream(buffer.data(), buffer.size());
   EXPECT_EQ(stream.getReadByteSize(), 10);
   stream.writeInt(1, 9);
   EXPECT_EQ(stream.getPosition(), 2u); // bytes touched
   EXPECT_EQ(stream.getReadByteSize(), 8);
   EXPECT_TRUE(stream.setPosition(3));
   EXPECT_EQ(stream.getPosition(), 3u);
   // 0x20000000 * 8 is 2^32, one more than 32 bits can hold, so the position is refused and stays
   // at 3.
   EXPECT_FALSE(stream.setPosition(0x20000000u)); // its bit count does not fit
   EXPECT_EQ(stream.getPosition(), 3u);
   // A position past the end is accepted as such; the error comes with the next read.
   EXPECT_TRUE(stream.setPosition(100));
   stream.readFlag();
   EXPECT_TRUE(stream.hasError());

   // A size of 0 asks for the whole packet buffer, 1500 bytes, and a larger size is cut to that.
   // Each call starts again at position 0.
   BitStream* packet = BitStream::getPacketStream(0);
   EXPECT_EQ(packet->getStreamSize(), 1500u);
   packet = BitStream::getPacketStream(20);
   EXPECT_EQ(packet->getStreamSize(), 20u);
   EXPECT_EQ(packet->getPosition(), 0u);
   EXPECT_EQ(BitStream::getPacketStream(5000)->getStreamSize(), 1500u);
   // Writes may fill the whole packet buffer.
   packet = BitStream::getPacketStream(20);
   const std::vector<U8> block(1500, 0x5A);
   // The 20 bytes asked for limit only reading, so this write of 1500 succeeds.
   packet->write(1500, block.data());
   EXPECT_FALSE(packet->hasError());
}

TEST(BitStreams, PackedFloats)
{
   Buffer buffer(16);
   BitStream stream(buffer.data(), buffer.size());
   stream.writeFloat(1.0f);
   stream.writeFloat(0.5f);
   stream.writeSignedFloat(-1.0f, 8);
   stream.writeSignedFloat(1.0f, 8);
   stream.writeSignedFloat(0.0f, 8);
   stream.writeFloat(NAN); // no integer: its low bits, 0
   stream.writeSignedFloat(INFINITY, 12);

   stream.setPosition(0);
   EXPECT_EQ(stream.readInt(6), 63u);
   // The value is scaled by 63, the largest 6-bit number, and truncated: 0.5 gives 31.5, stored as
   // 31. Reading divides by 63 again, so 0.5 does not come back exactly.
   EXPECT_EQ(stream.readInt(6), 31u);
   EXPECT_EQ(stream.readInt(8), 0u);
   EXPECT_EQ(stream.readInt(8), 255u);
   // The range -1 to 1 is moved to 0 to 1 before scaling: 0 becomes 0.5 * 255 = 127.5, stored as
   // 127. Zero therefore comes back as a small negative number, and the last check of this test
   // allows for it.
   EXPECT_EQ(stream.readInt(8), 127u);
   EXPECT_EQ(stream.readInt(6), 0u);
   EXPECT_EQ(stream.readInt(12), 0u);

   stream.setPosition(0);
   EXPECT_EQ(stream.readFloat(), 1.0f);
   EXPECT_EQ(stream.readFloat(), 31.0f / 63.0f);
   EXPECT_EQ(stream.readSignedFloat(8), -1.0f);
   EXPECT_EQ(stream.readSignedFloat(8), 1.0f);
   EXPECT_NEAR(stream.readSignedFloat(8), 0.0f, 1.0f / 127.0f);
}

TEST(BitStreams, NormalVectorsKeepTheirDirection)
{
   // The directions have length 1, as the dot product check below relies on. They include both
   // poles and mixed signs.
   const Point3F directions[] = {Point3F(0, 1, 0),  Point3F(1, 0, 0),           Point3F(0, 0, 1),
                                 Point3F(0, 0, -1), Point3F(0.6f, -0.8f, 0.0f), Point3F(0.48f, 0.6f, 0.64f)};
   Buffer buffer(32);
   BitStream stream(buffer.data(), buffer.size());
   for (const Point3F& v : directions)
   {
      stream.writeNormalVector(v);
   }
   // Each direction takes 17 bits, so six take 102 bits, or 13 bytes.
   EXPECT_EQ(stream.getPosition(), (17u * 6 + 7) / 8);
   stream.setPosition(0);
   for (const Point3F& v : directions)
   {
      Point3F read;
      stream.readNormalVector(&read);
      EXPECT_NEAR(read.x * read.x + read.y * read.y + read.z * read.z, 1.0f, 1e-5f);
      EXPECT_GT(read.x * v.x + read.y * v.y + read.z * v.z, 0.999f) << v.x << " " << v.y << " " << v.z;
   }
}

TEST(BitStreams, HuffmanCodingFollowsTheFixedTable)
{
   // The exact bits pin the code built from the character counts and its tie-breaks.
   Buffer buffer(64);
   BitStream stream(buffer.data(), buffer.size());
   stream.writeHuffString("hello world", 255);
   EXPECT_EQ(stream.getPosition(), 8u); // 61 bits against 97 raw
   // Writer and reader build the same code, so a changed table would still pass a round trip; only
   // the exact bytes reveal it.
   EXPECT_EQ(std::vector<U8>(buffer.bytes.begin(), buffer.bytes.begin() + 8),
             (std::vector<U8>{0x17, 0xE6, 0x1F, 0x43, 0xAF, 0x50, 0x1B, 0x01}));

   stream.setBuffer(buffer.data(), buffer.size());
   stream.writeHuffString("$pref::Video::resolution", 255);
   // Raw, the 24 characters would need 1 + 8 + 192 = 201 bits.
   EXPECT_EQ(stream.getPosition(), 19u); // 152 bits
   EXPECT_EQ(std::vector<U8>(buffer.bytes.begin(), buffer.bytes.begin() + 19),
             (std::vector<U8>{0x31, 0x22, 0xFF, 0xB5, 0xFD, 0xB6, 0x72, 0xE5, 0xAA, 0x72, 0x78, 0x5D, 0xB9,
                              0xD2, 0xBE, 0xE9, 0xF0, 0xC0, 0x4A}));
}

TEST(BitStreams, TextsTheCodeWouldNotShortenGoRaw)
{
   Buffer buffer(64);
   BitStream stream(buffer.data(), buffer.size());
   stream.writeHuffString("\xC3\xA9t\xC3\xA9", 255);
   // The first bit tells the reader which form follows, and 0 means raw: an 8-bit length and then
   // the bytes as they are.
   EXPECT_EQ(buffer.bytes[0] & 1, 0);
   EXPECT_EQ(stream.getPosition(), (1u + 8 + 5 * 8 + 7) / 8);
   // A null text travels as an empty one, and the limit of 3 below cuts "abcdef" to "abc".
   stream.writeHuffString(nullptr, 255);
   stream.writeHuffString("abcdef", 3);

   stream.setPosition(0);
   char text[256];
   stream.readHuffString(text);
   EXPECT_STREQ(text, "\xC3\xA9t\xC3\xA9");
   stream.readHuffString(text);
   EXPECT_STREQ(text, "");
   stream.readHuffString(text);
   EXPECT_STREQ(text, "abc");
}

TEST(BitStreams, EveryByteValueRoundTripsThroughTheHuffmanCode)
{
   std::string all;
   // Zero is left out because it ends a string. The other 255 values and a terminator just fill
   // the reader's string buffer.
   for (U32 c = 1; c < 256; ++c)
   {
      all.push_back(char(c));
   }
   const std::string common = "the quick brown fox jumps over the lazy dog; 0123456789 THE QUICK";
   Buffer buffer(2000);
   BitStream stream(buffer.data(), buffer.size());
   stream.writeString(all.c_str());
   stream.writeString(common.c_str());
   stream.writeString(common.c_str(), 10);
   stream.writeString(nullptr);
   EXPECT_FALSE(stream.hasError());

   stream.setPosition(0);
   EXPECT_EQ(readString(stream), all);
   EXPECT_EQ(readString(stream), common);
   EXPECT_EQ(readString(stream), common.substr(0, 10));
   EXPECT_EQ(readString(stream), "");
   EXPECT_FALSE(stream.hasError());
}

TEST(BitStreams, StringsTravelAsTheDifferenceToThePreviousOne)
{
   // Each end keeps the previous string in its own buffer. Both start empty and must handle the
   // strings in the same order, or a shared prefix would be taken from the wrong text.
   char writerStrings[BitStream::StringBufferSize] = {};
   char readerStrings[BitStream::StringBufferSize] = {};
   Buffer buffer(2000);
   BitStream writer(buffer.data(), buffer.size());
   writer.setStringBuffer(writerStrings);
   // The sequence covers a text that extends the previous one, one that parts from it midway, one
   // that is only its beginning, and an empty text, after which nothing can be shared.
   const char* const texts[] = {"playerName", "playerNameTag", "plaything", "playerNa",
                                "",           "playerNameTag", "other",     "oth"};
   for (const char* text : texts)
   {
      writer.writeString(text);
   }
   EXPECT_STREQ(writerStrings, "oth");

   BitStream reader(buffer.data(), buffer.size());
   reader.setStringBuffer(readerStrings);
   for (const char* text : texts)
   {
      EXPECT_EQ(readString(reader), text);
   }
   EXPECT_FALSE(reader.hasError());
   EXPECT_EQ(reader.getPosition(), writer.getPosition());
}

TEST(BitStreams, OnlyPrefixesOfMoreThanTwoCharactersAreShared)
{
   char strings[BitStream::StringBufferSize] = {};
   Buffer buffer(200);
   BitStream stream(buffer.data(), buffer.size());
   stream.setStringBuffer(strings);
   stream.writeString("abxyz");
   stream.writeString("abQ");   // two in common: sent whole
   stream.writeString("abQRS"); // three in common: the count and "RS"

   // This reader has no string buffer, so the parts are taken one by one: a flag for a shared
   // prefix, its 8-bit length when the flag is set, and the remaining text.
   BitStream reader(buffer.data(), buffer.size());
   char text[256];
   EXPECT_FALSE(reader.readFlag());
   reader.readHuffString(text);
   EXPECT_STREQ(text, "abxyz");
   EXPECT_FALSE(reader.readFlag());
   reader.readHuffString(text);
   EXPECT_STREQ(text, "abQ");
   EXPECT_TRUE(reader.readFlag());
   EXPECT_EQ(reader.readInt(8), 3u);
   reader.readHuffString(text);
   EXPECT_STREQ(text, "RS");
}

TEST(BitStreams, ASharedPrefixThatWouldOverrunTheStringBufferIsAnError)
{
   // A packet that claims 255 shared characters followed by 255 more.
   Buffer buffer(400);
   BitStream forged(buffer.data(), buffer.size());
   forged.writeFlag(true);
   forged.writeInt(255, 8);
   // This flag marks the remaining text as raw, so a length and plain bytes follow.
   forged.writeFlag(false);
   forged.writeInt(255, 8);
   const std::string rest(255, 'r');
   forged.write(255, rest.data());

   char strings[BitStream::StringBufferSize];
   std::memset(strings, 'p', sizeof(strings) - 1);
   strings[255] = '\0';
   BitStream reader(buffer.data(), buffer.size());
   reader.setStringBuffer(strings);
   const std::string text = readString(reader);
   EXPECT_TRUE(reader.hasError());
   // 255 + 255 characters cannot fit the 256-byte buffer. The prefix is kept, the rest is dropped
   // and the text is still terminated.
   EXPECT_EQ(text, std::string(255, 'p'));
   EXPECT_EQ(std::strlen(strings), 255u);

   // Sharing more characters than the previous string has is just as malformed.
   forged.setBuffer(buffer.data(), buffer.size());
   forged.writeFlag(true);
   forged.writeInt(10, 8);
   forged.writeHuffString("tail", 255);
   strCopy(strings, "short");
   reader.setBuffer(buffer.data(), buffer.size());
   // Ten shared characters are claimed but "short" has five. Those five are used, the rest is
   // added and the error flag is set.
   EXPECT_EQ(readString(reader), "shorttail");
   EXPECT_TRUE(reader.hasError());
}

TEST(BitStreams, TruncatedStringsAreTerminatedAndFlagged)
{
   Buffer buffer(64);
   BitStream writer(buffer.data(), buffer.size());
   writer.writeString("a fairly common text for the code");
   writer.writeString("\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7");
   const U32 size = writer.getPosition();
   // The size counts the last byte even when it is partly used, so each cut, from an empty stream
   // to one byte less, loses part of the second string. The helper checks that both texts are
   // terminated.
   for (U32 cut = 0; cut < size; ++cut)
   {
      BitStream reader(buffer.data(), S32(cut));
      readString(reader);
      readString(reader);
      EXPECT_TRUE(reader.hasError()) << cut;
   }
}

TEST(BitStreams, ResizableStreamsMakeRoomBeforeEachPacket)
{
   ResizeBitStream stream;
   EXPECT_EQ(stream.getStreamSize(), 3000u);
   std::vector<U8> block(1600, 0x11);
   stream.write(1600, block.data());
   // Writing does not enlarge this stream; only ensureFreeSpace does, and it makes the new size
   // the position plus 3000.
   EXPECT_EQ(stream.getStreamSize(), 3000u);
   stream.ensureFreeSpace(); // 1400 left: below the minimum
   EXPECT_EQ(stream.getStreamSize(), 1600u + 3000u);
   stream.write(1600, block.data());
   stream.ensureFreeSpace(); // 1400 left again
   EXPECT_EQ(stream.getStreamSize(), 3200u + 3000u);
   stream.ensureFreeSpace(); // enough left
   EXPECT_EQ(stream.getStreamSize(), 6200u);
   EXPECT_FALSE(stream.hasError());

   stream.setPosition(1599);
   // The 16 bits span the last byte of the first block and the first of the second, so they show
   // that growing kept the old bytes and the position.
   EXPECT_EQ(stream.readInt(16), 0x1111u);
}

TEST(BitStreams, InfiniteStreamsAcceptAnyAmountOfWriting)
{
   InfiniteBitStream stream;
   std::string written;
   for (U32 i = 0; i < 3000; ++i)
   {
      stream.writeFlag(i % 3 == 0);
      stream.writeInt(i, 13);
      written.push_back(char(i));
   }
   // The loop wrote 3000 * 14 bits, 5250 bytes. This single write of 3000 bytes is larger than the
   // 1500 kept free, so the stream must grow by what the write needs.
   stream.write(U32(written.size()), written.data());
   EXPECT_FALSE(stream.hasError());
   EXPECT_GE(stream.getStreamSize(), stream.getPosition() + 1500);

   MemoryStream copy;
   stream.writeToStream(copy);
   // Only the bytes up to the position are copied, not the free room behind them.
   EXPECT_EQ(copy.getStreamSize(), stream.getPosition());

   stream.setPosition(0);
   for (U32 i = 0; i < 3000; ++i)
   {
      ASSERT_EQ(stream.readFlag(), i % 3 == 0);
      ASSERT_EQ(stream.readInt(13), i & 0x1FFF);
   }
   std::string read(written.size(), '\0');
   stream.read(U32(read.size()), read.data());
   EXPECT_EQ(read, written);

   stream.reset();
   EXPECT_EQ(stream.getPosition(), 0u);
}
