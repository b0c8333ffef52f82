// The video texture: its colour tables and conversion, the sound's sample conversion, the files
// it refuses, and playback on its thread under a stepped clock (tests/data/video holds the
// fixtures; their making is told in the closing note).
#include "textureFolder.h"

#include "support/steppedVideoClock.h"

#include "audio/audioSourceLayer.h"
#include "audio/openALTable.h"
#include "dgl/theoraColor.h"
#include "dgl/theoraTexture.h"
#include "host/hostLibrary.h"
#include "platform/threads/semaphore.h"

#include <ogg/ogg.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace
{
   std::string fixture(const char* name)
   {
      std::ifstream stream(std::string(std::getenv("ORBRIX_TEST_DATA")) + "/video/" + name, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
   }

   // Writes big-endian value into bytes [at, at + size) of the first page's packet (the Theora
   // identification header) and seals the page with its new checksum.
   void patchIdentification(std::string& file, U32 at, U32 size, U32 value)
   {
      unsigned char* bytes = reinterpret_cast<unsigned char*>(file.data());
      const U32 headerLength = 27 + bytes[26];
      for (U32 i = 0; i < size; ++i)
      {
         bytes[headerLength + at + i] = static_cast<unsigned char>(value >> (8 * (size - 1 - i)));
      }
      U32 bodyLength = 0;
      for (U32 i = 0; i < bytes[26]; ++i)
      {
         bodyLength += bytes[27 + i];
      }
      ogg_page page = {bytes, long(headerLength), bytes + headerLength, long(bodyLength)};
      ogg_page_checksum_set(&page);
   }

   // Offsets in the identification header.
   constexpr U32 FrameWidthAt = 10;
   constexpr U32 FrameHeightAt = 12;
   constexpr U32 PictureWidthAt = 14;
   constexpr U32 PictureHeightAt = 17;
   constexpr U32 PictureXAt = 20;
   // Counted from the bottom of the frame.
   constexpr U32 PictureYAt = 21;
   constexpr U32 FrameRateDenominatorAt = 26;

   // The grey fixture's frame n has luma 16 + 20n: its red is luma[16 + 20n], about 23.3n.
   S32 greyFrameIndex(const TextureRecord* record)
   {
      ColorI color;
      record->bitmap->getColor(0, 0, color);
      return S32(std::lround(color.red / 23.28));
   }

   // The OpenAL source the audio layer gave the video's sound, or 0.
   U32 videoSoundSource()
   {
      for (const SourceSlot& slot : gAudioLayer.slots)
      {
         if ((slot.handle & AudioStreamingBit) != 0)
         {
            return slot.source;
         }
      }
      return 0;
   }

   // The pixel the tables give for one sample of each plane.
   std::array<U8, 3> tablePixel(U8 luma, U8 u, U8 v)
   {
      const TheoraColor::Tables& t = TheoraColor::tables();
      return {t.clamped(t.luma[luma] + t.redV[v]), t.clamped(t.luma[luma] - (t.greenU[u] + t.greenV[v])),
              t.clamped(t.luma[luma] + t.blueU[u])};
   }

   // Compares every pixel of a converted picture with the tables' result for the samples at its
   // frame position; describes the first that differs.
   U32 pixelsUnlikeTheTables(const TheoraColor::Planes& planes, U32 offsetX, U32 offsetY, const GBitmap& picture,
                             std::string& first)
   {
      U32 wrong = 0;
      for (U32 row = 0; row < picture.getHeight(); ++row)
      {
         const U32 frameY = offsetY + row;
         const U8* out = picture.getAddress(0, row);
         for (U32 x = 0; x < picture.getWidth(); ++x, out += 3)
         {
            const U32 frameX = offsetX + x;
            const U8 luma = planes.y[std::ptrdiff_t(frameY) * planes.yStride + frameX];
            const std::ptrdiff_t chroma = std::ptrdiff_t(frameY / 2) * planes.uvStride + frameX / 2;
            const std::array<U8, 3> expected = tablePixel(luma, planes.u[chroma], planes.v[chroma]);
            if (out[0] != expected[0] || out[1] != expected[1] || out[2] != expected[2])
            {
               if (wrong++ == 0)
               {
                  first = "pixel (" + std::to_string(x) + "," + std::to_string(row) + ") from Y " + std::to_string(luma) +
                          " U " + std::to_string(planes.u[chroma]) + " V " + std::to_string(planes.v[chroma]) +
                          " is " + std::to_string(out[0]) + " " + std::to_string(out[1]) + " " +
                          std::to_string(out[2]) + ", the tables give " + std::to_string(expected[0]) + " " +
                          std::to_string(expected[1]) + " " + std::to_string(expected[2]);
               }
            }
         }
      }
      return wrong;
   }

   class TheoraVideo : public TextureFolder
   {
   protected:
      void SetUp() override
      {
         TextureFolder::SetUp();
         for (const char* name : {"grey64x48.ogv", "white64x48.ogv", "slow.ogv", "odd63x47.ogv", "yuv444.ogv",
                                  "stereo.ogv", "surround.ogv", "audioOnly.ogg"})
         {
            write(name, fixture(name));
         }
      }

      void TearDown() override
      {
         stopAudioDriver();
         TextureFolder::TearDown();
      }

      void load(const char* name, const std::string& bytes)
      {
         write(name, bytes);
         mount();
      }
   };
}

TEST(TheoraColour, TheTablesHoldTheirEndPointsAndTheClampCoversEveryIndex)
{
   const TheoraColor::Tables& t = TheoraColor::tables();
   EXPECT_EQ(t.luma[16], 0);
   EXPECT_EQ(t.luma[235], 254);
   EXPECT_EQ(t.luma[0], -19);
   EXPECT_EQ(t.redV[0], -204);
   EXPECT_EQ(t.blueU[255], 256);
   EXPECT_EQ(t.greenU[0], -50);
   EXPECT_EQ(t.greenV[255], 103);
   const std::vector<std::pair<S32, U8>> clamps = {{-384, 0}, {0, 0}, {1, 1}, {128, 128}, {255, 255}, {256, 255},
                                                  {639, 255}};
   for (const auto& [index, value] : clamps)
   {
      EXPECT_EQ(t.clamped(index), value) << index;
   }
}

TEST(TheoraColour, WhiteLumaWithNeutralChromaIsNearWhite)
{
   const std::vector<U8> y(4, 235);
   const std::vector<U8> u(1, 128);
   const std::vector<U8> v(1, 128);
   GBitmap picture(2, 2, GBitmap::RGB);
   ASSERT_TRUE(TheoraColor::convert({y.data(), u.data(), v.data(), 2, 1, 2, 2, 1, 1}, 0, 0, picture));
   ColorI color;
   picture.getColor(1, 1, color);
   EXPECT_EQ(color, ColorI(254, 254, 254, 255));
}

// The planes are exactly as large as the frame: reading past one is an AddressSanitizer error.
TEST(TheoraColour, AnOddPictureAtAnOddOffsetSharesChromaByFramePositionAndStaysInsideItsPlanes)
{
   const U32 frameWidth = 64;
   const U32 frameHeight = 48;
   std::vector<U8> y(frameWidth * frameHeight, 16);
   std::vector<U8> u(32 * 24, 128);
   std::vector<U8> v(32 * 24);
   for (U32 i = 0; i < v.size(); ++i)
   {
      v[i] = U8(128 + (i % 32) + 40 * (i / 32 % 2));
   }
   GBitmap picture(63, 47, GBitmap::RGB);
   ASSERT_TRUE(
      TheoraColor::convert({y.data(), u.data(), v.data(), S32(frameWidth), 32, frameWidth, frameHeight, 32, 24}, 1,
                           1, picture));
   const TheoraColor::Tables& t = TheoraColor::tables();
   auto redAt = [&](U32 x, U32 row) {
      ColorI color;
      picture.getColor(x, row, color);
      return S32(color.red);
   };
   auto redOf = [&](U32 chromaX, U32 chromaY) { return S32(t.clamped(t.redV[v[chromaY * 32 + chromaX]])); };
   // Picture column 0 is frame column 1 (chroma 0); columns 1 and 2 share chroma 1.
   EXPECT_EQ(redAt(0, 0), redOf(0, 0));
   EXPECT_EQ(redAt(1, 0), redOf(1, 0));
   EXPECT_EQ(redAt(2, 0), redOf(1, 0));
   // Picture row 1 is frame row 2: chroma row 1.
   EXPECT_EQ(redAt(1, 1), redOf(1, 1));
   EXPECT_EQ(redAt(62, 46), redOf(31, 23));

   // A picture the planes cannot hold is refused whole.
   GBitmap tooWide(64, 47, GBitmap::RGB);
   std::memset(tooWide.getWritableBits(), 7, tooWide.getByteSize());
   EXPECT_FALSE(
      TheoraColor::convert({y.data(), u.data(), v.data(), S32(frameWidth), 32, frameWidth, frameHeight, 32, 24}, 1,
                           1, tooWide));
   EXPECT_EQ(tooWide.getAddress(0, 0)[0], 7);
}

TEST(TheoraColour, SoundSamplesAreInterleavedRoundedAndClamped)
{
   const float left[] = {0.5f, -1.5f, 1.0f, 0.00002f};
   const float right[] = {-0.25f, 2.0f, -1.0f, -0.00002f};
   const float* channels[] = {left, right};
   S16 out[8] = {};
   TheoraTexture::interleaveSamples(channels, 2, 4, out);
   const S16 expected[] = {16384, -8192, -32768, 32767, 32767, -32768, 1, -1};
   for (U32 i = 0; i < 8; ++i)
   {
      EXPECT_EQ(out[i], expected[i]) << i;
   }
}

// Chroma sample (cx, cy) holds U = cx and V = cy, and over the 64 pictures its four pixels take
// every luma value once; neighbouring pairs differ in luma, so no two lanes of a row see the same.
TEST(TheoraColour, EveryLumaAndChromaCombinationConvertsAsTheTablesSay)
{
   constexpr U32 Size = 512;
   constexpr U32 ChromaSize = Size / 2;
   std::vector<U8> y(Size * Size);
   std::vector<U8> u(ChromaSize * ChromaSize);
   std::vector<U8> v(ChromaSize * ChromaSize);
   for (U32 i = 0; i < u.size(); ++i)
   {
      u[i] = U8(i % ChromaSize);
      v[i] = U8(i / ChromaSize);
   }
   const TheoraColor::Planes planes = {y.data(), u.data(), v.data(), S32(Size), S32(ChromaSize), Size, Size,
                                       ChromaSize, ChromaSize};
   GBitmap picture(Size, Size, GBitmap::RGB);
   U32 wrong = 0;
   std::string first;
   for (U32 pass = 0; pass < 64; ++pass)
   {
      for (U32 row = 0; row < Size; ++row)
      {
         for (U32 x = 0; x < Size; ++x)
         {
            y[row * Size + x] = U8(4 * pass + (x & 1) + 2 * (row & 1) + 37 * (x >> 1) + 11 * (row >> 1));
         }
      }
      ASSERT_TRUE(TheoraColor::convert(planes, 0, 0, picture));
      wrong += pixelsUnlikeTheTables(planes, 0, 0, picture, first);
   }
   EXPECT_EQ(wrong, 0u) << first;
}

// Planes exactly as large as the frame (ASan catches a read past one) and a bitmap exactly as
// large as the picture; every width around the converter's blocks of sixteen, both parities of
// offset, and planes stored bottom row first (negative strides).
TEST(TheoraColour, EveryPictureSizeAndOffsetConvertsAsTheTablesSay)
{
   struct Case
   {
      U32 width;
      U32 height;
      U32 offsetX;
      U32 offsetY;
      bool bottomUp;
   };
   const std::vector<Case> cases = {{1, 1, 0, 0, false},   {1, 1, 1, 1, false},   {2, 3, 1, 0, false},
                                    {15, 3, 1, 0, false},  {16, 2, 0, 1, false},  {17, 5, 1, 1, false},
                                    {18, 4, 1, 0, false},  {31, 3, 0, 0, false},  {32, 2, 0, 0, false},
                                    {33, 7, 1, 0, false},  {47, 9, 1, 1, false},  {63, 47, 1, 1, false},
                                    {64, 48, 0, 0, true},  {62, 46, 2, 2, false}, {97, 5, 3, 3, true}};
   U32 seed = 12345;
   auto next = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return U8(seed >> 16);
   };
   for (const Case& c : cases)
   {
      const U32 frameWidth = c.offsetX + c.width;
      const U32 frameHeight = c.offsetY + c.height;
      const U32 chromaWidth = (frameWidth + 1) / 2;
      const U32 chromaHeight = (frameHeight + 1) / 2;
      std::vector<U8> y(frameWidth * frameHeight);
      std::vector<U8> u(chromaWidth * chromaHeight);
      std::vector<U8> v(chromaWidth * chromaHeight);
      for (std::vector<U8>* plane : {&y, &u, &v})
      {
         for (U8& sample : *plane)
         {
            sample = next();
         }
      }
      TheoraColor::Planes planes = {y.data(), u.data(), v.data(), S32(frameWidth), S32(chromaWidth), frameWidth,
                                    frameHeight, chromaWidth, chromaHeight};
      if (c.bottomUp)
      {
         planes.y += (frameHeight - 1) * frameWidth;
         planes.u += (chromaHeight - 1) * chromaWidth;
         planes.v += (chromaHeight - 1) * chromaWidth;
         planes.yStride = -planes.yStride;
         planes.uvStride = -planes.uvStride;
      }
      GBitmap picture(c.width, c.height, GBitmap::RGB);
      ASSERT_TRUE(TheoraColor::convert(planes, c.offsetX, c.offsetY, picture)) << c.width << "x" << c.height;
      std::string first;
      EXPECT_EQ(pixelsUnlikeTheTables(planes, c.offsetX, c.offsetY, picture, first), 0u)
         << c.width << "x" << c.height << " at (" << c.offsetX << "," << c.offsetY << "): " << first;
   }
}

