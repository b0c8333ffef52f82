#pragma once
// A texture that takes a copy of a rectangle of the back buffer whenever it is asked to. The copy
// stays on the graphics card; the texture is made again, blank, after the texture manager's GL
// textures are killed and resurrected, and filled again by the next update.

#include "dgl/textureManager.h"
#include "math/mRect.h"

class DynamicTexture
{
public:
   DynamicTexture();
   ~DynamicTexture();
   DynamicTexture(const DynamicTexture&) = delete;
   DynamicTexture& operator=(const DynamicTexture&) = delete;

   // The rectangle is in window coordinates, y down from the top. The first call makes the
   // texture; a rectangle larger than the texture holds replaces it with one of exactly its size.
   void setUpdateRect(const RectI& rect);
   // Copies the rectangle into the texture, bottom row first; nothing before a rectangle is set.
   void update();
   // A locked reference to the texture, empty while there is none.
   TextureRef getTextureRef() const { return mTexture; }

private:
   static void onTextureEvent(U32 event, void* userData);
   // A blank RGBA texture of that size, clamped, held by this object.
   void createTexture(S32 width, S32 height);

   TextureRef mTexture;
   S32 mTextureWidth = 0;
   S32 mTextureHeight = 0;
   U32 mEventCallbackKey;
   // In GL window coordinates: origin at the bottom left.
   RectI mUpdateRect;
   bool mRectSet = false;
};
