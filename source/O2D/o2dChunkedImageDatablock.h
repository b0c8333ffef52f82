#pragma once
// A bitmap too large for a texture page, loaded as a chunked texture of the texture manager (a
// grid of textures of at most 256 x 256) for chunked sprites to draw without packing.

#include "O2D/o2dBaseDatablock.h"
#include "dgl/textureManager.h"

class o2dChunkedImageDatablock : public o2dBaseDatablock
{
   typedef o2dBaseDatablock Parent;

public:
   ConsoleClass(o2dChunkedImageDatablock);
   static void initPersistFields();

   o2dChunkedImageDatablock();

   // Registers only when the image loads.
   bool onAdd() override;

   // Loads imageName; the datablock is valid when it did.
   void calculateChunkedImage();
   const ChunkedTextureRef& getChunkedTexture() const { return mChunkedTexture; }

private:
   StringTableEntry mImageName;
   ChunkedTextureRef mChunkedTexture;
};
