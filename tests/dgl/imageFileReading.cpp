/*
 * Checks the PNG, JPEG, GIF, BMP, BM8 and DBM readers, and the PNG and JPEG writers, on files held
 * in memory. A test gets its bytes from a writer, the imageFiles helpers or the two builders
 * below, passes them through load() to a resource create function, and compares format, size and
 * texels with what went in. Refused files must give null, and printedError() looks for the message
 * in the captured console lines. The scratch allocator is shared by all loads of a test and must
 * exist before the first.
 */
#include "support/consoleCapture.h"
#include "support/imageFiles.h"
#include "support/memoryStream.h"

#include "core/scratchAllocator.h"
#include "dgl/bitmapResources.h"
#include "dgl/gBitmap.h"
#include "dgl/gPalette.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
   class ImageFiles : public testing::Test
   {
   protected:
      void SetUp() override
      {
         ScratchAllocator::create();
         mCapture.clear();
      }

      void TearDown() override
      {
         // Has to run before destroy(), while there is still a mark to read. It covers the refused
         // files too: a reader that gives up halfway must release its scratch memory as well.
         EXPECT_EQ(ScratchAllocator::getWaterMark(), 0u) << "every reader gives its scratch memory back";
         ScratchAllocator::destroy();
      }

      // The bitmap the resource type builds from the bytes, or null.
      static std::unique_ptr<GBitmap> load(ResourceInstance* (*create)(Stream&), const std::string& bytes)
      {
         MemoryStream stream(bytes);
         // Takes ownership of what the create function returns. The cast is unchecked, so only
         // functions that make a GBitmap may be passed; null stays null. The stream ends with this
         // call, so the bitmap cannot go on reading from it.
         return std::unique_ptr<GBitmap>(static_cast<GBitmap*>(create(stream)));
      }

      static std::string bytesOf(const GBitmap& bitmap)
      {
         const U8* bits = bitmap.getBits(0);
         // Copies level 0 only and takes the rows as lying next to each other without padding: a 7
         // by 5 RGB bitmap gives 7 * 5 * 3 = 105 bytes.
         return std::string(reinterpret_cast<const char*>(bits),
                            bitmap.getWidth() * bitmap.getHeight() * bitmap.getBytesPerTexel());
      }

      static std::string pattern(size_t size)
      {
         std::string bytes(size, '\0');
         for (size_t i = 0; i < size; ++i)
         {
            // 37 is odd, so 256 bytes in a row are all different (11, 48, 85, ...) and a texel
            // that is moved or swapped shows. A shorter pattern is the start of a longer one,
            // which the DBM test relies on.
            bytes[i] = static_cast<char>((i * 37 + 11) & 0xFF);
         }
         return bytes;
      }

      bool printedError(const std::string& start) const
      {
         for (const std::string& line : mCapture.texts())
         {
            // Searching backwards from position 0 can only match at the start of the line, so the
            // rest of the message, such as a library's own text, is left open.
            if (line.rfind(start, 0) == 0)
            {
               return true;
            }
         }
         return false;
      }

      // Cleared between cases that expect the same message; otherwise an earlier case's line would
      // satisfy a later one.
      ConsoleCapture mCapture;
   };

   TEST_F(ImageFiles, PngRoundTripsRgbRgbaAndAlphaByteForByte)
   {
      for (GBitmap::BitmapFormat format : {GBitmap::RGB, GBitmap::RGBA, GBitmap::Alpha})
      {
         // The width is odd on purpose: an RGB row takes 21 bytes, so padding to a multiple of
         // four on either side would shift the texels.
         GBitmap original(7, 5, format);
         const std::string texels = pattern(7 * 5 * original.getBytesPerTexel());
         std::memcpy(original.getWritableBits(0), texels.data(), texels.size());
         MemoryStream file;
         ASSERT_TRUE(original.writePNG(file));
         std::unique_ptr<GBitmap> read = load(createPngBitmapResource, file.bytes());
         ASSERT_NE(read, nullptr) << format;
         EXPECT_EQ(read->getFormat(), format);
         EXPECT_EQ(read->getWidth(), 7u);
         EXPECT_EQ(read->getHeight(), 5u);
         EXPECT_EQ(bytesOf(*read), texels);
      }
      MemoryStream ignored;
      // Neither a palettized bitmap nor one 4096 texels high can be written. Both must be refused
      // before the first byte, since the stream is checked to be still empty.
      EXPECT_FALSE(GBitmap(2, 2, GBitmap::Palettized).writePNG(ignored));
      EXPECT_FALSE(GBitmap(1, 4096, GBitmap::RGB).writePNG(ignored));
      EXPECT_EQ(ignored.getStreamSize(), 0u);
   }

   TEST_F(ImageFiles, PngColourTypesChooseTheBitmapFormat)
   {
      // The length is given because the bytes contain zeros; a plain literal would end at the
      // first one.
      const std::string palette("\xFF\0\0\0\xFF\0", 6);
      struct Case
      {
         const char* name;
         std::string file;
         GBitmap::BitmapFormat format;
         std::string texels;
      };
      // The third argument is PNG's colour type: 0 grey, 3 palette, 4 grey with alpha. Plain grey
      // becomes a one-byte Alpha bitmap; any transparency makes it RGBA with the grey in all three
      // channels. For grey the transparency names one 16-bit value, 0x0020, so the second texel
      // gets alpha 0. For a palette it lists alphas by entry: entry 0 gets 0x80, and entry 1,
      // which is not listed, stays at 0xFF.
      const Case cases[] = {
         {"grey", imageFiles::png(2, 1, 0, "\x10\x20"), GBitmap::Alpha, "\x10\x20"},
         {"grey with transparency", imageFiles::png(2, 1, 0, "\x10\x20", "", std::string("\0\x20", 2)),
          GBitmap::RGBA, std::string("\x10\x10\x10\xFF\x20\x20\x20\0", 8)},
         {"palette", imageFiles::png(2, 1, 3, std::string("\0\1", 2), palette), GBitmap::RGB,
          std::string("\xFF\0\0\0\xFF\0", 6)},
         {"palette with transparency", imageFiles::png(2, 1, 3, std::string("\0\1", 2), palette, "\x80"),
          GBitmap::RGBA, std::string("\xFF\0\0\x80\0\xFF\0\xFF", 8)},
         {"grey with alpha", imageFiles::png(1, 1, 4, "\x30\x40"), GBitmap::RGBA, "\x30\x30\x30\x40"},
      };
      for (const Case& c : cases)
      {
         std::unique_ptr<GBitmap> read = load(createPngBitmapResource, c.file);
         ASSERT_NE(read, nullptr) << c.name;
         EXPECT_EQ(read->getFormat(), c.format) << c.name;
         EXPECT_EQ(bytesOf(*read), c.texels) << c.name;
      }
   }

   // The bitmap is not filled before reading: every texel must come from the file, whichever
   // pass of an interlaced image carries it.
   TEST_F(ImageFiles, EveryTexelOfAPngComesFromTheFileInterlacedOrNot)
   {
      for (const bool interlaced : {false, true})
      {
         // Interlacing works in 8 by 8 blocks, so 9 by 10 runs over into the next block both ways.
         // The thin sizes leave passes empty: a 1 by 3 image has texels only in passes 1, 5 and 7,
         // a 13 by 1 image only in 1, 2, 4 and 6.
         for (const auto& [width, height] : {std::pair{9u, 10u}, std::pair{1u, 3u}, std::pair{13u, 1u}})
         {
            const std::string texels = pattern(size_t(width) * height * 4);
            std::unique_ptr<GBitmap> read =
               load(createPngBitmapResource, imageFiles::png(width, height, 6, texels, "", "", interlaced));
            ASSERT_NE(read, nullptr) << width << "x" << height << (interlaced ? " interlaced" : "");
            EXPECT_EQ(bytesOf(*read), texels) << width << "x" << height << (interlaced ? " interlaced" : "");
         }
      }
   }

   TEST_F(ImageFiles, DamagedOrOversizedPngsFailWithAConsoleError)
   {
      const std::string good = imageFiles::png(4, 4, 2, pattern(48));
      // The closing chunk takes 12 bytes, so cutting 20 also damages the chunk before it.
      EXPECT_EQ(load(createPngBitmapResource, good.substr(0, good.size() - 20)), nullptr);
      EXPECT_TRUE(printedError("Error reading PNG file:\n "));

      mCapture.clear();
      std::string corrupt = good;
      // The signature takes 8 bytes, the header chunk's length and type 8 more, and the width 4,
      // so byte 20 is the top byte of the height. The change also breaks the chunk's checksum.
      corrupt[20] ^= 0x55;
      EXPECT_EQ(load(createPngBitmapResource, corrupt), nullptr);
      EXPECT_TRUE(printedError("Error reading PNG file:\n "));

      EXPECT_EQ(load(createPngBitmapResource, "GIF89a not a png"), nullptr);

      mCapture.clear();
      // 2048 rows are the most the reader takes: 2049 fail here, and the same image one row
      // shorter loads below.
      EXPECT_EQ(load(createPngBitmapResource, imageFiles::png(1, 2049, 0, std::string(2049, 'x'))), nullptr);
      EXPECT_TRUE(printedError("Error, cannot load pngs taller than 2048 pixels!"));
      EXPECT_NE(load(createPngBitmapResource, imageFiles::png(1, 2048, 0, std::string(2048, 'x'))), nullptr);
   }

   TEST_F(ImageFiles, JpegReadsRgbAndGreyAndRefusesOtherColourSpaces)
   {
      GBitmap rgb(16, 8, GBitmap::RGB);
      std::memset(rgb.getWritableBits(0), 0x80, 16 * 8 * 3);
      MemoryStream file;
      ASSERT_TRUE(rgb.writeJPEG(file));
      std::unique_ptr<GBitmap> read = load(createJpgBitmapResource, file.bytes());
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->getFormat(), GBitmap::RGB);
      EXPECT_EQ(read->getWidth(), 16u);
      EXPECT_EQ(read->getHeight(), 8u);
      // JPEG loses detail, so the value may differ by up to 2, even in a picture of one even
      // colour.
      EXPECT_NEAR(read->getAddress(5, 5)[1], 0x80, 2);

      // One grey component becomes an Alpha bitmap, as with PNG. Four components, as in the CMYK
      // file below, have no format to go to and are refused.
      read = load(createJpgBitmapResource, imageFiles::jpeg(8, 8, 1, JCS_GRAYSCALE, std::string(64, '\x40')));
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->getFormat(), GBitmap::Alpha);

      mCapture.clear();
      EXPECT_EQ(load(createJpgBitmapResource, imageFiles::jpeg(8, 8, 4, JCS_CMYK, std::string(256, '\x40'))), nullptr);
      EXPECT_TRUE(printedError("GBitmap::readJPEG - "));
   }

   TEST_F(ImageFiles, DamagedJpegsFailWithLibjpegsMessage)
   {
      const std::string good = imageFiles::jpeg(32, 32, 3, JCS_RGB, pattern(32 * 32 * 3));
      // The cuts leave nothing, only the two-byte start marker, a part of the file, half of it,
      // and everything but the two-byte end marker. Even the last must fail, though only the
      // marker is gone.
      for (size_t length : {size_t(0), size_t(2), size_t(100), good.size() / 2, good.size() - 2})
      {
         mCapture.clear();
         EXPECT_EQ(load(createJpgBitmapResource, good.substr(0, length)), nullptr) << length;
         EXPECT_TRUE(printedError("GBitmap::readJPEG - ")) << length;
      }
      // The uncut file loads, so the failures above come from the cuts and not from the file.
      EXPECT_NE(load(createJpgBitmapResource, good), nullptr);
   }

   TEST_F(ImageFiles, JpegWritesOnlyRgbAndAlphaAtTheProgramQuality)
   {
      MemoryStream refused;
      EXPECT_FALSE(GBitmap(4, 4, GBitmap::RGBA).writeJPEG(refused));
      EXPECT_EQ(refused.getStreamSize(), 0u);

      GBitmap busy(64, 64, GBitmap::RGB);
      const std::string texels = pattern(64 * 64 * 3);
      // Quality shows in the size only when there is detail to lose; an even picture would come
      // out much the same at 95 and at 20.
      std::memcpy(busy.getWritableBits(0), texels.data(), texels.size());
      // The quality is a static that every JPEG write in the program shares, so the old value is
      // put back after the two writes.
      const S32 saved = GBitmap::smJpegQuality;
      MemoryStream high;
      MemoryStream low;
      GBitmap::smJpegQuality = 95;
      ASSERT_TRUE(busy.writeJPEG(high));
      GBitmap::smJpegQuality = 20;
      ASSERT_TRUE(busy.writeJPEG(low));
      GBitmap::smJpegQuality = saved;
      EXPECT_GT(high.getStreamSize(), low.getStreamSize());

      // The stream is open for reading only, so it takes no bytes, and the writer has to report
      // that instead of success.
      MemoryStream readOnly("", Stream::StreamRead);
      EXPECT_FALSE(busy.writeJPEG(readOnly)) << "a failing stream fails the write";
   }

   TEST_F(ImageFiles, GifBackgroundIndexChoosesTransparency)
   {
      std::string colors;
      // Colour i is (30 * i, i, 7), so texels can be traced to their index: 5 gives 0x96 5 7 and 3
      // gives 0x5A 3 7.
      for (int i = 0; i < 8; ++i)
      {
         colors += std::string{static_cast<char>(i * 30), static_cast<char>(i), 7};
      }
      const std::string indices("\0\5\3\5", 4);

      // The third argument is the background index. With 0 the image stays opaque RGB, although
      // its first texel uses colour 0.
      std::unique_ptr<GBitmap> opaque = load(createGifBitmapResource, imageFiles::gif(2, 2, 0, colors, 0, 0, 2, 2, indices));
      ASSERT_NE(opaque, nullptr);
      EXPECT_EQ(opaque->getFormat(), GBitmap::RGB);
      EXPECT_EQ(bytesOf(*opaque), std::string("\0\0\7\x96\5\7\x5A\3\7\x96\5\7", 12));

      // With background 5 the two texels of colour 5 turn to four zero bytes, their colour cleared
      // along with the alpha, and the others get alpha 0xFF.
      std::unique_ptr<GBitmap> keyed = load(createGifBitmapResource, imageFiles::gif(2, 2, 5, colors, 0, 0, 2, 2, indices));
      ASSERT_NE(keyed, nullptr);
      EXPECT_EQ(keyed->getFormat(), GBitmap::RGBA);
      EXPECT_EQ(bytesOf(*keyed), std::string("\0\0\7\xFF\0\0\0\0\x5A\3\7\xFF\0\0\0\0", 16));
   }

   TEST_F(ImageFiles, GifImagesArePlacedOnTheirScreenOrRefusedOutsideIt)
   {
      const std::string colors("\0\0\0\x10\x20\x30", 6);
      std::unique_ptr<GBitmap> placed =
         load(createGifBitmapResource, imageFiles::gif(3, 2, 0, colors, 1, 1, 2, 1, std::string("\1\1", 2)));
      ASSERT_NE(placed, nullptr);
      // The screen is 3 by 2 and the image 2 by 1 at (1, 1). The upper row and the first texel
      // below it are not covered and stay white, 4 * 3 bytes of 0xFF; then come the image's two
      // texels.
      EXPECT_EQ(bytesOf(*placed), std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x10\x20\x30\x10\x20\x30", 18));

      mCapture.clear();
      // At left 2 an image 2 wide would end at 4, past the screen's width of 3.
      EXPECT_EQ(load(createGifBitmapResource, imageFiles::gif(3, 2, 0, colors, 2, 1, 2, 1, std::string("\1\1", 2))),
                nullptr);
      EXPECT_TRUE(printedError("GBitmap::readGIF - "));

      const std::string good = imageFiles::gif(16, 16, 0, colors, 0, 0, 16, 16, pattern(256).substr(0, 256));
      // A GIF's signature and screen descriptor take 13 bytes, so a length of 10 ends inside the
      // descriptor; half the file ends in later data.
      for (size_t length : {size_t(0), size_t(10), good.size() / 2})
      {
         mCapture.clear();
         EXPECT_EQ(load(createGifBitmapResource, good.substr(0, length)), nullptr) << length;
         EXPECT_TRUE(printedError("GBitmap::readGIF - ")) << length;
      }
   }

   TEST_F(ImageFiles, BmpRowsArePaddedStoredBottomUpAndBlueFirst)
   {
      const std::string texels = pattern(3 * 2 * 3);
      // A row of three texels takes 9 bytes and is padded to 12 in the file. The result must equal
      // the texels handed in, so the reader has to drop the padding, turn the rows over and swap
      // blue with red.
      std::unique_ptr<GBitmap> rgb = load(createBmpBitmapResource, imageFiles::bmp(3, 2, 24, texels));
      ASSERT_NE(rgb, nullptr);
      EXPECT_EQ(rgb->getFormat(), GBitmap::RGB);
      EXPECT_EQ(bytesOf(*rgb), texels);

      std::unique_ptr<GBitmap> paletted =
         load(createBmpBitmapResource, imageFiles::bmp(2, 2, 8, std::string("\0\1\1\0", 4), std::string("\x10\x20\x30\x40\x50\x60", 6)));
      ASSERT_NE(paletted, nullptr);
      EXPECT_EQ(paletted->getFormat(), GBitmap::Palettized);
      EXPECT_EQ(bytesOf(*paletted), std::string("\0\1\1\0", 4));
      ColorI color;
      // The texel at (1, 0) has index 1, the second of the file's two colours. Its alpha is 255,
      // while entries past those two stay all zero.
      ASSERT_TRUE(paletted->getColor(1, 0, color));
      EXPECT_EQ(color, ColorI(0x40, 0x50, 0x60, 255));
      EXPECT_EQ(paletted->getPalette()->getColor(2), ColorI(0, 0, 0, 0)) << "entries the file does not supply";
   }

   TEST_F(ImageFiles, BmpHeadersAndSizesAreCheckedAgainstTheFile)
   {
      const std::string good = imageFiles::bmp(4, 4, 24, pattern(48));
      std::string manyColors = imageFiles::bmp(2, 2, 8, std::string(4, '\0'), std::string(6, '\0'));
      // Bytes 46 to 49 hold the number of colours used, low byte first: 0x2C and 0x01 make 300,
      // more than the 256 entries a palette has.
      manyColors[46] = '\x2C';
      manyColors[47] = '\x01';
      // Each case breaks one thing. A 4-texel row of 24 bits takes 12 bytes and needs no padding,
      // so the single byte cut from the rows is texel data. The cut at 30 bytes ends inside the
      // headers, which take 54.
      const struct
      {
         const char* name;
         std::string file;
      } cases[] = {
         {"small header", imageFiles::bmp(4, 4, 24, pattern(48), "", 12)},
         {"16 bits", imageFiles::bmp(2, 2, 16, pattern(8))},
         {"negative height", imageFiles::bmp(4, -4, 24, "")},
         {"zero width", imageFiles::bmp(0, 4, 24, "")},
         {"300 colours", manyColors},
         {"truncated rows", good.substr(0, good.size() - 1)},
         {"truncated header", good.substr(0, 30)},
      };
      for (const auto& c : cases)
      {
         mCapture.clear();
         EXPECT_EQ(load(createBmpBitmapResource, c.file), nullptr) << c.name;
         EXPECT_TRUE(printedError("GBitmap::readBMP - ")) << c.name;
      }
   }

   // Builds a BM8 file: five words of sizes, the level offsets, two words and 256 colours of
   // palette, then the texels. Nothing is checked against the rest, so a test can claim sizes,
   // levels or offsets that the data does not bear out.
   std::string bm8File(U32 byteSize, U32 width, U32 height, U32 levels, const std::vector<U32>& offsets,
                       const std::string& pixels)
   {
      std::string out;
      for (U32 value : {byteSize, width, height, 1u, levels})
      {
         imageFiles::putLE(out, value, 4);
      }
      for (U32 offset : offsets)
      {
         imageFiles::putLE(out, offset, 4);
      }
      imageFiles::putLE(out, 0, 4);
      // The reading test expects this word back as the palette's type.
      imageFiles::putLE(out, 1, 4);
      for (U32 i = 0; i < 256; ++i)
      {
         // All four bytes of colour i are i, so the order of the channels does not matter: colour
         // 3 is (3, 3, 3, 3).
         imageFiles::putLE(out, i * 0x01010101u, 4);
      }
      return out + pixels;
   }

   TEST_F(ImageFiles, Bm8FilesReadTheirLevelsAndPaletteAndRefuseBadSizes)
   {
      // Level 0 is 2 by 2 and takes bytes 0 to 3; level 1 is a single texel at offset 4, the value
      // 5. Together they fill the 5 bytes declared.
      std::unique_ptr<GBitmap> read = load(createBm8BitmapResource, bm8File(5, 2, 2, 2, {0, 4}, "\1\2\3\4\5"));
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->getFormat(), GBitmap::Palettized);
      EXPECT_EQ(read->getNumMipLevels(), 2u);
      EXPECT_EQ(read->getBits(1)[0], 5);
      EXPECT_EQ(read->getPalette()->getPaletteType(), 1u);
      EXPECT_EQ(read->getPalette()->getColor(3), ColorI(3, 3, 3, 3));

      // Offset 5 leaves no byte for the 1 by 1 level, 3 bytes are too few for 2 by 2 texels, and 9
      // are declared where 5 follow. The huge size multiplies to 2 to the power of 32, which is 0
      // in 32 bits, so a size check done in U32 would let it pass.
      const struct
      {
         const char* name;
         std::string file;
      } cases[] = {
         {"13 levels", bm8File(5, 2, 2, 13, std::vector<U32>(13, 0), "\1\2\3\4\5")},
         {"no level", bm8File(5, 2, 2, 0, {}, "\1\2\3\4\5")},
         {"level past the data", bm8File(5, 2, 2, 2, {0, 5}, "\1\2\3\4\5")},
         {"data smaller than level 0", bm8File(3, 2, 2, 1, {0}, "\1\2\3")},
         {"data past the file", bm8File(9, 2, 2, 1, {0}, "\1\2\3\4\5")},
         {"huge size", bm8File(5, 0x10000, 0x10000, 1, {0}, "\1\2\3\4\5")},
      };
      for (const auto& c : cases)
      {
         mCapture.clear();
         EXPECT_EQ(load(createBm8BitmapResource, c.file), nullptr) << c.name;
         EXPECT_TRUE(printedError("GBitmap::readBM8 - ")) << c.name;
      }
   }

   // Builds a DBM file: three words, the texels, the size and level count, twelve offsets and, if
   // asked, a palette. The byte count is taken from the texels, so it is right by itself; a test
   // that wants data missing must cut the result.
   std::string dbmFile(U32 format, const std::string& pixels, U32 width, U32 height, U32 levels,
                       std::vector<U32> offsets, bool palette)
   {
      std::string out;
      for (U32 value : {1u, format, static_cast<U32>(pixels.size())})
      {
         imageFiles::putLE(out, value, 4);
      }
      out += pixels;
      for (U32 value : {width, height, levels})
      {
         imageFiles::putLE(out, value, 4);
      }
      // The table has twelve places whatever the level count, so the unused ones are filled up.
      // The vector is passed by value, and the caller's stays as it was.
      offsets.resize(12, 0xFFFFFFFF);
      for (U32 offset : offsets)
      {
         imageFiles::putLE(out, offset, 4);
      }
      if (palette)
      {
         imageFiles::putLE(out, 0, 4);
         imageFiles::putLE(out, 0, 4);
         // 256 colours of 4 bytes, all alike, so each index gives the same colour.
         out += std::string(1024, '\x22');
      }
      return out;
   }

   TEST_F(ImageFiles, DbmFilesRestoreTheBitmapTheyDumpedAndRefuseBadSizes)
   {
      std::unique_ptr<GBitmap> read =
         load(createDbmBitmapResource, dbmFile(GBitmap::RGB5551, pattern(10), 2, 2, 2, {0, 8}, false));
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->getFormat(), GBitmap::RGB5551);
      EXPECT_EQ(read->getBytesPerTexel(), 2u);
      EXPECT_EQ(read->getNumMipLevels(), 2u);
      EXPECT_EQ(bytesOf(*read), pattern(8));

      read = load(createDbmBitmapResource, dbmFile(GBitmap::Palettized, "\7", 1, 1, 1, {0}, true));
      ASSERT_NE(read, nullptr);
      ASSERT_NE(read->getPalette(), nullptr);
      EXPECT_EQ(read->getPalette()->getColor(7), ColorI(0x22, 0x22, 0x22, 0x22));

      // Four RGBA texels need 16 bytes where only 4 are given, and a palettized bitmap must be
      // followed by its palette. The last file is cut to 10 bytes, inside the byte count that ends
      // at 12, so the reader cannot even learn how much data to expect.
      const struct
      {
         const char* name;
         std::string file;
      } cases[] = {
         {"format 8", dbmFile(8, pattern(4), 2, 2, 1, {0}, false)},
         {"13 levels", dbmFile(GBitmap::Alpha, pattern(4), 2, 2, 13, {0}, false)},
         {"level past the data", dbmFile(GBitmap::RGBA, pattern(4), 2, 2, 1, {0}, false)},
         {"missing palette", dbmFile(GBitmap::Palettized, "\7", 1, 1, 1, {0}, false)},
         {"data past the file", dbmFile(GBitmap::Alpha, pattern(4), 2, 2, 1, {0}, false).substr(0, 10)},
      };
      for (const auto& c : cases)
      {
         mCapture.clear();
         EXPECT_EQ(load(createDbmBitmapResource, c.file), nullptr) << c.name;
         EXPECT_TRUE(printedError("GBitmap::readDBM - ")) << c.name;
      }
   }
}
