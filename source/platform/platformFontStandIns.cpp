// Stand-in for the system's fonts until the glyph renderer exists: no face can be made, so fonts
// come only from their cache files, and the character forms of the interface decode the first
// character as the renderer will.
#include "platform/platformFont.h"

#include "core/unicode.h"

bool PlatformFont::isValidChar(const UTF8* text) const
{
   return isValidChar(UTF16(oneUTF8toUTF32(text)));
}

GFont::CharInfo& PlatformFont::getCharInfo(const UTF8* text) const
{
   return getCharInfo(UTF16(oneUTF8toUTF32(text)));
}

PlatformFont* createPlatformFont(const char*, U32, U32)
{
   return nullptr;
}
