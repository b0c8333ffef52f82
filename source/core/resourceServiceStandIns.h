#pragma once
// Stand-ins for the services that the resource manager calls and that are built later: the zip
// archive reader and the readers of bitmaps, fonts and shapes. Each keeps the contract of the
// service it stands for and goes when that service exists.

#include "platform/types.h"

class ResourceInstance;
class Stream;

namespace Zip
{
   class CentralDir;
   class ZipArchive;
}

// The read chain of one member of a mounted archive (ZipArchive::openFileForRead), or null.
Stream* openArchiveMemberForRead(Zip::ZipArchive* archive, const Zip::CentralDir* entry);
// Deleting an archive when the object of its file goes away.
void deleteArchive(Zip::ZipArchive* archive);

// The bitmap, font cache and 3D shape readers: a new instance read from the stream, or null when
// the file cannot be read.
ResourceInstance* createJpgBitmapResource(Stream& stream);
ResourceInstance* createGifBitmapResource(Stream& stream);
ResourceInstance* createBmpBitmapResource(Stream& stream);
ResourceInstance* createBm8BitmapResource(Stream& stream);
ResourceInstance* createDbmBitmapResource(Stream& stream);
ResourceInstance* createPngBitmapResource(Stream& stream);
ResourceInstance* createFontResource(Stream& stream);
ResourceInstance* createShapeResource(Stream& stream);
