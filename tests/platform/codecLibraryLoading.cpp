/*
 * Checks that the image, font and zlib libraries are loaded on first use and that a failed load is
 * reported and can be recovered from. Failures are produced by a fake library without exports, and
 * the console capture shows the message. Real loads are confirmed in the process's own memory map.
 * Loaded libraries can stay in the process, so tests that need a first use skip themselves when an
 * earlier test has already loaded one.
 */
#include "support/consoleCapture.h"
#include "support/memoryStream.h"

#include "core/scratchAllocator.h"
#include "core/zip/zipSubRStream.h"
#include "core/zip/zipSubWStream.h"
#include "dgl/gBitmap.h"
#include "host/hostFont.h"
#include "host/hostLibrary.h"
#include "platform/platformFont.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The image codecs, the font libraries and zlib are loaded with their first use. This program links
// none of them, so each is mapped here only when the engine loads it.
namespace
{
   // The kernel lists each mapped file by its path, and a partial name is enough: "libpng16"
   // matches whatever version follows it. If the list cannot be opened, the answer is false.
   bool isMapped(const char* file)
   {
      std::ifstream maps("/proc/self/maps");
      std::string line;
      while (std::getline(maps, line))
      {
         if (line.find(file) != std::string::npos)
         {
            return true;
         }
      }
      return false;
   }

   // This takes the place of a library's symbol lookup and finds no name, which the engine must
   // treat as a library that did not load.
   void* noExports(const char*)
   {
      return nullptr;
   }

   // A white texel on a one-texel logical screen, with a two-colour table.
   constexpr char OneTexelGifBytes[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00"
                                       "\xFF\xFF\xFF\x00\x00\x00"
                                       "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                                       "\x02\x02\x44\x01\x00\x3B";
   // The length is given because the data contains zero bytes, which would end a plain C string
   // early. The 1 taken off is the literal's own terminator.
   const std::string OneTexelGif(OneTexelGifBytes, sizeof(OneTexelGifBytes) - 1);

   void fillPattern(GBitmap& bitmap, GBitmap::BitmapFormat format)
   {
      bitmap.allocate(format, 8, 4, false);
      for (U32 y = 0; y < 4; ++y)
      {
         for (U32 x = 0; x < 8; ++x)
         {
            U8* texel = bitmap.getAddress(x, y);
            for (U32 c = 0; c < bitmap.getBytesPerTexel(); ++c)
            {
               // Each byte in the bitmap gets its own value, so swapped rows, columns or channels
               // show up. With three channels the largest is 7 * 32 + 3 * 8 + 2 = 250, which fits
               // in a byte.
               texel[c] = U8(x * 32 + y * 8 + c);
            }
         }
      }
   }

   class CodecLibraryLoading : public testing::Test
   {
   protected:
      void SetUp() override { ScratchAllocator::create(); }

      void TearDown() override
      {
         // Fakes are shared by the whole process. Clearing every name here covers a test that
         // stopped while one was still set.
         for (const char* name : {"png", "jpeg", "gif", "fontconfig", "freetype", "zlib"})
         {
            HostLibrary::setFakeLibrary(name, nullptr);
         }
         ScratchAllocator::destroy();
      }

      ConsoleCapture mCapture;
   };
}

TEST_F(CodecLibraryLoading, ALibraryThatDoesNotLoadFailsItsUserWithAClearError)
{
   struct Case
   {
      const char* library;
      std::function<bool()> use;
      const char* error;
   };
   const std::vector<Case> cases = {
      {"png",
       []
       {
          // The signature alone will do, because the library is needed before any more of the
          // picture is read.
          MemoryStream stream("\x89PNG\r\n\x1a\n");
          return GBitmap().readPNG(stream);
       },
       "GBitmap::readPNG - The PNG library could not be loaded."},
      {"png",
       []
       {
          MemoryStream stream;
          GBitmap bitmap;
          fillPattern(bitmap, GBitmap::RGB);
          return bitmap.writePNG(stream);
       },
       "GBitmap::writePNG - The PNG library could not be loaded."},
      {"jpeg",
       []
       {
          MemoryStream stream("\xFF\xD8\xFF");
          return GBitmap().readJPEG(stream);
       },
       "GBitmap::readJPEG - The JPEG library could not be loaded."},
      {"jpeg",
       []
       {
          MemoryStream stream;
          GBitmap bitmap;
          fillPattern(bitmap, GBitmap::RGB);
          return bitmap.writeJPEG(stream);
       },
       "GBitmap::writeJPEG - The JPEG library could not be loaded."},
      {"gif",
       []
       {
          MemoryStream stream(OneTexelGif);
          return GBitmap().readGIF(stream);
       },
       "GBitmap::readGIF - The GIF library could not be loaded."},
      {"fontconfig",
       [] { return std::unique_ptr<PlatformFont>(createPlatformFont("DejaVu Sans", 16, 0)) != nullptr; },
       "WinFont::create - The font libraries could not be loaded."},
      {"freetype",
       [] { return std::unique_ptr<PlatformFont>(createPlatformFont("DejaVu Sans", 16, 0)) != nullptr; },
       "WinFont::create - The font libraries could not be loaded."},
      {"zlib",
       []
       {
          MemoryStream archive("deflated member");
          return ZipSubRStream().attachStream(&archive);
       },
       "ZipSubRStream::attachStream - The zlib library could not be loaded."},
      {"zlib",
       []
       {
          MemoryStream archive;
          return ZipSubWStream().attachStream(&archive);
       },
       "ZipSubWStream::attachStream - The zlib library could not be loaded."},
   };
   for (const Case& c : cases)
   {
      // The error appears only on a first load, so a library already in the process would make its
      // case meaningless. The check runs for all cases before any fake is set.
      if (HostLibrary::isInProcess(c.library))
      {
         GTEST_SKIP() << "an earlier test in this process loaded " << c.library;
      }
   }
   // The font cases need this context, and it stays up through both loops.
   Host::createFontContext();
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.error);
      HostLibrary::setFakeLibrary(c.library, &noExports);
      mCapture.clear();
      EXPECT_FALSE(c.use());
      // The comparison is with the whole captured list, so a second message following the load
      // error would fail too.
      EXPECT_EQ(mCapture.texts(), std::vector<std::string>{c.error});
      HostLibrary::setFakeLibrary(c.library, nullptr);
   }
   // Nothing is kept of a failed load: the real libraries serve the next uses.
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.error);
      mCapture.clear();
      // The result is ignored because some inputs are incomplete, such as a PNG of just its
      // signature, and fail even with the real library. What matters is that the load error does
      // not come back.
      c.use();
      for (const std::string& line : mCapture.texts())
      {
         EXPECT_NE(line, c.error);
      }
   }
   Host::destroyFontContext();
}

