// Font cache files: the bytes a font writes, reading them back, the files a font writes when it
// goes, and files that are refused.
#include "fontFolder.h"

#include "host/hostLibrary.h"
#include "host/hostZlib.h"

#include <zlib.h>

namespace
{
   // The tests use two routes to a font's bytes: writing it straight into memory, or letting a
   // changed font go so that it leaves a file in the cache directory, which the next font of the
   // same face and size loads.
   class FontCacheFiles : public FontFolder
   {
   protected:
      static std::string written(GFont& font)
      {
         MemoryStream stream;
         EXPECT_TRUE(font.write(stream));
         return stream.bytes();
      }

      // Reads four bytes, lowest first, so 03 00 00 00 gives 3. The cast to U8 keeps bytes from
      // 0x80 up from being sign-extended into the higher bits. Offsets aren't checked: at + 3 must
      // lie inside the string.
      static U32 u32At(const std::string& bytes, std::size_t at)
      {
         U32 value = 0;
         for (int i = 3; i >= 0; i--)
         {
            value = (value << 8) | U8(bytes[at + i]);
         }
         return value;
      }

      std::string cacheFile(const char* face = "Arial", U32 size = 14) const
      {
         return cacheDirectory + "/" + face + " " + std::to_string(size) + " (ansi).uft";
      }

      // Makes a font with the glyphs of text and lets it go, which writes its cache file.
      void makeCached(const char* text)
      {
         {
            // The handle lives in an inner scope so that nothing holds the font any more when the
            // purge runs.
            Resource<GFont> font = makeFont();
            ASSERT_FALSE(font.isNull());
            font->getTextWidth(text);
         }
         gResourceManager->purge();
      }
   };

   TEST_F(FontCacheFiles, AnEmptyFontEndsWithItsPackingStateAndAnEmptyCodeRange)
   {
      Resource<GFont> font = makeFont();
      const std::string bytes = written(*font);
      // The empty range is stored as first code 0x7FFFFFFF and last code 0. First lies above last,
      // and no remap data follows.
      const std::string tail = std::string(12, '\0') + "\xFF\xFF\xFF\x7F" + std::string(4, '\0');
      ASSERT_GT(bytes.size(), tail.size());
      EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
      EXPECT_EQ(u32At(bytes, 0), 3u);
      // The name is stored as a length byte and its characters, without a terminator. The literal
      // is split because A is a hex digit and would otherwise be read as part of the \x05 escape.
      EXPECT_EQ(bytes.substr(4, 6), std::string("\x05"
                                                "Arial"));
   }

   TEST_F(FontCacheFiles, GlyphsAndTheirRemapEntriesRoundTrip)
   {
      Resource<GFont> font = makeFont();
      font->getTextWidth("ABC");
      const std::string bytes = written(*font);

      // The code range 0x41-0x43 and its compressed entries, big-endian: 0, 1, 2.
      const U32 glyphsEnd = 4 + 6 + 24 + 4 + 3 * 30;
      // The count sits at offset 4 + 6 + 24 = 34, right before three glyph records of 30 bytes
      // each.
      EXPECT_EQ(u32At(bytes, glyphsEnd - 4 - 90), 3u);
      // The length of 8 is passed explicitly because the literal contains zero bytes that would
      // otherwise end it.
      const std::size_t rangeAt = bytes.rfind(std::string("\x41\0\0\0\x43\0\0\0", 8));
      ASSERT_NE(rangeAt, std::string::npos);
      const U32 compressedSize = u32At(bytes, rangeAt + 8);
      // The compressed size follows the two codes and the data follows the size, so the table must
      // end exactly at the end of the file.
      ASSERT_EQ(rangeAt + 12 + compressedSize, bytes.size());
      std::vector<U8> entries(12);
      uLongf size = 12;
      ASSERT_EQ(uncompress(entries.data(), &size, reinterpret_cast<const Bytef*>(bytes.data() + rangeAt + 12),
                           compressedSize),
                Z_OK);
      EXPECT_EQ(entries, (std::vector<U8>{0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2}));

      GFont copy;
      MemoryStream stream(bytes);
      ASSERT_TRUE(copy.read(stream));
      EXPECT_EQ(copy.getFaceName(), StringTable::insert("Arial"));
      EXPECT_EQ(copy.getHeight(), FakePlatformFont::Height);
      EXPECT_EQ(copy.getSheetCount(), 1u);
      EXPECT_EQ(copy.getTextureRef(0)->name, StringTable::insert("font_1"))
         << "one counter with the new sheets";
      EXPECT_FALSE(copy.hasPlatformFont());
      for (UTF16 code : {u'A', u'B', u'C'})
      {
         ASSERT_TRUE(copy.isValidChar(code));
         const GFont::CharInfo& original = font->getCharInfo(code);
         const GFont::CharInfo& read = copy.getCharInfo(code);
         EXPECT_EQ(read.xOffset, original.xOffset);
         EXPECT_EQ(read.width, original.width);
         EXPECT_EQ(read.xIncrement, original.xIncrement);
         // Pixels read from a file exist only on the sheet, so a glyph record has no bitmap of its
         // own.
         EXPECT_EQ(read.bitmapData, nullptr);
      }
      EXPECT_FALSE(copy.isValidChar('D')) << "no platform font to make more";
      EXPECT_EQ(*copy.getTextureRef(0)->bitmap->getAddress(1, 1), 0xFF);
      // Writing the copy gives identical bytes, so nothing stored in the format is lost or altered
      // by reading.
      EXPECT_EQ(written(copy), bytes);
   }

