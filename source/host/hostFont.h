#pragma once
// Glyph rendering for the platform font: faces are matched by family name through fontconfig
// and rendered by FreeType. A substitute face counts as found, as a system font mapper would
// give one; only a machine without any font fails.

#include "platform/types.h"

namespace Host
{
   // The shared font context: created before the application runs and released after it.
   // Faces can be opened only while it exists; releasing it releases every face.
   void createFontContext();
   // Loads fontconfig and FreeType on the first call; false when either does not load or lacks a
   // function. A failed load is tried again at the next call.
   bool loadFontLibraries();
   void destroyFontContext();

   struct FontFace;

   // The best face for the family at a cell height of cellHeight pixels; nullptr when there is
   // no font context, no font at all or the size cannot be set.
   FontFace* openFontFace(const char* family, U32 cellHeight);
   void closeFontFace(FontFace* face);

   // Cell height and ascent in whole pixels.
   void getFontMetrics(const FontFace* face, S32& height, S32& ascent);

   struct GlyphOutline
   {
      S32 width;
      S32 height;
      // From the pen position to the image's left edge, and from the baseline up to its top.
      S32 xOrigin;
      S32 yOrigin;
      S32 xIncrement;
   };

   constexpr U32 GlyphBufferSize = 65536;
   constexpr U8 GlyphFullLevel = 64;

   // Renders the character's outline into buffer as coverage levels 0 to GlyphFullLevel, rows
   // from the top, each row padded to a multiple of 4 bytes; rows that would pass the buffer's
   // end are left out. False when the character has no outline (a blank, say).
   bool renderGlyph(FontFace* face, UTF16 character, GlyphOutline& outline, U8* buffer);
   // The pen advance of the character in pixels.
   S32 getCharacterAdvance(FontFace* face, UTF16 character);
}
