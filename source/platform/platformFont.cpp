/*
 * Reduces a text to its first character for the per-character calls and builds the system's font.
 */
#include "platform/platformFont.h"

#include "core/unicode.h"
#include "windows/winFont.h"

bool PlatformFont::isValidChar(const UTF8* text) const
{
   return isValidChar(UTF16(oneUTF8toUTF32(text)));
}

GFont::CharInfo& PlatformFont::getCharInfo(const UTF8* text) const
{
   return getCharInfo(UTF16(oneUTF8toUTF32(text)));
}

PlatformFont* createPlatformFont(const char* faceName, U32 size, U32 charset)
{
   PlatformFont* font = new WinFont;
   if (!font->create(faceName, size, charset))
   {
      delete font;
      return nullptr;
   }
   return font;
}

U8 glyphLevelToCoverage(U8 level)
{
   // 64 * 4 is 256, which a byte would wrap to 0; 63 still gives 252.
   return level < 64 ? U8(level * 4) : 255;
}
