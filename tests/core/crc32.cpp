/*
 * Checks computeCRC32 on known texts, split input and single bytes, and computeStreamCRC32 against
 * it. The function returns the bare register without the final inversion of the usual CRC-32, so
 * published values appear here complemented.
 */
#include "support/memoryStream.h"

#include "core/crc.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   U32 crcOf(const std::string& text, U32 crc = CRC32InitialValue)
   {
      return computeCRC32(text.data(), static_cast<U32>(text.size()), crc);
   }
}

TEST(CRC32, KnownTextsGiveTheComplementOfTheUsualChecksum)
{
   struct Case
   {
      std::string text;
      U32 usualCrc;
   };
   // The empty text leaves the register at its start value, 0xFFFFFFFF. The 32 zero bytes matter
   // because a register starting at 0 would stay 0 over them.
   const Case cases[] = {
      {"", 0x00000000},
      {"a", 0xE8B7BE43},
      {"abc", 0x352441C2},
      {"123456789", 0xCBF43926},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339},
      {std::string(32, '\0'), 0x190A55AD},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(crcOf(c.text), ~c.usualCrc) << c.text;
   }
   EXPECT_EQ(crcOf("abc"), 0xCADBBE3Du);
}

TEST(CRC32, TheRegisterCarriesAcrossCalls)
{
   const std::string text = "123456789";
   EXPECT_EQ(crcOf(text.substr(4), crcOf(text.substr(0, 4))), crcOf(text));
}

TEST(CRC32, TableEntriesAreTheReflectedPolynomialSteps)
{
   struct Case
   {
      U8 byte;
      U32 entry;
   };
   // For 0x80 the only set bit reaches the low end at the last of eight steps, so the entry is the
   // polynomial itself.
   const Case cases[] = {{0x00, 0x00000000}, {0x01, 0x77073096}, {0x80, 0xEDB88320}, {0xFF, 0x2D02EF8D}};
   for (const Case& c : cases)
   {
      // From a register of 0, one byte b yields exactly the table entry for b.
      EXPECT_EQ(computeCRC32(&c.byte, 1, 0), c.entry) << int(c.byte);
   }
}

TEST(CRC32, AStreamIsSummedWholeFromItsStartAndLeftAtTheStart)
{
   MemoryStream small("123456789");
   // Starting in the middle shows that the sum goes back to the beginning first.
   ASSERT_TRUE(small.setPosition(5));
   EXPECT_EQ(computeStreamCRC32(&small), ~0xCBF43926u);
   EXPECT_EQ(small.getPosition(), 0u);

   std::string large;
   for (U32 i = 0; i < 10000; ++i)
   {
      large.push_back(static_cast<char>(i * 7));
   }
   MemoryStream stream(large);
   EXPECT_EQ(computeStreamCRC32(&stream), crcOf(large));

   MemoryStream empty;
   EXPECT_EQ(computeStreamCRC32(&empty), CRC32InitialValue);
}
