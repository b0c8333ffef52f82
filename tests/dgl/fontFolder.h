#pragma once
// Fonts over the fake platform font, in a scratch home whose folder "fonts" is the cache
// directory; the texture manager names sheets from "newfont_0" in every test.
#include "textureFolder.h"

#include "support/fakePlatformFont.h"

#include "core/unicode.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

class FontFolder : public TextureFolder
{
protected:
   void SetUp() override
   {
      TextureFolder::SetUp();
      std::filesystem::create_directories(path("fonts"));
      cacheDirectory = path("fonts");
      GFont::resetSheetCounterForTests();
      GFont::setPlatformFontSource(&FakePlatformFont::make);
      FakePlatformFont::missingFaces().clear();
      FakePlatformFont::requests().clear();
      dgl::resetForTests();
   }

   void TearDown() override
   {
      // Fonts hold sheet textures: they go before the texture manager.
      gResourceManager->purge();
      GFont::setPlatformFontSource(nullptr);
      dgl::resetForTests();
      TextureFolder::TearDown();
   }

   Resource<GFont> makeFont(const char* face = "Arial", U32 size = 14)
   {
      return GFont::create(cacheDirectory.c_str(), face, size);
   }

   static std::u16string utf16(const char* text)
   {
      std::u16string result(std::strlen(text) + 1, u'\0');
      result.resize(convertUTF8toUTF16(text, result.data(), U32(result.size())));
      return result;
   }

   static const UTF16* units(const std::u16string& text) { return text.c_str(); }

   std::string cacheDirectory;
};
