// The font cache's script functions: filling caches ahead of time, reporting and writing them,
// and exporting and importing a font's glyphs as an image strip.
#include "dgl/gFont.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/fileStream.h"
#include "core/wildcardMatcher.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

#include <string>
#include <vector>

namespace
{
   const char* const Dashes = "--------------------------------------------------------------------------";

   // The cache directory is read from the script variable on each call, so a changed setting
   // applies to the next command. The result can be null, and the callers test it before use.
   Resource<GFont> namedFont(const char* faceName, const char* size)
   {
      return GFont::create(Con::getVariable("$GUI::fontCacheDirectory"), faceName, U32(strToInt(size)));
   }

   // The full path of every known ".uft" file, copied out of the matcher's buffer.
   std::vector<std::string> cachedFontFiles()
   {
      WildcardMatcher matcher;
      gResourceManager->collectMatches(matcher);
      std::vector<std::string> files;
      for (U32 i = 0; i < matcher.getMatchCount(); i++)
      {
         // The matcher ends with this function while callers go on loading files from the list, so
         // each path has to be an owned string.
         files.emplace_back(matcher.getMatch(i));
      }
      return files;
   }

   // Says nothing on failure: the resource is then null, and each caller words its own message and
   // decides whether to go on.
   Resource<GFont> loadCachedFont(const std::string& file)
   {
      return Resource<GFont>(gResourceManager->load(file.c_str()));
   }

   // The cached font when it can make more glyphs; otherwise an empty resource, after saying why.
   Resource<GFont> loadGrowableFont(const std::string& file, const char* caller)
   {
      Resource<GFont> font = loadCachedFont(file);
      if (font.isNull())
      {
         Con::error(" o Couldn't load font : %s", file.c_str());
         return font;
      }
      if (!font->hasPlatformFont())
      {
         Con::error("%s - font '%s' has no platform font! Cannot generate more characters.", caller,
                    file.c_str());
         // The font did load, but callers test only for null, so an empty resource is how an
         // unusable font is reported to them.
         return Resource<GFont>();
      }
      return font;
   }

   // Makes the glyphs of rangeStart to rangeEnd - 1, warning with prefix for invalid ones.
   void populateRange(GFont& font, U32 rangeStart, U32 rangeEnd, const char* prefix)
   {
      // The end is exclusive: 65 to 70 makes 65, 66, 67, 68 and 69, and equal bounds make nothing.
      // The counter is wider than UTF16 on purpose, since a 16-bit one would wrap from 65535 to 0
      // and never reach the limit of 65536.
      for (U32 code = rangeStart; code < rangeEnd && code < 65536; code++)
      {
         if (font.isValidChar(UTF16(code)))
         {
            // The returned info is dropped; the call is made so that the font builds the glyph.
            // Invalid codes are kept away from it and only cost a warning, so one gap does not end
            // the range.
            font.getCharInfo(UTF16(code));
         }
         else
         {
            Con::warn("%s - skipping invalid char 0x%x", prefix, code);
         }
      }
   }

   // The message is used as a format string and must hold exactly one %s, which receives the path.
   // A file that cannot be opened is reported on the console only; the caller gets no result to
   // test, so a loop over many fonts simply carries on.
   void writeFont(GFont& font, const char* path, const char* message)
   {
      FileStream stream;
      if (gResourceManager->openFileForWrite(path, stream))
      {
         Con::print(message, path);
         font.write(stream);
         stream.close();
      }
      else
      {
         Con::error("      o Could not open '%s' for write!", path);
      }
   }
}

// Walks the whole remap table, in which -1 marks a code without a glyph. With only 0x41, 0x42 and
// 0x7a mapped it reports 3 characters and the range 0x41 to 0x7a, so the range alone does not show
// the gaps inside it.
void GFont::dumpStatus() const
{
   Con::print("   '%s' %dpt", mFaceName, S32(mSize));
   U32 mapped = 0;
   S32 lowest = -1;
   S32 highest = -1;
   for (U32 code = 0; code < 65536; code++)
   {
      if (mRemapTable[code] != -1)
      {
         mapped++;
         // Codes are visited in rising order, so the first mapped one is the lowest and is kept,
         // while highest is overwritten until the last.
         lowest = lowest == -1 ? S32(code) : lowest;
         highest = S32(code);
      }
   }
   Con::print("      - %d texture sheets, %d mapped characters.", S32(mSheets.size()), S32(mapped));
   if (mapped > 0)
   {
      Con::print("      - Codepoints range from 0x%x to 0x%x.", U32(lowest), U32(highest));
   }
   else
   {
      Con::print("      - No mapped codepoints.");
   }
   Con::print("      - Platform font is %s.", mPlatformFont != nullptr ? "present" : "not present");
}

