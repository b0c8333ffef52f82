#include "dgl/gBitmap.h"

// No image reader exists yet: no file becomes a bitmap.

ResourceInstance* createJpgBitmapResource(Stream& stream)
{
   (void)stream;
   return nullptr;
}

ResourceInstance* createGifBitmapResource(Stream& stream)
{
   (void)stream;
   return nullptr;
}

ResourceInstance* createBmpBitmapResource(Stream& stream)
{
   (void)stream;
   return nullptr;
}

ResourceInstance* createBm8BitmapResource(Stream& stream)
{
   (void)stream;
   return nullptr;
}

ResourceInstance* createDbmBitmapResource(Stream& stream)
{
   (void)stream;
   return nullptr;
}

ResourceInstance* createPngBitmapResource(Stream& stream)
{
   (void)stream;
   return nullptr;
}
