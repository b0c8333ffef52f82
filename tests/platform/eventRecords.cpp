/*
 * Fixes the byte layout of event records and the rules by which they are accepted. A record starts
 * with a four-byte header, two bytes of type and two of total size, low byte first, and the
 * payload follows. The tests write sample events through recordOf and compare the bytes or pass
 * them to EventRecord::check, which at the end also gets records built by hand.
 */
#include "support/recordingGame.h"

#include "platform/event.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
   std::vector<U8> recordOf(const Event& event)
   {
      // The filler is not zero, so a padding byte that write leaves alone shows up in the
      // comparison. The buffer is as long as event.size says, so that must be set beforehand.
      std::vector<U8> bytes(event.size, 0xcc);
      EventRecord::write(event, bytes.data());
      return bytes;
   }
}

TEST(EventRecords, FieldsAreLittleEndianAtFixedOffsetsWithZeroedPadding)
{
   const SampleEvents samples;
   // Bytes 2 and 3 hold the length of the whole record: 0x18 is 24, the number of bytes listed
   // here.
   EXPECT_EQ(recordOf(samples.input),
             (std::vector<U8>{0x00, 0x00, 0x18, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xbf,
                              0x02, 0x00, 0x0a, 0x00, 0x71, 0x00, 0x34, 0x12, 0x04, 0x21, 0x00, 0x00}));
   EXPECT_EQ(recordOf(samples.mouseMove), (std::vector<U8>{0x01, 0x00, 0x10, 0x00, 0xf9, 0xff, 0xff, 0xff,
                                                           0xe0, 0x01, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00}));
   EXPECT_EQ(recordOf(samples.time), (std::vector<U8>{0x03, 0x00, 0x08, 0x00, 0x04, 0x03, 0x02, 0x01}));
   EXPECT_EQ(recordOf(samples.quit), (std::vector<U8>{0x04, 0x00, 0x04, 0x00}));
   EXPECT_EQ(recordOf(samples.socketNotify),
             (std::vector<U8>{0x08, 0x00, 0x0c, 0x00, 0x02, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00}));
}

TEST(EventRecords, VariableRecordsCarryTheirLengthInTheSize)
{
   const SampleEvents samples;
   const std::vector<U8> packet = recordOf(samples.packet);
   // Four bytes of header, 16 of address and 5 of data make 25, so the address starts at byte 4
   // and the data at byte 20.
   ASSERT_EQ(packet.size(), 25u);
   EXPECT_EQ(packet[2], 25);
   EXPECT_EQ(packet[4], 0xa0);
   EXPECT_EQ(packet[20], 0xde);

   const std::vector<U8> console = recordOf(samples.console);
   // Four bytes of header, 11 characters and the terminator.
   ASSERT_EQ(console.size(), 16u);
   EXPECT_EQ(std::string(reinterpret_cast<const char*>(console.data()) + 4), "echo(\"hi\");");
}

TEST(EventRecords, AConsoleRecordEndsWithItsTerminatorWhateverTheTextHolds)
{
   ConsoleEvent event;
   for (char& c : event.data)
   {
      c = 'x';
   }
   // Leaves room for the header, four characters and the terminator, so byte 8 must become zero
   // although the text holds an x there.
   event.size = 9;
   const std::vector<U8> bytes = recordOf(event);
   EXPECT_EQ(bytes[8], 0);
   EXPECT_TRUE(EventRecord::check(bytes.data(), U32(bytes.size())));
}

TEST(EventRecords, EveryWrittenRecordPassesTheCheck)
{
   const SampleEvents samples;
   for (const Event* event : samples.all())
   {
      const std::vector<U8> bytes = recordOf(*event);
      EXPECT_TRUE(EventRecord::check(bytes.data(), U32(bytes.size()))) << "type " << event->type;
   }
}

TEST(EventRecords, TheCheckRefusesRecordsThatDoNotFit)
{
   struct Case
   {
      const char* name;
      std::vector<U8> bytes;
      bool accepted;
   };
   std::vector<U8> unterminatedConsole = {0x05, 0x00, 0x07, 0x00, 'a', 'b', 'c'};
   // One data byte more than the 1,500 allowed. The size field is correct, 1521 split into 0xf1
   // and 0x05, so only the length of the data can be the reason for refusal.
   std::vector<U8> oversizedPacket(4 + 16 + 1501, 0);
   oversizedPacket[0] = 0x02;
   oversizedPacket[2] = U8(oversizedPacket.size());
   oversizedPacket[3] = U8(oversizedPacket.size() >> 8);
   // An unknown type is accepted at a size that fits, so this record goes one byte past
   // MaxEventSize.
   std::vector<U8> oversizedUnknown(MaxEventSize + 1, 0);
   oversizedUnknown[0] = 0x63;
   oversizedUnknown[2] = U8(oversizedUnknown.size());
   oversizedUnknown[3] = U8(oversizedUnknown.size() >> 8);
   // Time and quit records have one exact size, while the shortest console record is the header
   // plus a terminator, 5 bytes.
   const Case cases[] = {
      {"short header", {0x03, 0x00, 0x08}, false},
      {"size below the header", {0x04, 0x00, 0x02, 0x00}, false},
      {"size beyond the bytes", {0x03, 0x00, 0x08, 0x00, 0x01, 0x00}, false},
      {"time record too long", {0x03, 0x00, 0x0c, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}, false},
      {"quit record with payload", {0x04, 0x00, 0x05, 0x00, 0}, false},
      {"console without terminator", unterminatedConsole, false},
      {"empty console text", {0x05, 0x00, 0x05, 0x00, 0}, true},
      {"packet without its address", {0x02, 0x00, 0x08, 0x00, 0, 0, 0, 0}, false},
      {"packet beyond 1,500 bytes", oversizedPacket, false},
      {"unknown type", {0x63, 0x00, 0x06, 0x00, 1, 2}, true},
      {"unknown type beyond the record buffer", oversizedUnknown, false},
   };
   for (const Case& c : cases)
   {
      // The number of bytes at hand is passed apart from the size in the header, so a record
      // claiming 8 bytes with only 6 present is refused.
      EXPECT_EQ(EventRecord::check(c.bytes.data(), U32(c.bytes.size())), c.accepted) << c.name;
   }
}
