/*
 * Reads a stored member through a window that starts where the source stands and spans the
 * member's data. Writing needs no conversion, so the destination itself is returned and no filter
 * is created.
 */
#include "core/zip/compressorStored.h"

#include "core/resizeFilterStream.h"
#include "core/zip/fileHeader.h"

Zip::CompressorStored::CompressorStored() : Compressor("Stored", Stored) {}

Stream* Zip::CompressorStored::createReadStream(const CentralDir* header, Stream* source)
{
   ResizeFilterStream* window = new ResizeFilterStream;
   if (!window->attachStream(source) ||
       !window->setStreamOffset(source->getPosition(), getDataSize(header, source)))
   {
      delete window;
      return nullptr;
   }
   return window;
}

Stream* Zip::CompressorStored::createWriteStream(const CentralDir*, Stream* destination)
{
   return destination;
}