// The argument counts include the function's own name in argv[0], so 4 means three script
// arguments. The font needs its platform font here, because stored glyphs alone cannot supply new
// characters.
ConsoleFunction(populateFontCacheString, void, 4, 4,
                "(faceName, size, string) Makes the glyphs of the string's characters in the font of that "
                "face and size, so that its cache file holds them.")
{
   Resource<GFont> font = namedFont(argv[1], argv[2]);
   if (font.isNull())
   {
      Con::error("populateFontCacheString - could not load font '%s %d'!", argv[1], strToInt(argv[2]));
      return;
   }
   if (!font->hasPlatformFont())
   {
      Con::error(
         "populateFontCacheString - font '%s %d' has no platform font! Cannot generate more characters.",
         argv[1], strToInt(argv[2]));
      return;
   }
   // Measuring the string makes the glyph of each character it meets, and that is the whole
   // purpose of the call; the width is ignored.
   font->getStrWidthPrecise(argv[3]);
}

ConsoleFunction(populateFontCacheRange, void, 5, 5,
                "(faceName, size, rangeStart, rangeEnd) Makes the glyphs of the code units rangeStart to "
                "rangeEnd - 1 in the font of that face and size.")
{
   const S32 rangeStart = strToInt(argv[3]);
   const S32 rangeEnd = strToInt(argv[4]);
   // Compared while still signed and before the font is loaded, so a reversed range costs nothing.
   // Equal bounds pass and populate nothing.
   if (rangeEnd < rangeStart)
   {
      Con::error("populateFontCacheRange - range start is after end!");
      return;
   }
   Resource<GFont> font = namedFont(argv[1], argv[2]);
   if (font.isNull())
   {
      Con::error("populateFontCacheRange - could not load font '%s %d'!", argv[1], strToInt(argv[2]));
      return;
   }
   if (!font->hasPlatformFont())
   {
      Con::error(
         "populateFontCacheRange - font '%s %d' has no platform font! Cannot generate more characters.",
         argv[1], strToInt(argv[2]));
      return;
   }
   // Negative bounds become 0 before the cast, because -5 as a U32 would be 4294967291 and the
   // loop would end at once. A range of -5 to 10 therefore makes the codes 0 to 9.
   populateRange(*font, U32(std::max(rangeStart, 0)), U32(std::max(rangeEnd, 0)), "populateFontCacheRange");
}

// Loads each listed font in turn and lets it describe itself. A file that fails to load gets an
// error line and the report goes on, so the count in the heading can exceed the number of fonts
// described.
ConsoleFunction(dumpFontCacheStatus, void, 1, 1,
                "() Reports every cached font: its sheets, characters and face.")
{
   const std::vector<std::string> files = cachedFontFiles();
   Con::print("%s", Dashes);
   Con::print("   Font Cache Usage Report (%d fonts found)", S32(files.size()));
   for (const std::string& file : files)
   {
      Resource<GFont> font = loadCachedFont(file);
      if (font.isNull())
      {
         Con::error(" o Couldn't load font : %s", file.c_str());
         continue;
      }
      font->dumpStatus();
   }
}

// The command that puts populated glyphs on disk: the populate functions only ask the fonts for
// glyphs and do not call writeFont. Each font goes back to the path it was listed under.
ConsoleFunction(writeFontCache, void, 1, 1, "() Writes every cached font to its file.")
{
   const std::vector<std::string> files = cachedFontFiles();
   Con::print("%s", Dashes);
   Con::print("   Writing font cache to disk (%d fonts found)", S32(files.size()));
   for (const std::string& file : files)
   {
      Resource<GFont> font = loadCachedFont(file);
      if (font.isNull())
      {
         Con::error(" o Couldn't find font : %s", file.c_str());
         continue;
      }
      writeFont(*font, file.c_str(), "      o Writing '%s' to disk...");
   }
}

// One unusable font does not stop the others: loadGrowableFont has already reported it when the
// loop moves on.
ConsoleFunction(populateAllFontCacheString, void, 2, 2,
                "(string) Makes the glyphs of the string's characters in every cached font.")
{
   const std::vector<std::string> files = cachedFontFiles();
   Con::print("Populating font cache with string '%s' (%d fonts found)", argv[1], S32(files.size()));
   for (const std::string& file : files)
   {
      Resource<GFont> font = loadGrowableFont(file, "populateAllFontCacheString");
      if (font.isNull())
      {
         continue;
      }
      font->getStrWidthPrecise(argv[1]);
   }
}

