#include "core/resourceServiceStandIns.h"

#include "platform/platformAssert.h"

// No archive is mounted until the archive reader exists.
Stream* openArchiveMemberForRead(Zip::ZipArchive*, const Zip::CentralDir*)
{
   return nullptr;
}

void deleteArchive(Zip::ZipArchive* archive)
{
   AssertFatal(archive == nullptr, "deleteArchive - no archive can have been opened");
}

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