TEST_F(CodecLibraryLoading, EachLibraryIsMappedWithItsFirstUseAndGivesTheSameImages)
{
   for (const char* file : {"libpng16", "libjpeg", "libgif", "libfontconfig", "libfreetype"})
   {
      if (isMapped(file))
      {
         GTEST_SKIP() << "an earlier test in this process loaded " << file;
      }
   }

   GBitmap rgb;
   fillPattern(rgb, GBitmap::RGB);
   MemoryStream png;
   ASSERT_TRUE(rgb.writePNG(png));
   // Writing a PNG must bring in its own library and leave the JPEG one alone, so loading is
   // separate for each codec.
   EXPECT_TRUE(isMapped("libpng16"));
   EXPECT_FALSE(isMapped("libjpeg"));
   // Writing leaves the stream at its end, so it is rewound before the picture is read back.
   png.setPosition(0);
   GBitmap fromPng;
   ASSERT_TRUE(fromPng.readPNG(png));
   ASSERT_EQ(fromPng.getFormat(), GBitmap::RGB);
   // PNG is lossless, so all 8 * 4 * 3 = 96 bytes must match. The length is explicit because the
   // pattern starts with a zero byte.
   EXPECT_EQ(std::string(reinterpret_cast<const char*>(fromPng.getBits(0)), 8 * 4 * 3),
             std::string(reinterpret_cast<const char*>(rgb.getBits(0)), 8 * 4 * 3));

   MemoryStream jpeg;
   ASSERT_TRUE(rgb.writeJPEG(jpeg));
   EXPECT_TRUE(isMapped("libjpeg"));
   jpeg.setPosition(0);
   GBitmap fromJpeg;
   ASSERT_TRUE(fromJpeg.readJPEG(jpeg));
   // JPEG is lossy, so only the size is compared and not the texels.
   EXPECT_EQ(fromJpeg.getWidth(), 8u);
   EXPECT_EQ(fromJpeg.getHeight(), 4u);

   EXPECT_FALSE(isMapped("libgif"));
   MemoryStream gif(OneTexelGif);
   GBitmap fromGif;
   ASSERT_TRUE(fromGif.readGIF(gif));
   EXPECT_TRUE(isMapped("libgif"));
   ASSERT_EQ(fromGif.getWidth(), 1u);
   const U8* texel = fromGif.getAddress(0, 0);
   // The expected length follows the format the reader chose, and white is 0xFF in every byte of
   // it.
   EXPECT_EQ(std::vector<U8>(texel, texel + fromGif.getBytesPerTexel()),
             std::vector<U8>(fromGif.getBytesPerTexel(), 0xFF));

   EXPECT_FALSE(isMapped("libfreetype"));
   Host::createFontContext();
   std::unique_ptr<PlatformFont> font(createPlatformFont("DejaVu Sans", 16, 0));
   EXPECT_NE(font, nullptr);
   // The font is released before the context it was created under.
   font.reset();
   Host::destroyFontContext();
   EXPECT_TRUE(isMapped("libfontconfig"));
   EXPECT_TRUE(isMapped("libfreetype"));
}

