/*
 * Puts a deflate filter on the stream it is given, for reading or for writing. If the filter
 * cannot be attached, only the filter is deleted and the given stream stays with the caller.
 */
#include "core/zip/compressorDeflate.h"

#include "core/zip/centralDir.h"
#include "core/zip/zipSubRStream.h"
#include "core/zip/zipSubWStream.h"

Zip::CompressorDeflate::CompressorDeflate() : Compressor("Deflate", Deflated) {}

Stream* Zip::CompressorDeflate::createReadStream(const CentralDir* header, Stream* source)
{
   ZipSubRStream* stream = new ZipSubRStream;
   if (!stream->attachStream(source))
   {
      delete stream;
      return nullptr;
   }
   // The compressed size bounds the input taken from source, so it must leave out an encryption
   // header that has already been consumed.
   stream->setCompressedSize(getDataSize(header, source));
   stream->setUncompressedSize(header->mUncompressedSize);
   return stream;
}

Stream* Zip::CompressorDeflate::createWriteStream(const CentralDir*, Stream* destination)
{
   ZipSubWStream* stream = new ZipSubWStream;
   if (!stream->attachStream(destination))
   {
      delete stream;
      return nullptr;
   }
   return stream;
}