   TEST_F(FontCacheFiles, ADirtyFontWritesItsFileWhenItGoesAndTheNextLoadsIt)
   {
      makeCached("AB");
      ASSERT_TRUE(std::filesystem::exists(cacheFile()));
      FakePlatformFont::requests().clear();
      Resource<GFont> font = makeFont();
      ASSERT_FALSE(font.isNull());
      EXPECT_FALSE(font->isDirty());
      // B was packed to the right of A when the file was made, so its offset is one glyph width.
      EXPECT_EQ(font->getCharInfo('B').xOffset, FakePlatformFont::GlyphWidth) << "from the file";
      EXPECT_FALSE(font->isDirty());
      EXPECT_TRUE(font->hasPlatformFont());
      // The platform font is still requested once, because glyphs missing from the file would have
      // to come from it.
      EXPECT_EQ(FakePlatformFont::requests(), (std::vector<std::string>{"Arial"}));
   }

   TEST_F(FontCacheFiles, UnsoundFilesAreRefusedAndTheFontIsMadeAfresh)
   {
      makeCached("A");
      std::string good = readFile("fonts/Arial 14 (ansi).uft");
      ASSERT_FALSE(good.empty());
      std::string version = good;
      // The version is stored low byte first, so changing the first byte turns 3 into 2.
      version[0] = 2;
      std::string range = good;
      const std::size_t rangeAt = range.rfind(std::string("\x41\0\0\0\x41\0\0\0", 8));
      ASSERT_NE(rangeAt, std::string::npos);
      range[rangeAt + 6] = 1; // last code 0x10041
      // The halved file is matched only by the common prefix, since which read runs out first
      // depends on where the cut falls.
      const std::vector<std::pair<std::string, std::string>> cases = {
         {version, "GFont::read - unsupported font cache version 2"},
         {good.substr(0, good.size() / 2), "GFont::read - "},
         {range, "GFont::read - the code range reaches past 0xFFFF"},
      };
      for (const auto& [bytes, error] : cases)
      {
         write("fonts/Arial 14 (ansi).uft", bytes);
         gResourceManager->purge();
         mCapture.clear();
         Resource<GFont> font = makeFont();
         ASSERT_FALSE(font.isNull()) << error;
         EXPECT_TRUE(std::ranges::any_of(mCapture.texts(),
                                         [&](const std::string& line) { return line.starts_with(error); }))
            << error << ::testing::PrintToString(mCapture.texts());
         EXPECT_FALSE(font->isValidChar(0)) << "built from the platform font";
         EXPECT_EQ(font->getCharInfo('A').xIncrement, FakePlatformFont::Advance);
         // Asking for A made this font dirty, so it writes its own cache file when it goes. That
         // has to happen before the next round puts its damaged file in place, or the purge there
         // would overwrite it.
         font = Resource<GFont>();
         gResourceManager->purge();
      }
   }

   TEST_F(FontCacheFiles, WithoutZlibTheRemapTableIsNeitherWrittenNorReadAndTheErrorSaysWhy)
   {
      HostLibrary::setFakeLibrary("zlib", [](const char*) -> void* { return nullptr; });
      if (HostZlib::load() != nullptr)
      {
         // The real library has to be restored before the skip, which leaves the test at once.
         HostLibrary::setFakeLibrary("zlib", nullptr);
         GTEST_SKIP() << "an earlier test in this process loaded zlib";
      }
      Resource<GFont> font = makeFont();
      // At least one glyph is needed: a font without any has an empty code range and no table to
      // compress.
      font->getTextWidth("A");
      mCapture.clear();
      MemoryStream stream;
      EXPECT_FALSE(font->write(stream));
      EXPECT_EQ(mCapture.texts(),
                std::vector<std::string>{"GFont::write - The zlib library could not be loaded."});

      // What was written, up to the remap table's code range, and a table of four bytes.
      GFont copy;
      // The appended bytes are a table size of 4 and four bytes of data, so the reader gets as far
      // as needing zlib instead of stopping at the end of the stream.
      MemoryStream file(stream.bytes() + std::string("\x04\0\0\0abcd", 8));
      mCapture.clear();
      EXPECT_FALSE(copy.read(file));
      EXPECT_EQ(mCapture.texts(),
                std::vector<std::string>{"GFont::read - The zlib library could not be loaded."});

      HostLibrary::setFakeLibrary("zlib", nullptr);
      mCapture.clear();
      MemoryStream again;
      // The same font now writes without error, so the earlier failure to load isn't remembered.
      EXPECT_TRUE(font->write(again));
      EXPECT_TRUE(mCapture.texts().empty());
   }

   TEST_F(FontCacheFiles, AFaceThatNamesAPathGetsNoCacheFile)
   {
      {
         Resource<GFont> font = makeFont("../x");
         ASSERT_FALSE(font.isNull());
         font->getTextWidth("A");
      }
      gResourceManager->purge();
      // Searches the whole scratch folder, because "../x" joined to the cache directory would lead
      // to its parent.
      for (const auto& entry : std::filesystem::recursive_directory_iterator(mRoot))
      {
         EXPECT_NE(entry.path().extension(), ".uft") << entry.path();
      }
   }
}