TEST_F(TheoraVideo, FilesThatCannotBePlayedAreRefusedWithAnErrorAndLeaveNoVideo)
{
   std::string zeroRate = fixture("grey64x48.ogv");
   patchIdentification(zeroRate, FrameRateDenominatorAt, 4, 0);
   std::string outside = fixture("grey64x48.ogv");
   patchIdentification(outside, PictureXAt, 1, 8);
   // 1024 x 1024 macroblocks: no bitmap may be that large, so no decoder is made for it.
   std::string huge = fixture("grey64x48.ogv");
   patchIdentification(huge, FrameWidthAt, 2, 1024);
   patchIdentification(huge, FrameHeightAt, 2, 1024);
   std::string noise(TheoraTexture::HeaderSearchLimit + 8192, 'x');

   struct Case
   {
      const char* name;
      std::string bytes;
      std::vector<std::string> errors;
   };
   const std::vector<Case> cases = {
      {"empty.ogv", "", {"TheoraTexture::parseHeaders - No theora stream headers found."}},
      {"audioOnly.ogg", fixture("audioOnly.ogg"), {"TheoraTexture::parseHeaders - No theora stream headers found."}},
      {"truncated.ogv", fixture("grey64x48.ogv").substr(0, 200),
       {"TheoraTexture::parseHeaders - End of file while searching for codec headers."}},
      {"yuv444.ogv", fixture("yuv444.ogv"), {"TheoraTexture::parseHeaders - Only 4:2:0 pictures are supported."}},
      {"zeroRate.ogv", zeroRate, {"TheoraTexture::parseHeaders - No theora stream headers found."}},
      {"outside.ogv", outside, {"TheoraTexture::parseHeaders - No theora stream headers found."}},
      {"huge.ogv", huge, {"TheoraTexture::parseHeaders - Frame size 16384x16384 is not supported."}},
      {"noise.ogv", noise, {"TheoraTexture::parseHeaders - No theora stream headers found."}},
   };
   for (const Case& c : cases)
   {
      load(c.name, c.bytes);
      mCapture.clear();
      TheoraTexture texture;
      EXPECT_FALSE(texture.setFile(full(c.name).c_str())) << c.name;
      std::vector<std::string> expected = {"TheoraTexture - Loading file '" + full(c.name) + "'"};
      expected.insert(expected.end(), c.errors.begin(), c.errors.end());
      expected.push_back("TheoraTexture::setFile - Failed to parse Ogg headers");
      EXPECT_EQ(mCapture.texts(), expected) << c.name;
      EXPECT_FALSE(texture.hasVideo());
      EXPECT_FALSE(texture.isPlaying());
      EXPECT_EQ(texture.getFrontTexture(), nullptr);
   }

   mCapture.clear();
   TheoraTexture texture;
   EXPECT_FALSE(texture.setFile("x.ogv"));
   EXPECT_EQ(mCapture.texts(), std::vector<std::string>{"TheoraTexture::setFile - Theora file 'x.ogv' not found."});
}

