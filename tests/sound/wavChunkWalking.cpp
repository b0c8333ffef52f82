/*
 * Feeds WAV images built in memory to the chunk walk and checks the data size or error it reports.
 * The table test goes through walk(), which drops its source afterwards; the second test keeps its
 * own source to read on where the walk stopped. The last test hands raw bytes straight to the
 * sample converter.
 */
#include "support/wavImages.h"

#include "core/wavChunks.h"

#include <gtest/gtest.h>

namespace
{
   struct WalkCase
   {
      const char* name;
      std::string image;
      WavError error;
      // Compared only when error is None; the 0 in failing rows goes unchecked.
      U32 dataBytes;
   };

   WavError walk(const std::string& image, WavFormat& format)
   {
      WavMemorySource source(image.data(), image.size());
      WavChunkWalker walker(source);
      return findWavData(walker, format);
   }

   // With the default 100 frames the data size is 100 x channels x bits / 8, so 24-bit stereo
   // gives 100 x 2 x 3 = 600 bytes.
   WavTone tone(U16 channels, U16 bits, U32 frames = 100)
   {
      WavTone made;
      made.channels = channels;
      made.bits = bits;
      made.frames = frames;
      return made;
   }
}

TEST(WavChunkWalking, FindsTheSamplesOrSaysWhatIsWrong)
{
   const WavTone mono16 = tone(1, 16);
   const std::string samples = wavSamples(mono16);
   const std::string format = wavFormatChunk(mono16);
   WavTone floats = mono16;
   floats.formatTag = 3;
   const std::string fullImage = toneWav(mono16);

   // Seven data bytes hold three whole 2-byte frames, hence 6. A RIFF size of 40 counts from byte
   // 8 and ends at byte 48, inside the samples, which is refused; 0xFFFFFFFF is accepted as long
   // as the chunks themselves fit the file.
   const WalkCase cases[] = {
      {"16-bit mono", toneWav(mono16), WavError::None, 200},
      {"8-bit stereo", toneWav(tone(2, 8)), WavError::None, 200},
      {"24-bit stereo", toneWav(tone(2, 24)), WavError::None, 600},
      {"32-bit mono", toneWav(tone(1, 32)), WavError::None, 400},
      {"an odd chunk and its pad before the data",
       riffWave(format + wavChunk("LIST", "abc") + wavChunk("data", samples)), WavError::None, 200},
      {"a RIFF size never filled in", "RIFF" + littleEndian(0xFFFFFFFF, 4) + fullImage.substr(8), WavError::None, 200},
      {"a data size past the end of the file", fullImage.substr(0, fullImage.size() - 10), WavError::BadChunk, 0},
      {"a chunk past the RIFF size", "RIFF" + littleEndian(40, 4) + fullImage.substr(8), WavError::BadChunk, 0},
      {"a data chunk of an odd frame", riffWave(format + wavChunk("data", samples.substr(0, 7))), WavError::None, 6},
      {"float samples", toneWav(floats), WavError::NotPcm, 0},
      {"three channels", toneWav(tone(3, 16)), WavError::BadFormat, 0},
      {"12-bit samples", toneWav(tone(1, 12)), WavError::BadFormat, 0},
      {"a format chunk of 8 bytes", riffWave(wavChunk("fmt ", format.substr(8, 8)) + wavChunk("data", samples)),
       WavError::BadFormat, 0},
      {"no data chunk", riffWave(format), WavError::NoData, 0},
      {"data before the format", riffWave(wavChunk("data", samples) + format), WavError::NoData, 0},
      {"an empty data chunk", riffWave(format + wavChunk("data", "")), WavError::NoData, 0},
      {"not a RIFF file", "OggS and more", WavError::NotWav, 0},
      {"a RIFF file of another form", "RIFF" + littleEndian(4, 4) + "AVI ", WavError::NotWav, 0},
      {"a header cut short", "RIFF", WavError::NotWav, 0},
   };
   for (const WalkCase& c : cases)
   {
      WavFormat found;
      EXPECT_EQ(walk(c.image, found), c.error) << c.name;
      if (c.error == WavError::None)
      {
         EXPECT_EQ(found.dataBytes, c.dataBytes) << c.name;
      }
   }
}

TEST(WavChunkWalking, LeavesTheSourceAtTheFirstSample)
{
   // The one-byte LIST chunk needs a pad byte, and the two sample bytes differ, so a source left
   // one byte off is noticed.
   const std::string image = riffWave(wavFormatChunk(tone(1, 16)) + wavChunk("LIST", "x") + wavChunk("data", "\x01\x02"));
   WavMemorySource source(image.data(), image.size());
   WavChunkWalker walker(source);
   WavFormat format;
   ASSERT_EQ(findWavData(walker, format), WavError::None);
   U8 first[2] = {};
   ASSERT_TRUE(source.read(first, 2));
   EXPECT_EQ(first[0], 1);
   EXPECT_EQ(first[1], 2);
}

TEST(WavChunkWalking, WideSamplesKeepTheirTopSixteenBits)
{
   WavFormat format;
   format.channels = 1;
   format.bitsPerSample = 24;
   // Little-endian 0x123456 and 0xFFFFFF: the low byte is dropped without rounding, so the second
   // stays 0xFFFF.
   const U8 wide24[] = {0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF};
   U8 out[6] = {};
   ASSERT_EQ(convertWavSamples(format, wide24, sizeof(wide24), out), 4U);
   EXPECT_EQ(readLittleEndianU16(out), 0x1234);
   EXPECT_EQ(readLittleEndianU16(out + 2), 0xFFFF);

   format.bitsPerSample = 32;
   U8 wide32[] = {0x00, 0x00, 0x00, 0x80, 0x78, 0x56, 0x34, 0x12};
   // Converts in place: the 4 result bytes fit within the first 4-byte sample, so front-to-back
   // work overwrites no unread sample.
   ASSERT_EQ(convertWavSamples(format, wide32, sizeof(wide32), wide32), 4U);
   EXPECT_EQ(readLittleEndianU16(wide32), 0x8000);
   EXPECT_EQ(readLittleEndianU16(wide32 + 2), 0x1234);
}
