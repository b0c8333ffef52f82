// Stand-ins for the GL side of the texture manager until the GL function table exists: a texture
// "uploaded" gets a fresh name from a counter and counts its texels, nothing reaches a GL
// context, and the context offers no paletted textures.
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"

namespace
{
   U32 sLastName = 0;
}

bool TextureManager::uploadTexture(GBitmap* bitmap, bool, U32 startLevel, U32 kind, TextureRecord* record)
{
   record->texGLName = ++sLastName;
   const bool oneLevel = kind == BitmapTexture || kind == BitmapKeepTexture || kind == BitmapNoDownloadTexture ||
                         kind == TransientTexture;
   const U32 last = oneLevel ? startLevel : bitmap->getNumMipLevels() - 1;
   for (U32 level = startLevel; level <= last; ++level)
   {
      smTexelsLoaded += static_cast<S32>(bitmap->getWidth(level) * bitmap->getHeight(level));
   }
   return true;
}

void TextureManager::refresh(TextureRecord* record)
{
   if (record->texGLName == 0)
   {
      record->texGLName = ++sLastName;
   }
}

void TextureManager::deleteGLNames(U32, const U32*) {}

void TextureManager::applyNearestFilter(const TextureRecord*) {}

bool TextureManager::hasPalettedTexture()
{
   return false;
}