// The decoder's three libraries are loaded with the first video; this program links the Ogg and
// Vorbis ones itself, so only the Theora library tells whether an earlier test loaded them.
TEST_F(TheoraVideo, AVideoLibraryThatDoesNotLoadRefusesTheFileAndTheNextOpenLoadsThemAll)
{
   if (HostLibrary::isInProcess("theora"))
   {
      GTEST_SKIP() << "an earlier test in this process loaded the decoder";
   }
   mount();
   for (const char* library : {"theora", "ogg", "vorbis"})
   {
      HostLibrary::setFakeLibrary(library, [](const char*) -> void* { return nullptr; });
      mCapture.clear();
      TheoraTexture texture;
      EXPECT_FALSE(texture.setFile(full("grey64x48.ogv").c_str())) << library;
      EXPECT_EQ(
         mCapture.texts(),
         std::vector<std::string>{"TheoraTexture::setFile - The Theora decoder library could not be loaded."})
         << library;
      EXPECT_FALSE(texture.hasVideo());
      HostLibrary::setFakeLibrary(library, nullptr);
   }
   SteppedVideoClock clock(true);
   TheoraTexture texture;
   EXPECT_TRUE(texture.setFile(full("grey64x48.ogv").c_str()));
   texture.stop();
}

TEST_F(TheoraVideo, AFileReportsItsStreamAndShowsEveryPictureInTurnOnTheTickClock)
{
   mount();
   SteppedVideoClock clock(true);
   TheoraTexture texture;
   ASSERT_TRUE(texture.setFile(full("grey64x48.ogv").c_str()));
   ASSERT_EQ(mCapture.texts().size(), 3u);
   EXPECT_EQ(mCapture.texts()[0], "TheoraTexture - Loading file '" + full("grey64x48.ogv") + "'");
   EXPECT_TRUE(mCapture.texts()[1].starts_with("   Ogg logical stream "));
   EXPECT_TRUE(mCapture.texts()[1].ends_with(" is Theora 64x48 10.00 fps video"));
   EXPECT_EQ(mCapture.texts()[2], "      - Frame content is 64x48 with offset (0,0).");
   EXPECT_TRUE(texture.isPlaying());

   // The first picture is black until a frame has been shown.
   EXPECT_EQ(greyFrameIndex(texture.getFrontTexture()), 0);
   std::vector<S32> shown;
   for (S32 frame = 0; frame < 10; ++frame)
   {
      // Each picture is shown at the end of its frame time: the first after two frame periods.
      EXPECT_NEAR(clock.nextWait(), frame == 0 ? 200 : 100, 2) << frame;
      if (frame > 0)
      {
         texture.refresh();
         shown.push_back(greyFrameIndex(texture.getFrontTexture()));
      }
      clock.resume();
   }
   EXPECT_EQ(shown, (std::vector<S32>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
   texture.stop();
   EXPECT_NEAR(texture.getCurrentTime(), 1.1, 0.02);
   EXPECT_FALSE(texture.isPlaying());
   EXPECT_TRUE(texture.hasVideo());
   EXPECT_EQ(greyFrameIndex(texture.getFrontTexture()), 9);
}

TEST_F(TheoraVideo, PicturesWhoseTimeHasPassedAreDroppedAndTheNextIsDecodedAtOnce)
{
   mount();
   SteppedVideoClock clock(true);
   TheoraTexture texture;
   ASSERT_TRUE(texture.setFile(full("grey64x48.ogv").c_str()));
   clock.nextWait();
   clock.resume();
   clock.nextWait();
   // Frame 1 is converted; the clock then jumps a quarter of a second beyond its wait.
   clock.resume(250);
   clock.nextWait();
   texture.refresh();
   EXPECT_EQ(greyFrameIndex(texture.getFrontTexture()), 1);
   clock.resume();
   clock.nextWait();
   texture.refresh();
   // Frames 2 and 3 were late: frame 4 came next.
   EXPECT_EQ(greyFrameIndex(texture.getFrontTexture()), 4);
   clock.runFree();
}

TEST_F(TheoraVideo, StopEndsALongFrameWaitAtOnce)
{
   mount();
   SteppedVideoClock clock(false);
   SteppedVideoClock::useRealWaits();
   TheoraTexture texture;
   ASSERT_TRUE(texture.setFile(full("slow.ogv").c_str()));
   // The first picture is shown after twenty seconds: stopping must not wait them out.
   EXPECT_GT(clock.nextWait(), 10000);
   texture.stop();
   EXPECT_FALSE(texture.isPlaying());
}

TEST_F(TheoraVideo, DestroyingAPlayingTextureStopsItsThreadFirst)
{
   mount();
   SteppedVideoClock clock(true);
   {
      TheoraTexture texture;
      ASSERT_TRUE(texture.setFile(full("grey64x48.ogv").c_str()));
      clock.nextWait();
   }
   TheoraTexture again;
   ASSERT_TRUE(again.setFile(full("grey64x48.ogv").c_str()));
   clock.nextWait();
   // A new file while playing stops and releases the previous one first.
   ASSERT_TRUE(again.setFile(full("white64x48.ogv").c_str()));
   clock.nextWait();
   clock.resume();
   clock.nextWait();
   again.refresh();
   ColorI color;
   again.getFrontTexture()->bitmap->getColor(10, 10, color);
   EXPECT_EQ(color, ColorI(254, 254, 254, 255));
   clock.runFree();
}

TEST_F(TheoraVideo, ADeviceChangeStopsThePlayThreadAndPlayGoesOnFromWhereItWas)
{
   mount();
   SteppedVideoClock clock(true);
   TheoraTexture texture;
   ASSERT_TRUE(texture.setFile(full("grey64x48.ogv").c_str()));
   clock.nextWait();
   clock.resume();
   clock.nextWait();

   TextureManager::kill();
   EXPECT_FALSE(texture.isPlaying());
   EXPECT_EQ(texture.getFrontTexture()->texGLName, 0u);
   TextureManager::resurrect();
   EXPECT_TRUE(texture.isPlaying());
   EXPECT_NE(texture.getFrontTexture()->texGLName, 0u);
   // Frame 1 was shown when the thread stopped; the clock went on from 0.2 s, so frame 2 is next.
   EXPECT_EQ(greyFrameIndex(texture.getFrontTexture()), 1);
   EXPECT_GT(clock.nextWait(), 0);
   clock.resume();
   clock.nextWait();
   texture.refresh();
   EXPECT_EQ(greyFrameIndex(texture.getFrontTexture()), 2);
   clock.runFree();
}

TEST_F(TheoraVideo, SoundReachesOpenALAndItsPositionIsTheClock)
{
   mount();
   ASSERT_TRUE(startAudioDriver());
   mCapture.clear();
   SteppedVideoClock clock(true);
   TheoraTexture texture;
   ASSERT_TRUE(texture.setFile(full("stereo.ogv").c_str()));
   EXPECT_TRUE(mCapture.texts()[3].ends_with(" is Vorbis 2 channel 22050 Hz audio.")) << mCapture.texts()[3];
   const U32 source = videoSoundSource();
   ASSERT_NE(source, 0u);
   // Filled before the thread starts, and playing.
   ALint queued = 0;
   gOpenAL.alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
   EXPECT_GT(queued, 0);
   ALint state = 0;
   gOpenAL.alGetSourcei(source, AL_SOURCE_STATE, &state);
   ASSERT_EQ(state, AL_PLAYING);

   // The clock is the sound's position, read between two readings of OpenAL's own.
   ALfloat before = 0.0f;
   ALfloat after = 0.0f;
   gOpenAL.alGetSourcef(source, AL_SEC_OFFSET, &before);
   const F32 now = texture.getCurrentTime();
   gOpenAL.alGetSourcef(source, AL_SEC_OFFSET, &after);
   EXPECT_GE(now, before);
   EXPECT_LE(now, after);

   // The layer stopping every sound while the video plays leaves the video on its own clock.
   alxStopAll();
   EXPECT_EQ(videoSoundSource(), 0u);
   EXPECT_NEAR(texture.getCurrentTime(), 0.0, 0.001);
   clock.runFree();
}

TEST_F(TheoraVideo, SoundThatCannotBePlayedLeavesTheVideoSilent)
{
   mount();
   SteppedVideoClock clock(false);
   {
      TheoraTexture texture;
      ASSERT_TRUE(texture.setFile(full("stereo.ogv").c_str()));
      EXPECT_EQ(mCapture.texts().back(), "Could not alxCreateSource for oggMixedStream.\n");
   }

   ASSERT_TRUE(startAudioDriver());
   mCapture.clear();
   TheoraTexture texture;
   ASSERT_TRUE(texture.setFile(full("surround.ogv").c_str()));
   EXPECT_TRUE(mCapture.texts()[3].ends_with(" is Vorbis 6 channel 22050 Hz audio."));
   EXPECT_EQ(mCapture.texts()[4],
             "TheoraTexture::setFile - 6 channel audio is not supported; the video plays without sound.");
   texture.stop();
   EXPECT_EQ(videoSoundSource(), 0u);
}

TEST_F(TheoraVideo, AnOddPictureSizeConvertsWithinItsBitmap)
{
   std::string odd = fixture("odd63x47.ogv");
   patchIdentification(odd, PictureWidthAt, 3, 63);
   patchIdentification(odd, PictureHeightAt, 3, 47);
   patchIdentification(odd, PictureYAt, 1, 0);
   load("odd.ogv", odd);
   SteppedVideoClock clock(true);
   TheoraTexture texture;
   ASSERT_TRUE(texture.setFile(full("odd.ogv").c_str()));
   EXPECT_EQ(mCapture.texts()[2], "      - Frame content is 63x47 with offset (0,1).");
   // The file holds one picture: it is shown once its time has passed, and the video ends.
   clock.nextWait();
   clock.resume();
   texture.stop();
   texture.refresh();
   const TextureRecord* front = texture.getFrontTexture();
   EXPECT_EQ(front->bitmapWidth, 63u);
   EXPECT_EQ(front->bitmapHeight, 47u);
   ColorI color;
   front->bitmap->getColor(30, 20, color);
   EXPECT_GT(color.red, 200);
   EXPECT_LT(color.green, 60);
}