// Whether a library is in the process is read from the loaded objects, without asking the loader
// to search for it: the answer must still be the process map's, for every library the engine
// knows, and follow a library loaded under its versioned file name as well as one loaded by its
// usual name.
TEST_F(CodecLibraryLoading, ALibraryIsInTheProcessExactlyWhenItsFileIsMapped)
{
   struct Case
   {
      const char* library;
      const char* file;
   };
   const Case cases[] = {
      {"opengl32", "libGL.so.1"},
      {"glu32", "libGLU.so.1"},
      {"SDL2", "libSDL2-2.0.so.0"},
      {"png", "libpng16.so.16"},
      {"jpeg", "libjpeg.so.62"},
      {"gif", "libgif.so.7"},
      {"fontconfig", "libfontconfig.so.1"},
      {"freetype", "libfreetype.so.6"},
      {"theora", "libtheora.so.0"},
      {"ogg", "libogg.so.0"},
      {"vorbis", "libvorbis.so.0"},
      {"zlib", "libz.so.1"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.library);
      // The two answers are compared with each other and not with a fixed value, so the test holds
      // whatever earlier tests have loaded.
      EXPECT_EQ(HostLibrary::isInProcess(c.library), isMapped(c.file));
   }
   EXPECT_FALSE(HostLibrary::isInProcess("no such library"));

   // The steps below need both libraries absent at first. The table above has been checked by
   // then, so skipping loses only the loading part.
   if (isMapped("libogg.so.0") || isMapped("libgif.so.7"))
   {
      GTEST_SKIP() << "an earlier test in this process loaded libogg or libgif";
   }
   // By its usual name, through the engine.
   void* ogg = HostLibrary::load("ogg");
   ASSERT_NE(ogg, nullptr);
   EXPECT_TRUE(HostLibrary::isInProcess("ogg"));
   EXPECT_FALSE(HostLibrary::isInProcess("gif"));
   // By the path of its versioned file, as another part of the program might load it: the
   // directory is the one the loader found libogg in.
   std::string directory;
   {
      std::ifstream maps("/proc/self/maps");
      std::string line;
      while (directory.empty() && std::getline(maps, line))
      {
         if (line.find("/libogg.so.0") != std::string::npos)
         {
            // The first slash on the line starts the path and the last one ends its folder; the 1
            // added keeps that last slash. A path of /usr/lib/libogg.so.0 gives "/usr/lib/".
            directory = line.substr(line.find('/'), line.rfind('/') - line.find('/') + 1);
         }
      }
   }
   char versioned[4096];
   // realpath() follows the link to the file behind it. The next check requires that file to have
   // a different name, as otherwise this would repeat the case of the usual name.
   ASSERT_NE(realpath((directory + "libgif.so.7").c_str(), versioned), nullptr);
   ASSERT_STRNE(strrchr(versioned, '/'), "/libgif.so.7");
   // The library is opened directly and not through HostLibrary, so the answer below cannot come
   // from the engine's own record of what it loaded.
   void* gif = dlopen(versioned, RTLD_NOW | RTLD_LOCAL);
   ASSERT_NE(gif, nullptr);
   EXPECT_TRUE(HostLibrary::isInProcess("gif")) << versioned;
   dlclose(gif);
   HostLibrary::free(ogg);
}
