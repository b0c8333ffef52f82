#include "host/hostFont.h"

#include "host/hostLibrary.h"
#include "platform/platformMemory.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

struct Host::FontFace
{
   FT_Face face;
   // The context the face belongs to.
   U32 context;
};

// One row per function the font code calls: the library's name and the table's member.
#define ORBRIX_FONTCONFIG_FUNCTIONS(X)                                                                       \
   X(FcInit, init)                                                                                           \
   X(FcFini, fini)                                                                                           \
   X(FcPatternCreate, patternCreate)                                                                         \
   X(FcPatternAddString, patternAddString)                                                                   \
   X(FcPatternAddBool, patternAddBool)                                                                       \
   X(FcConfigSubstitute, configSubstitute)                                                                   \
   X(FcDefaultSubstitute, defaultSubstitute)                                                                 \
   X(FcFontMatch, fontMatch)                                                                                 \
   X(FcPatternDestroy, patternDestroy)                                                                       \
   X(FcPatternGetString, patternGetString)                                                                   \
   X(FcPatternGetInteger, patternGetInteger)

#define ORBRIX_FREETYPE_FUNCTIONS(X)                                                                         \
   X(FT_Init_FreeType, initFreeType)                                                                         \
   X(FT_Done_FreeType, doneFreeType)                                                                         \
   X(FT_New_Face, newFace)                                                                                   \
   X(FT_Done_Face, doneFace)                                                                                 \
   X(FT_Request_Size, requestSize)                                                                           \
   X(FT_Load_Char, loadChar)

namespace
{
   struct FontLibraries
   {
#define ORBRIX_FONT_MEMBER(function, member) decltype(&function) member;
      ORBRIX_FONTCONFIG_FUNCTIONS(ORBRIX_FONT_MEMBER)
      ORBRIX_FREETYPE_FUNCTIONS(ORBRIX_FONT_MEMBER)
#undef ORBRIX_FONT_MEMBER
   };

   // Loaded with the first face a game asks for, and kept for the life of the process: fontconfig
   // and FreeType bring a dozen libraries that a game drawing no text never needs.
   FontLibraries sFonts;
   bool sFontLibrariesLoaded = false;

   // FreeType sets up every font driver it has when it starts, memory that a game drawing no text
   // would keep for nothing, so it starts with the first face a context asks for.
   FT_Library sLibrary = nullptr;
   bool sContextOpen = false;
   // Counts the contexts created, so that a face outliving its context is known.
   U32 sContext = 0;
   // fontconfig reads its whole configuration when it starts, most of the time a game that draws
   // no text takes to start, so it starts with the first face asked for.
   bool sFontconfigStarted = false;

   // fontconfig's best match for the family, with its substitutions applied; the caller
   // destroys it.
   FcPattern* matchFont(const char* family)
   {
      if (!sFontconfigStarted)
      {
         if (!sFonts.init())
         {
            return nullptr;
         }
         sFontconfigStarted = true;
      }
      FcPattern* pattern = sFonts.patternCreate();
      if (pattern == nullptr)
      {
         return nullptr;
      }
      sFonts.patternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
      sFonts.patternAddBool(pattern, FC_SCALABLE, FcTrue);
      sFonts.configSubstitute(nullptr, pattern, FcMatchPattern);
      sFonts.defaultSubstitute(pattern);
      FcResult result = FcResultNoMatch;
      FcPattern* match = sFonts.fontMatch(nullptr, pattern, &result);
      sFonts.patternDestroy(pattern);
      return match;
   }

