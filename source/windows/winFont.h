#pragma once
// The platform font of the desktop shell, rendered through the host's glyph renderer.

#include "platform/platformFont.h"

namespace Host
{
   struct FontFace;
}

class WinFont : public PlatformFont
{
public:
   ~WinFont() override;

   bool isValidChar(UTF16 character) const override;
   U32 getFontHeight() const override;
   U32 getFontBaseLine() const override;
   GFont::CharInfo& getCharInfo(UTF16 character) const override;
   bool create(const char* faceName, U32 size, U32 charset) override;

   using PlatformFont::getCharInfo;
   using PlatformFont::isValidChar;

private:
   Host::FontFace* mFace = nullptr;
   S32 mHeight = 0;
   S32 mAscent = 0;
};
