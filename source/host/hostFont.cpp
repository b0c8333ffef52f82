#include "host/hostFont.h"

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

namespace
{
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
         if (!FcInit())
         {
            return nullptr;
         }
         sFontconfigStarted = true;
      }
      FcPattern* pattern = FcPatternCreate();
      if (pattern == nullptr)
      {
         return nullptr;
      }
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
      FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
      FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result = FcResultNoMatch;
      FcPattern* match = FcFontMatch(nullptr, pattern, &result);
      FcPatternDestroy(pattern);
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
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
      {
         if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch)
         {
            index = 0;
         }
         if (FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face) != 0)
         {
            face = nullptr;
         }
      }
      FcPatternDestroy(match);
      return face;
   }

   S32 roundedPixels(FT_Pos value)
   {
      return S32((value + 32) >> 6);
   }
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
      FT_Done_FreeType(sLibrary);
      sLibrary = nullptr;
   }
   sContextOpen = false;
   if (sFontconfigStarted)
   {
      FcFini();
      sFontconfigStarted = false;
   }
}

Host::FontFace* Host::openFontFace(const char* family, U32 cellHeight)
{
   if (!sContextOpen || family == nullptr || cellHeight == 0)
   {
      return nullptr;
   }
   if (sLibrary == nullptr && FT_Init_FreeType(&sLibrary) != 0)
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
   if (FT_Request_Size(face, &request) != 0)
   {
      FT_Done_Face(face);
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
      FT_Done_Face(face->face);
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
   if (FT_Load_Char(ft, FT_ULong(character), FT_LOAD_RENDER) != 0)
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
   if (FT_Load_Char(face->face, FT_ULong(character), FT_LOAD_DEFAULT) != 0)
   {
      return 0;
   }
   return roundedPixels(face->face->glyph->advance.x);
}