   FT_Face openMatchedFace(FT_Library library, const char* family)
   {
      FcPattern* match = matchFont(family);
      if (match == nullptr)
      {
         return nullptr;
      }
      FcChar8* file = nullptr;
      int index = 0;
      FT_Face face = nullptr;
      if (sFonts.patternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
      {
         if (sFonts.patternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch)
         {
            index = 0;
         }
         if (sFonts.newFace(library, reinterpret_cast<const char*>(file), index, &face) != 0)
         {
            face = nullptr;
         }
      }
      sFonts.patternDestroy(match);
      return face;
   }

   S32 roundedPixels(FT_Pos value)
   {
      return S32((value + 32) >> 6);
   }
}

bool Host::loadFontLibraries()
{
   if (sFontLibrariesLoaded)
   {
      return true;
   }
   void* fontconfig = HostLibrary::load("fontconfig");
   void* freetype = HostLibrary::load("freetype");
   if (fontconfig == nullptr || freetype == nullptr)
   {
      return false;
   }
   bool complete = true;
#define ORBRIX_FONTCONFIG_BIND(function, member)                                                             \
   complete = HostLibrary::bind(fontconfig, #function, sFonts.member) && complete;
#define ORBRIX_FREETYPE_BIND(function, member)                                                               \
   complete = HostLibrary::bind(freetype, #function, sFonts.member) && complete;
   ORBRIX_FONTCONFIG_FUNCTIONS(ORBRIX_FONTCONFIG_BIND)
   ORBRIX_FREETYPE_FUNCTIONS(ORBRIX_FREETYPE_BIND)
#undef ORBRIX_FREETYPE_BIND
#undef ORBRIX_FONTCONFIG_BIND
   sFontLibrariesLoaded = complete;
   return sFontLibrariesLoaded;
}

void Host::createFontContext()
{
   if (!sContextOpen)
   {
      sContextOpen = true;
      sContext++;
   }
}

void Host::destroyFontContext()
{
   if (sLibrary != nullptr)
   {
      sFonts.doneFreeType(sLibrary);
      sLibrary = nullptr;
   }
   sContextOpen = false;
   if (sFontconfigStarted)
   {
      sFonts.fini();
      sFontconfigStarted = false;
   }
}

Host::FontFace* Host::openFontFace(const char* family, U32 cellHeight)
{
   if (!sContextOpen || family == nullptr || cellHeight == 0 || !loadFontLibraries())
   {
      return nullptr;
   }
   if (sLibrary == nullptr && sFonts.initFreeType(&sLibrary) != 0)
   {
      sLibrary = nullptr;
      return nullptr;
   }
   FT_Face face = openMatchedFace(sLibrary, family);
   if (face == nullptr)
   {
      return nullptr;
   }
   // The size names the whole cell, ascent plus descent, as a font mapper's cell height does.
   FT_Size_RequestRec request = {};
   request.type = FT_SIZE_REQUEST_TYPE_CELL;
   request.height = FT_Long(cellHeight) * 64;
   if (sFonts.requestSize(face, &request) != 0)
   {
      sFonts.doneFace(face);
      return nullptr;
   }
   return new FontFace{face, sContext};
}

void Host::closeFontFace(FontFace* face)
{
   if (face == nullptr)
   {
      return;
   }
   // Releasing the context released its faces already.
   if (sLibrary != nullptr && face->context == sContext)
   {
      sFonts.doneFace(face->face);
   }
   delete face;
}

void Host::getFontMetrics(const FontFace* face, S32& height, S32& ascent)
{
   const FT_Size_Metrics& metrics = face->face->size->metrics;
   ascent = S32(metrics.ascender >> 6);
   height = S32((metrics.ascender - metrics.descender) >> 6);
}

bool Host::renderGlyph(FontFace* face, UTF16 character, GlyphOutline& outline, U8* buffer)
{
   FT_Face ft = face->face;
   if (sFonts.loadChar(ft, FT_ULong(character), FT_LOAD_RENDER) != 0)
   {
      return false;
   }
   const FT_GlyphSlot slot = ft->glyph;
   const FT_Bitmap& bitmap = slot->bitmap;
   if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
   {
      return false;
   }
   outline.width = S32(bitmap.width);
   outline.height = S32(bitmap.rows);
   outline.xOrigin = slot->bitmap_left;
   outline.yOrigin = slot->bitmap_top;
   outline.xIncrement = roundedPixels(slot->advance.x);

   const U32 paddedWidth = (bitmap.width + 3) & ~3u;
   const U32 maxLevel = bitmap.num_grays > 1 ? U32(bitmap.num_grays - 1) : 1;
   const S32 pitch = bitmap.pitch;
   memSet(buffer, 0, GlyphBufferSize);
   for (U32 row = 0; row < bitmap.rows && (row + 1) * paddedWidth <= GlyphBufferSize; row++)
   {
      const U8* source =
         pitch >= 0 ? bitmap.buffer + S64(row) * pitch : bitmap.buffer + S64(bitmap.rows - 1 - row) * -pitch;
      U8* target = buffer + row * paddedWidth;
      for (U32 column = 0; column < bitmap.width; column++)
      {
         target[column] = U8((source[column] * GlyphFullLevel + maxLevel / 2) / maxLevel);
      }
   }
   return true;
}

S32 Host::getCharacterAdvance(FontFace* face, UTF16 character)
{
   if (sFonts.loadChar(face->face, FT_ULong(character), FT_LOAD_DEFAULT) != 0)
   {
      return 0;
   }
   return roundedPixels(face->face->glyph->advance.x);
}
