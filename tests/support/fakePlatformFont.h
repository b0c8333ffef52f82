#pragma once
// A platform font with fixed glyph boxes and advances, for packing and layout: every character
// but 0 is valid; a space has no image; 'W' is wider than its advance. Faces listed in
// FakePlatformFont::missingFaces() cannot be made. Install it with GFont::setPlatformFontSource.

#include "dgl/gFont.h"
#include "platform/platformFont.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

class FakePlatformFont : public PlatformFont
{
public:
   static constexpr U32 Height = 20;
   static constexpr U32 BaseLine = 16;
   static constexpr S32 GlyphWidth = 8;
   static constexpr S32 GlyphHeight = 12;
   static constexpr S32 Advance = 9;
   static constexpr S32 WideWidth = 14;
   static constexpr S32 SpaceAdvance = 5;

   static std::set<std::string>& missingFaces()
   {
      static std::set<std::string> faces;
      return faces;
   }

   // The faces asked for, in order.
   static std::vector<std::string>& requests()
   {
      static std::vector<std::string> faces;
      return faces;
   }

   static PlatformFont* make(const char* faceName, U32 size, U32 charset)
   {
      requests().push_back(faceName);
      FakePlatformFont* font = new FakePlatformFont;
      if (!font->create(faceName, size, charset))
      {
         delete font;
         return nullptr;
      }
      return font;
   }

   using PlatformFont::getCharInfo;
   using PlatformFont::isValidChar;

   bool isValidChar(UTF16 character) const override { return character != 0; }
   U32 getFontHeight() const override { return Height; }
   U32 getFontBaseLine() const override { return BaseLine; }

   GFont::CharInfo& getCharInfo(UTF16 character) const override
   {
      mRecord = GFont::CharInfo();
      mRecord.bitmapIndex = GFont::NoSheet;
      if (character == ' ')
      {
         mRecord.bitmapIndex = 0;
         mRecord.xIncrement = SpaceAdvance;
         return mRecord;
      }
      mRecord.width = character == 'W' ? WideWidth : GlyphWidth;
      mRecord.height = GlyphHeight;
      mRecord.xOrigin = 1;
      mRecord.yOrigin = 12;
      mRecord.xIncrement = Advance;
      mRecord.bitmapData = new U8[mRecord.width * mRecord.height];
      std::memset(mRecord.bitmapData, 0xFF, mRecord.width * mRecord.height);
      return mRecord;
   }

   bool create(const char* faceName, U32 size, U32) override
   {
      return faceName != nullptr && size != 0 && missingFaces().count(faceName) == 0;
   }

private:
   mutable GFont::CharInfo mRecord = {};
};
