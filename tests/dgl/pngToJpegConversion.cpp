// The png2jpg script function, called as scripts call it.
#include "support/consoleStateFixture.h"
#include "support/consoleCapture.h"
#include "support/imageFiles.h"
#include "support/memoryStream.h"
#include "support/scratchHome.h"

#include "console/console.h"
#include "core/scratchAllocator.h"
#include "dgl/gBitmap.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace
{
   // Runs png2jpg through the script namespace on files in a scratch folder and compares the JPEGs
   // it leaves with ones encoded directly from bitmaps. A test writes a PNG, calls the function,
   // then checks the returned text, the captured console output and the files. The JPEG quality is
   // one static shared by the function, the expected-value encoder and the fixture, so it is saved
   // before a test and put back after it.
   class PngToJpeg : public ConsoleStateTest, protected ScratchHome
   {
   protected:
      void SetUp() override
      {
         ASSERT_TRUE(enter("orbrix-png2jpg"));
         Con::init();
         ScratchAllocator::create();
         gResourceManager->setWriteablePath("");
         mCapture.clear();
         mSavedQuality = GBitmap::smJpegQuality;
      }

      void TearDown() override
      {
         GBitmap::smJpegQuality = mSavedQuality;
         gResourceManager->setWriteablePath("");
         ScratchAllocator::destroy();
         leave();
         ConsoleStateTest::TearDown();
      }

      static std::string call(std::vector<const char*> argv)
      {
         Namespace::Member* member = Namespace::global()->lookup(StringTable::insert(argv[0]));
         // A name that is not registered yields text no test expects, so a missing function fails
         // the comparison instead of dereferencing null.
         return member == nullptr ? "<none>" : member->execute(&gEvalState, S32(argv.size()), argv.data());
      }

      // Files the engine writes need a directory in their name.
      void write(const std::string& name, const std::string& bytes) const
      {
         std::filesystem::create_directories(path("art"));
         std::ofstream(path(name), std::ios::binary) << bytes;
      }

      bool printed(const std::string& line) const
      {
         return std::ranges::count(mCapture.texts(), line) > 0;
      }

      // Leaves the static quality at the value passed in, so a check on what png2jpg did to it has
      // to come before a call to this.
      static std::string jpegOf(const GBitmap& bitmap, S32 quality)
      {
         GBitmap::smJpegQuality = quality;
         MemoryStream stream;
         EXPECT_TRUE(bitmap.writeJPEG(stream));
         return stream.bytes();
      }

      S32 mSavedQuality = 90;

      ConsoleCapture mCapture;
   };

   TEST_F(PngToJpeg, RgbaSplitsIntoColourAndAlphaJpegsAndReturnsZero)
   {
      std::string texels;
      for (int i = 0; i < 16; ++i)
      {
         texels += std::string{static_cast<char>(i * 16), static_cast<char>(255 - i), 40, static_cast<char>(i * 8)};
      }
      write("art/pic.png", imageFiles::png(4, 4, 6, texels));

      // The colour file is encoded at the requested 75 and the alpha file at 60, and 60 is the
      // value left in the static.
      EXPECT_EQ(call({"png2jpg", "art/pic.png", "75"}), "0");
      EXPECT_TRUE(printed("Converting file: art/pic.png"));
      EXPECT_TRUE(printed("texture: width=4, height=4\n"));
      EXPECT_EQ(GBitmap::smJpegQuality, 60) << "the quality is not restored";

      GBitmap colour(4, 4, GBitmap::RGB);
      GBitmap alpha(4, 4, GBitmap::Alpha);
      for (int i = 0; i < 16; ++i)
      {
         std::memcpy(colour.getWritableBits(0) + 3 * i, texels.data() + 4 * i, 3);
         alpha.getWritableBits(0)[i] = static_cast<U8>(texels[4 * i + 3]);
      }
      EXPECT_EQ(readFile("art/pic.jpg"), jpegOf(colour, 75));
      EXPECT_EQ(readFile("art/pic.alpha.jpg"), jpegOf(alpha, 60));
   }

   TEST_F(PngToJpeg, RgbIsWrittenWholeAndNamesAreCutAtTheFirstPng)
   {
      // Cutting at the first .png turns art/shot.png.png into art/shot, hence art/shot.jpg;
      // cutting at the last would give art/shot.png.jpg.
      write("art/shot.png.png", imageFiles::png(2, 1, 2, "\1\2\3\4\5\6"));
      EXPECT_EQ(call({"png2jpg", "art/shot.png.png"}), "0");
      EXPECT_FALSE(readFile("art/shot.jpg").empty());
      EXPECT_TRUE(readFile("art/shot.alpha.jpg").empty());
      EXPECT_EQ(GBitmap::smJpegQuality, 90);
   }

   TEST_F(PngToJpeg, FailuresPrintTheirErrorAndResult)
   {
      EXPECT_EQ(call({"png2jpg", "art/missing.png"}), "-1");
      EXPECT_TRUE(printed("Error: unable to open file: art/missing.png for reading\n"));

      write("art/fake.png", "not a png at all");
      EXPECT_EQ(call({"png2jpg", "art/fake.png"}), "-1");
      EXPECT_TRUE(printed("Error: unable to read art/fake.png as a .PNG\n"));

      // A grey image, unlike a failure to open, read or write, still returns 0, so the printed
      // error is the one sign of it.
      write("art/grey.png", imageFiles::png(1, 1, 0, "\x10"));
      EXPECT_EQ(call({"png2jpg", "art/grey.png"}), "0");
      EXPECT_TRUE(printed("Error: art/grey.png is not a 24 or 32-bit .PNG\n"));

      write("art/locked.png", imageFiles::png(1, 1, 2, "\1\2\3"));
      // Moves the writable area away from the folder holding art, so reading the source works and
      // opening the JPEG for writing fails. TearDown clears this path again.
      gResourceManager->setWriteablePath(path("elsewhere").c_str());
      EXPECT_EQ(call({"png2jpg", "art/locked.png"}), "-1");
      EXPECT_TRUE(printed("Error: unable to open file: art/locked.jpg for writing\n"));
      EXPECT_TRUE(readFile("art/locked.jpg").empty());
   }
}
