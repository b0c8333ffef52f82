/*
 * Checks how readLine splits a stream into strings that fit the caller's buffer. A table of short
 * texts covers line ends, stray carriage returns and full buffers on a memory stream, and a long
 * file covers lines that cross the blocks of a FileStream. Both go through readAllLines, which
 * collects lines until the stream reports its end. A separate test covers streams that can't be
 * repositioned, where a line that exactly fills the buffer gives a different result.
 */
#include "support/memoryStream.h"

#include "core/fileStream.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace
{
   // Every line readLine gives until the stream reports its end, the last (empty) one included.
   std::vector<std::string> readAllLines(Stream& stream, U32 bufferSize)
   {
      std::vector<std::string> lines;
      // Filled with 'z' and holding no terminator, so a line that readLine failed to terminate
      // would show up as wrong text.
      std::vector<char> buffer(bufferSize, 'z');
      // The bound ends the loop even if the stream never reports its end, so the test fails
      // instead of hanging.
      for (int guard = 0; guard < 100000; ++guard)
      {
         stream.readLine(buffer.data(), bufferSize);
         lines.emplace_back(buffer.data());
         // Checked after the line is stored, because the last line arrives together with the end
         // status.
         if (stream.getStatus() == Stream::EOS)
         {
            break;
         }
      }
      return lines;
   }

   struct LineCase
   {
      const char* name;
      std::string text;
      U32 bufferSize;
      std::vector<std::string> lines;
   };

   // A buffer of n bytes holds n - 1 characters and the terminator. With 4 bytes, "abcdef" comes
   // back as "abc" and "def", and the line end after "def" adds no empty string.
   const LineCase sLineCases[] = {
      {"CrLfAndLastLineWithoutEnd", "a\r\nb", 256, {"a", "b"}},
      {"TrailingLineEnd", "a\r\nb\r\n", 256, {"a", "b", ""}},
      {"CrInsideALineVanishes", "x\ry\n", 256, {"xy", ""}},
      {"CrBeforeTheFirstCharacter", "\r\rab\n", 256, {"ab", ""}},
      {"BareLineFeeds", "\n\nc", 256, {"", "", "c"}},
      {"EmptyStream", "", 256, {""}},
      {"FullBufferKeepsEveryCharacter", "abcdef\nxy", 4, {"abc", "def", "xy"}},
      {"LineFillingTheBufferExactly", "abc\nxyz\n", 4, {"abc", "xyz", ""}},
      {"LineFillingTheBufferBeforeCrLf", "abc\r\nxyz", 4, {"abc", "xyz"}},
      {"CrAfterAFullBufferVanishes", "abc\rd\n", 4, {"abc", "d", ""}},
      {"LineOfTwiceTheBuffer", "abcdef\n", 4, {"abc", "def", ""}},
      {"TwoCharacterBuffer", "ab\nc", 2, {"a", "b", "c"}},
   };

   void PrintTo(const LineCase& lineCase, std::ostream* out)
   {
      *out << lineCase.name;
   }

   class ReadLine : public testing::TestWithParam<LineCase>
   {
   };

   TEST_P(ReadLine, OnAMemoryStream)
   {
      MemoryStream stream(GetParam().text);
      EXPECT_EQ(readAllLines(stream, GetParam().bufferSize), GetParam().lines);

      char buffer[4] = "zzz";
      // Reading again at the end must clear the old "zzz" and report the end once more.
      stream.readLine(buffer, sizeof(buffer));
      EXPECT_EQ(std::string(buffer), "");
      EXPECT_EQ(stream.getStatus(), Stream::EOS);
   }

   INSTANTIATE_TEST_SUITE_P(Cases, ReadLine, testing::ValuesIn(sLineCases),
                            [](const testing::TestParamInfo<LineCase>& info)
                            { return std::string(info.param.name); });

   TEST(ReadLineWithoutPositioning, ContinuesAfterAFullBufferWithoutReadingAhead)
   {
      MemoryStream cut("abcdefg\nxy", Stream::StreamRead);
      EXPECT_EQ(readAllLines(cut, 4), (std::vector<std::string>{"abc", "def", "g", "xy"}));

      // The stream cannot give a character back, so a line that fills the buffer exactly is
      // followed by the empty rest of it.
      MemoryStream exact("abc\nxyz", Stream::StreamRead);
      // "abc" fills the buffer before its line end is seen. The next call meets only that line end
      // and returns an empty string.
      EXPECT_EQ(readAllLines(exact, 4), (std::vector<std::string>{"abc", "", "xyz", ""}));
   }

   class ReadLineFromFile : public ScratchFolder
   {
   };

   // Lines of every length around the piece size, across several 8 KiB blocks: each comes back
   // in pieces of bufferSize - 1 characters, with nothing lost and no empty piece after a line
   // that fills its last piece exactly.
   TEST_F(ReadLineFromFile, LongLinesComeBackInPiecesAcrossBlockEdges)
   {
      const U32 bufferSize = 64;
      const U32 pieceSize = bufferSize - 1;
      std::vector<std::string> lines;
      std::vector<std::string> expected;
      // Lengths on both sides of one piece (62, 63, 64) and of two (126, 127), along with the
      // shortest lines.
      const U32 edgeLengths[] = {0, 1, 62, 63, 64, 126, 127};
      for (U32 round = 0, length = 0; round < 600; ++round)
      {
         length = round < std::size(edgeLengths) ? edgeLengths[round] : (length * 7 + 13) % 200;
         std::string line;
         for (U32 i = 0; i < length; ++i)
         {
            // The starting letter moves on with each line, so a lost or misplaced character
            // changes the text.
            line.push_back(static_cast<char>('a' + (round + i) % 26));
         }
         lines.push_back(line);
         // The loop below adds nothing for an empty line, which still comes back as one empty
         // string.
         if (line.empty())
         {
            expected.push_back("");
         }
         // A line of 127 characters gives pieces of 63, 63 and 1, while one of 126 gives just two
         // of 63.
         for (U32 at = 0; at < line.size(); at += pieceSize)
         {
            expected.push_back(line.substr(at, pieceSize));
         }
      }
      // The file ends with a line end, so one last empty line comes with the end status.
      expected.push_back("");

      FileStream writer;
      ASSERT_TRUE(writer.open(path("lines.txt").c_str(), File::Write));
      for (const std::string& line : lines)
      {
         ASSERT_TRUE(writer.writeLine(line.c_str()));
      }
      writer.close();
      // Makes sure the file really spans several blocks; a shorter one would never test their
      // edges.
      ASSERT_GT(readFile("lines.txt").size(), 3u * FileStream::BufferSize);

      FileStream reader;
      ASSERT_TRUE(reader.open(path("lines.txt").c_str(), File::Read));
      EXPECT_EQ(readAllLines(reader, bufferSize), expected);

      // The same bytes from memory must split the same way, whatever the stream's buffering.
      MemoryStream memory(readFile("lines.txt"));
      EXPECT_EQ(readAllLines(memory, bufferSize), expected);
   }
}
