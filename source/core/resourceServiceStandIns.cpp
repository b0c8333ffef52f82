#include "core/resourceServiceStandIns.h"

// Until the readers exist, no file of these types can be read.
ResourceInstance* createJpgBitmapResource(Stream&)
{
   return nullptr;
}

ResourceInstance* createGifBitmapResource(Stream&)
{
   return nullptr;
}

ResourceInstance* createBmpBitmapResource(Stream&)
{
   return nullptr;
}

ResourceInstance* createBm8BitmapResource(Stream&)
{
   return nullptr;
}

ResourceInstance* createDbmBitmapResource(Stream&)
{
   return nullptr;
}

ResourceInstance* createPngBitmapResource(Stream&)
{
   return nullptr;
}

ResourceInstance* createFontResource(Stream&)
{
   return nullptr;
}

ResourceInstance* createShapeResource(Stream&)
{
   return nullptr;
}
