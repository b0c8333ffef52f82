/*
 * Keeps the compressors in a linked list threaded through the objects themselves: constructing one
 * links it in, destroying one takes it out. The two built-in compressors are static locals of the
 * lookup, so the first lookup creates them.
 */
#include "core/zip/compressor.h"

#include "core/zip/centralDir.h"
#include "core/zip/compressorDeflate.h"
#include "core/zip/compressorStored.h"
#include "core/zip/zipCryptRStream.h"

namespace
{
   Zip::Compressor* sCompressors = nullptr;
}

Zip::Compressor::Compressor(const char* name, S32 method) : mNext(sCompressors), mName(name), mMethod(method)
{
   sCompressors = this;
}

Zip::Compressor::~Compressor()
{
   Compressor** link = &sCompressors;
   while (*link && *link != this)
   {
      link = &(*link)->mNext;
   }
   if (*link)
   {
      *link = mNext;
   }
}

Zip::Compressor* Zip::Compressor::findCompressor(S32 method)
{
   // Stored is constructed first and deflate second, so deflate stands ahead of stored in the
   // list.
   static CompressorStored stored;
   static CompressorDeflate deflate;
   for (Compressor* compressor = sCompressors; compressor; compressor = compressor->mNext)
   {
      if (compressor->mMethod == method)
      {
         return compressor;
      }
   }
   return nullptr;
}

U32 Zip::Compressor::getDataSize(const CentralDir* header, Stream* source)
{
   if (dynamic_cast<ZipCryptRStream*>(source))
   {
      // With a 12-byte encryption header, a compressed size of 112 leaves 100 bytes. The size must
      // be at least that of the header, or the subtraction wraps; openFileForRead checks this
      // before it creates the decryption stream.
      return header->mCompressedSize - ZipCryptRStream::EncryptionHeaderSize;
   }
   return header->mCompressedSize;
}
