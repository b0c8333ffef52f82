#pragma once
// Fonts rendered by the system, one glyph at a time, for the font cache.

#include "dgl/gFont.h"
#include "platform/types.h"

class PlatformFont
{
public:
   virtual bool isValidChar(const UTF8* text) const;
   virtual bool isValidChar(UTF16 character) const = 0;
   virtual U32 getFontHeight() const = 0;
   // Pixels from the top of the cell to the baseline.
   virtual U32 getFontBaseLine() const = 0;
   // The record is shared and overwritten by the next call; its pixel block passes to the
   // caller.
   virtual GFont::CharInfo& getCharInfo(const UTF8* text) const;
   virtual GFont::CharInfo& getCharInfo(UTF16 character) const = 0;
   virtual bool create(const char* faceName, U32 size, U32 charset) = 0;
   virtual ~PlatformFont() = default;
};

// The font of that face (or the system's substitute) with a cell height of size pixels; nullptr
// when it cannot be made. The character set is not used.
PlatformFont* createPlatformFont(const char* faceName, U32 size, U32 charset);

// A glyph level of the system's 65-level coverage (0 to 64) as a coverage byte.
U8 glyphLevelToCoverage(U8 level);
