/*
 * Pins down how FileStream uses its single buffer of BufferSize bytes: when data reaches the file,
 * when reads come from memory, and which status each outcome leaves. Many tests look at the file
 * from outside with readFile or writeFile while the stream is still open, because the stream's own
 * size and position already include buffered bytes. Sizes and positions are chosen around
 * multiples of Block, where one buffered stretch ends and the next begins. Later tests cover
 * closing, reopening, destruction and copying, which must not lose buffered writes.
 */
#include "core/fileStream.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   constexpr U32 Block = FileStream::BufferSize;

   std::string pattern(U32 size, U32 seed = 0)
   {
      std::string bytes(size, '\0');
      for (U32 i = 0; i < size; ++i)
      {
         // The sequence repeats after 251 bytes, which does not divide the block size, so equal
         // offsets in neighbouring blocks differ. With seed 0, byte 0 is 0 and byte 8192 is 191;
         // data taken from the wrong block would show.
         bytes[i] = static_cast<char>((i * 31 + seed) % 251);
      }
      return bytes;
   }

   class FileStreamTest : public ScratchFolder
   {
   protected:
      bool openFile(FileStream& stream, const char* name, File::AccessMode mode)
      {
         return stream.open(path(name).c_str(), mode);
      }

      // A failed read is recorded but does not stop the test; the string then keeps zero bytes
      // where nothing was read.
      std::string readBytes(FileStream& stream, U32 size)
      {
         std::string bytes(size, '\0');
         EXPECT_TRUE(stream.read(size, bytes.data()));
         return bytes;
      }
   };

   TEST_F(FileStreamTest, ANewStreamIsClosedWithoutCapabilities)
   {
      FileStream stream;
      EXPECT_EQ(stream.getStatus(), Stream::Closed);
      EXPECT_FALSE(stream.hasCapability(Stream::StreamRead | Stream::StreamWrite | Stream::StreamPosition));
      char byte;
      // The refused call changes the status from Closed to IllegalCall, so the status tells of the
      // last call and not just of whether a file is open.
      EXPECT_FALSE(stream.read(1, &byte));
      EXPECT_EQ(stream.getStatus(), Stream::IllegalCall);
   }

   TEST_F(FileStreamTest, CapabilitiesFollowTheAccessMode)
   {
      struct Case
      {
         File::AccessMode mode;
         bool read;
         bool write;
      };
      const Case cases[] = {
         {File::Read, true, false},
         {File::Write, false, true},
         {File::ReadWrite, true, true},
         {File::WriteAppend, false, true},
      };
      for (const Case& c : cases)
      {
         // Written anew for each mode because the previous round may have changed it. ReadWrite
         // must keep the content on opening, or its one-byte read below would fail.
         writeFile("modes.bin", "abc");
         FileStream stream;
         ASSERT_TRUE(openFile(stream, "modes.bin", c.mode)) << c.mode;
         EXPECT_EQ(stream.getStatus(), Stream::Ok);
         EXPECT_EQ(stream.hasCapability(Stream::StreamRead), c.read) << c.mode;
         EXPECT_EQ(stream.hasCapability(Stream::StreamWrite), c.write) << c.mode;
         EXPECT_TRUE(stream.hasCapability(Stream::StreamPosition)) << c.mode;

         char byte = 'x';
         EXPECT_EQ(stream.read(1, &byte), c.read) << c.mode;
         EXPECT_EQ(stream.getStatus(), c.read ? Stream::Ok : Stream::IllegalCall) << c.mode;

         // A second stream keeps the IllegalCall of a refused read from mixing with the status of
         // the write.
         FileStream writer;
         ASSERT_TRUE(openFile(writer, "modes.bin", c.mode));
         EXPECT_EQ(writer.write(1, &byte), c.write) << c.mode;
         EXPECT_EQ(writer.getStatus(), c.write ? Stream::Ok : Stream::IllegalCall) << c.mode;
      }
   }

   TEST_F(FileStreamTest, OpeningAMissingFileForReadFails)
   {
      FileStream stream;
      EXPECT_FALSE(openFile(stream, "missing.bin", File::Read));
      // A failed open is told apart from a stream that was never opened, which reports Closed.
      EXPECT_EQ(stream.getStatus(), Stream::IOError);
      EXPECT_FALSE(stream.hasCapability(Stream::StreamRead));
   }

   TEST_F(FileStreamTest, WritesStayBufferedUntilTheBlockIsFull)
   {
      const std::string bytes = pattern(8200);
      FileStream stream;
      ASSERT_TRUE(openFile(stream, "out.bin", File::Write));

      ASSERT_TRUE(stream.write(8190, bytes.data()));
      // The file is still empty here, while the size and position below already count the 8190
      // waiting bytes.
      EXPECT_EQ(readFile("out.bin").size(), 0u);
      EXPECT_EQ(stream.getStreamSize(), 8190u);
      EXPECT_EQ(stream.getPosition(), 8190u);

      // Two bytes complete the first block, which goes to the file; the other eight wait at
      // the start of the second block.
      ASSERT_TRUE(stream.write(10, bytes.data() + 8190));
      EXPECT_EQ(readFile("out.bin"), bytes.substr(0, Block));
      EXPECT_EQ(stream.getStreamSize(), 8200u);
      EXPECT_EQ(stream.getPosition(), 8200u);

      stream.close();
      EXPECT_EQ(stream.getStatus(), Stream::Closed);
      EXPECT_EQ(readFile("out.bin"), bytes);
   }

   TEST_F(FileStreamTest, AWriteAcrossABlockEdgeGoesStraightToTheFile)
   {
      const std::string bytes = pattern(3 * Block + 5);
      FileStream stream;
      ASSERT_TRUE(openFile(stream, "out.bin", File::Write));
      // Nothing is buffered at this point, unlike in the test before. The 8 bytes cross the edge
      // and are written at once, so the file ends at Block + 4 without a close.
      ASSERT_TRUE(stream.setPosition(Block - 4));
      ASSERT_TRUE(stream.write(8, bytes.data()));
      EXPECT_EQ(readFile("out.bin").size(), Block + 4);

      ASSERT_TRUE(stream.setPosition(0));
      // Three blocks and 5 bytes from position 0 go out in one piece. Even the last 5 bytes do not
      // wait in the buffer.
      ASSERT_TRUE(stream.write(static_cast<U32>(bytes.size()), bytes.data()));
      EXPECT_EQ(readFile("out.bin"), bytes);
   }

   TEST_F(FileStreamTest, LeavingTheBufferedStretchWritesItFirst)
   {
      FileStream stream;
      ASSERT_TRUE(openFile(stream, "out.bin", File::ReadWrite));
      ASSERT_TRUE(stream.write(10, "0123456789"));
      // Position 3 lies within the ten buffered bytes, so the move writes nothing and the read is
      // served from memory.
      ASSERT_TRUE(stream.setPosition(3));
      EXPECT_EQ(readFile("out.bin"), "");
      EXPECT_EQ(readBytes(stream, 4), "3456");

      // Position 20 is outside the stretch and past the end at 10. The call succeeds and the
      // buffer is written, but the status is EOS.
      ASSERT_TRUE(stream.setPosition(20));
      EXPECT_EQ(stream.getStatus(), Stream::EOS);
      EXPECT_EQ(readFile("out.bin"), "0123456789");
   }

   TEST_F(FileStreamTest, PositioningInsideTheBufferedStretchLeavesTheFileAlone)
   {
      const std::string bytes = pattern(100);
      writeFile("in.bin", bytes);
      FileStream stream;
      ASSERT_TRUE(openFile(stream, "in.bin", File::Read));
      // Reading one byte fills the buffer with the whole 100-byte file, which the rest of the test
      // depends on.
      EXPECT_EQ(readBytes(stream, 1), bytes.substr(0, 1));

      // Whatever the file holds now, the buffered bytes are the ones read.
      writeFile("in.bin", std::string(100, 'x'));
      ASSERT_TRUE(stream.setPosition(50));
      EXPECT_EQ(readBytes(stream, 50), bytes.substr(50));
      ASSERT_TRUE(stream.setPosition(0));
      EXPECT_EQ(readBytes(stream, 1), bytes.substr(0, 1));
   }

   TEST_F(FileStreamTest, ReadsAcrossTheBufferEnd)
   {
      const std::string bytes = pattern(4 * Block + 123, 7);
      writeFile("in.bin", bytes);
      FileStream stream;
      ASSERT_TRUE(openFile(stream, "in.bin", File::Read));
      EXPECT_EQ(stream.getStreamSize(), bytes.size());

      // Byte by byte over the first block edge.
      ASSERT_TRUE(stream.setPosition(Block - 3));
      for (U32 at = Block - 3; at < Block + 3; ++at)
      {
         U8 byte = 0;
         ASSERT_TRUE(stream.readU8(&byte));
         EXPECT_EQ(byte, static_cast<U8>(bytes[at])) << at;
      }

      // Partly from the buffer, the rest from the next block.
      ASSERT_TRUE(stream.setPosition(2 * Block - 5));
      EXPECT_EQ(readBytes(stream, 1), bytes.substr(2 * Block - 5, 1));
      // The read starts at 2 * Block - 4, so 4 bytes come from before the edge and 6 from after
      // it, which leaves the position at 2 * Block + 6.
      EXPECT_EQ(readBytes(stream, 10), bytes.substr(2 * Block - 4, 10));
      EXPECT_EQ(stream.getPosition(), 2 * Block + 6);

      // A bulk read larger than the buffer, starting inside a buffered stretch.
      ASSERT_TRUE(stream.setPosition(100));
      EXPECT_EQ(readBytes(stream, 1), bytes.substr(100, 1));
      EXPECT_EQ(readBytes(stream, 3 * Block), bytes.substr(101, 3 * Block));
      EXPECT_EQ(stream.getPosition(), 3 * Block + 101);

      // Seek then read, both backwards and forwards.
      const U32 positions[] = {5, 3 * Block + 1, Block, 4 * Block + 120, 0};
      for (U32 position : positions)
      {
         ASSERT_TRUE(stream.setPosition(position));
         EXPECT_EQ(readBytes(stream, 3), bytes.substr(position, 3)) << position;
      }
   }

   TEST_F(FileStreamTest, ReadingPastTheEndFailsWithEOSUntilRepositioned)
   {
      writeFile("in.bin", "0123456789");
      FileStream stream;
      ASSERT_TRUE(openFile(stream, "in.bin", File::Read));
      EXPECT_EQ(readBytes(stream, 10), "0123456789");
      // Reading exactly up to the end is still Ok; EOS comes with the next read, which also leaves
      // the caller's byte alone.
      EXPECT_EQ(stream.getStatus(), Stream::Ok);

      char byte = 'x';
      EXPECT_FALSE(stream.read(1, &byte));
      EXPECT_EQ(stream.getStatus(), Stream::EOS);
      EXPECT_FALSE(stream.read(1, &byte));
      EXPECT_EQ(byte, 'x');

      ASSERT_TRUE(stream.setPosition(9));
      EXPECT_EQ(stream.getStatus(), Stream::Ok);
      EXPECT_EQ(readBytes(stream, 1), "9");

      // Moving to the end is allowed and returns true, yet sets EOS at once, without a read.
      ASSERT_TRUE(stream.setPosition(10));
      EXPECT_EQ(stream.getStatus(), Stream::EOS);
      EXPECT_FALSE(stream.read(1, &byte));

      ASSERT_TRUE(stream.setPosition(4));
      char rest[8] = {};
      // Eight bytes are asked for and six remain after position 4. The call fails but still
      // delivers those six, so a caller must not take false to mean an untouched buffer.
      EXPECT_FALSE(stream.read(8, rest));
      EXPECT_EQ(std::string(rest, 6), "456789");
      EXPECT_EQ(stream.getStatus(), Stream::EOS);

      // The last buffered byte can be read again without going back to the file.
      ASSERT_TRUE(stream.setPosition(9));
      EXPECT_EQ(stream.getStatus(), Stream::Ok);
      EXPECT_EQ(readBytes(stream, 1), "9");
   }

   TEST_F(FileStreamTest, ABulkReadCutShortByTheEndFailsWithEOS)
   {
      const std::string bytes = pattern(Block + 10);
      writeFile("in.bin", bytes);
      FileStream stream;
      ASSERT_TRUE(openFile(stream, "in.bin", File::Read));
      std::string all(2 * Block, '\0');
      // The same rule for a request larger than the buffer: Block + 10 bytes arrive, the call
      // returns false and the position stands at the end.
      EXPECT_FALSE(stream.read(2 * Block, all.data()));
      EXPECT_EQ(stream.getStatus(), Stream::EOS);
      EXPECT_EQ(all.substr(0, bytes.size()), bytes);
      EXPECT_EQ(stream.getPosition(), bytes.size());
   }

   TEST_F(FileStreamTest, WrittenBytesReadBackThroughTheSameStream)
   {
      FileStream stream;
      ASSERT_TRUE(openFile(stream, "rw.bin", File::ReadWrite));
      ASSERT_TRUE(stream.writeU32(0x01020304));
      ASSERT_TRUE(stream.writeLine("text"));
      // Four bytes for the number and six for "text" with its carriage return and line feed.
      EXPECT_EQ(stream.getStreamSize(), 10u);

      ASSERT_TRUE(stream.setPosition(0));
      U32 value = 0;
      EXPECT_TRUE(stream.readU32(&value));
      EXPECT_EQ(value, 0x01020304u);
      char line[16];
      stream.readLine(line, sizeof(line));
      EXPECT_EQ(std::string(line), "text");

      // Overwriting the middle of the file keeps the rest.
      ASSERT_TRUE(stream.setPosition(5));
      ASSERT_TRUE(stream.write(2, "EX"));
      stream.close();
      // The number is stored lowest byte first. The explicit length 10 fixes how many bytes are
      // compared.
      EXPECT_EQ(readFile("rw.bin"), std::string("\x04\x03\x02\x01tEXt\r\n", 10));
   }

   TEST_F(FileStreamTest, OpeningAgainKeepsBufferedWritesOfTheFirstFile)
   {
      FileStream stream;
      ASSERT_TRUE(openFile(stream, "first.bin", File::Write));
      ASSERT_TRUE(stream.write(5, "first"));
      writeFile("second.bin", "second");
      // Opening the second file has to write out the first one's buffer, or the five bytes would
      // be lost with no close in between.
      ASSERT_TRUE(openFile(stream, "second.bin", File::Read));
      EXPECT_EQ(readFile("first.bin"), "first");
      EXPECT_EQ(readBytes(stream, 6), "second");
   }

   TEST_F(FileStreamTest, DestroyingTheStreamWritesWhatIsBuffered)
   {
      {
         FileStream stream;
         ASSERT_TRUE(openFile(stream, "out.bin", File::Write));
         stream.writeString("kept");
      }
      // A string is stored as a length byte and its characters. The 'k' is no hex digit, so the
      // \x04 escape ends before it.
      EXPECT_EQ(readFile("out.bin"), "\x04kept");
   }

   TEST_F(FileStreamTest, CopyFromAFileAtItsEndCopiesNothing)
   {
      writeFile("in.bin", pattern(3000));
      FileStream source;
      ASSERT_TRUE(openFile(source, "in.bin", File::Read));
      FileStream target;
      ASSERT_TRUE(openFile(target, "out.bin", File::Write));
      EXPECT_TRUE(target.copyFrom(&source));
      // The first copy left the source at its end. The second must succeed without adding
      // anything, so the file has 3000 bytes and not 6000.
      EXPECT_TRUE(target.copyFrom(&source));
      // 3000 bytes fit in the buffer, so they have to be written out before the file is compared.
      target.close();
      EXPECT_EQ(readFile("out.bin"), pattern(3000));
   }
}