ConsoleFunction(
   populateAllFontCacheRange, void, 3, 3,
   "(rangeStart, rangeEnd) Makes the glyphs of the code units rangeStart to rangeEnd - 1 in every "
   "cached font.")
{
   const S32 rangeStart = strToInt(argv[1]);
   const S32 rangeEnd = strToInt(argv[2]);
   if (rangeEnd < rangeStart)
   {
      Con::error("populateAllFontCacheRange - range start is after end!");
      return;
   }
   // The file list is gathered only after the range has been accepted, so a bad range never starts
   // a search or loads a font.
   const std::vector<std::string> files = cachedFontFiles();
   Con::print("Populating font cache with range 0x%x to 0x%x (%d fonts found)", U32(rangeStart),
              U32(rangeEnd), S32(files.size()));
   for (const std::string& file : files)
   {
      Resource<GFont> font = loadGrowableFont(file, "populateAllFontCacheRange");
      if (font.isNull())
      {
         continue;
      }
      Con::print("   o Populating font '%s'", file.c_str());
      populateRange(*font, U32(std::max(rangeStart, 0)), U32(std::max(rangeEnd, 0)),
                    "populateAllFontCacheRange");
   }
}

// A font that cannot be had makes this command do nothing.
ConsoleFunction(
   exportCachedFont, void, 6, 6,
   "(fontName, size, fileName, padding, kerning) Writes the font's glyphs side by side into one PNG "
   "strip, padding pixels around each and kerning pixels between them.")
{
   Resource<GFont> font = namedFont(argv[1], argv[2]);
   if (!font.isNull())
   {
      // The maximum is taken while the numbers are signed: a negative padding or kerning counts as
      // 0 instead of turning into a huge unsigned value.
      font->exportStrip(argv[3], U32(std::max(strToInt(argv[4]), 0)), U32(std::max(strToInt(argv[5]), 0)));
   }
}

// The strip holds pixels but no layout, so the cuts are found from the loaded font's own glyph
// sizes and these two numbers. Other values than those used for the export would shift every cut
// after the first.
ConsoleFunction(
   importCachedFont, void, 6, 6,
   "(fontName, size, fileName, padding, kerning) Reads the font's glyphs back from a strip written by "
   "exportCachedFont, with the same padding and kerning.")
{
   Resource<GFont> font = namedFont(argv[1], argv[2]);
   if (!font.isNull())
   {
      font->importStrip(argv[3], U32(std::max(strToInt(argv[4]), 0)), U32(std::max(strToInt(argv[5]), 0)));
   }
}

ConsoleFunction(duplicateCachedFont, void, 4, 4,
                "(oldFontName, oldFontSize, newFontName) Writes the cached font under a new face name.")
{
   // The new name becomes part of a file path, so it is checked before the path is built.
   if (!GFont::isCacheableFaceName(argv[3]))
   {
      Con::error("duplicateCachedFont - '%s' cannot name a font cache file.", argv[3]);
      return;
   }
   char path[Platform::MaxPathLength];
   // The size stays that of the source font: the new name "Title" with size 14 gives "Title 14
   // (ansi).uft" in the cache directory.
   strFormat(path, sizeof(path), "%s/%s %d (%s).uft", Con::getVariable("$GUI::fontCacheDirectory"), argv[3],
             strToInt(argv[2]), "ansi");
   Resource<GFont> font = namedFont(argv[1], argv[2]);
   if (font.isNull())
   {
      Con::error(" o Couldn't find font : %s", path);
      return;
   }
   writeFont(*font, path, "      o Writing duplicate font '%s' to disk...");
}

// Names each console function defined above, so a function added there needs its line here too.
void registerFontFunctions()
{
   ConsoleDeclare(populateFontCacheString);
   ConsoleDeclare(populateFontCacheRange);
   ConsoleDeclare(dumpFontCacheStatus);
   ConsoleDeclare(writeFontCache);
   ConsoleDeclare(populateAllFontCacheString);
   ConsoleDeclare(populateAllFontCacheRange);
   ConsoleDeclare(exportCachedFont);
   ConsoleDeclare(importCachedFont);
   ConsoleDeclare(duplicateCachedFont);
}
