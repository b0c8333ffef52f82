/*
 * Compresses written bytes as raw deflate data and passes them to the inner stream in large
 * pieces. attachStream creates the deflater and its output buffer, and write feeds the deflater,
 * calling flushOutput when the buffer is full. The inner stream must still be there when
 * detachStream runs, because the end of the deflate data is produced and written then.
 */
#include "core/zip/zipSubWStream.h"

#include "console/console.h"
#include "host/hostZlib.h"
#include "platform/platformMemory.h"

namespace
{
   constexpr int RawDeflateWindowBits = -15;
   constexpr int DeflateMemoryLevel = 9;

   voidpf allocateForZlib(voidpf, uInt items, uInt size)
   {
      return memAlloc(static_cast<dsize_t>(items) * size);
   }

   void freeForZlib(voidpf, voidpf block)
   {
      memFree(block);
   }

   // Only once the library has loaded for the stream being worked on.
   const HostZlib::Library& zlib()
   {
      return *HostZlib::load();
   }
}

ZipSubWStream::ZipSubWStream() : mStream(nullptr), mDeflater(nullptr), mOutputBuffer(nullptr)
{
   setStatus(Closed);
}

ZipSubWStream::~ZipSubWStream()
{
   detachStream();
}

bool ZipSubWStream::attachStream(Stream* inner)
{
   if (!inner)
   {
      return false;
   }
   detachStream();
   if (!HostZlib::load())
   {
      Con::error("ZipSubWStream::attachStream - The zlib library could not be loaded.");
      return false;
   }
   z_stream* deflater = new z_stream;
   memSet(deflater, 0, sizeof(*deflater));
   deflater->zalloc = allocateForZlib;
   deflater->zfree = freeForZlib;
   if (zlib().startDeflate(deflater, Z_DEFAULT_COMPRESSION, Z_DEFLATED, RawDeflateWindowBits,
                           DeflateMemoryLevel, Z_DEFAULT_STRATEGY, ZLIB_VERSION, sizeof(z_stream)) != Z_OK)
   {
      delete deflater;
      return false;
   }
   // The output buffer is allocated only after the deflater has started, so a failed start has
   // just the z_stream to free.
   mDeflater = deflater;
   mOutputBuffer = static_cast<U8*>(memAlloc(OutputBufferSize));
   mDeflater->next_out = mOutputBuffer;
   mDeflater->avail_out = OutputBufferSize;
   mStream = inner;
   setStatus(Ok);
   return true;
}

bool ZipSubWStream::flushOutput()
{
   // With 0x1FFF00 of the 0x200000 bytes still free, 0x100 bytes are written.
   const U32 filled = OutputBufferSize - mDeflater->avail_out;
   mDeflater->next_out = mOutputBuffer;
   mDeflater->avail_out = OutputBufferSize;
   return filled == 0 || mStream->write(filled, mOutputBuffer);
}

void ZipSubWStream::detachStream()
{
   if (!mDeflater)
   {
      return;
   }
   mDeflater->next_in = nullptr;
   mDeflater->avail_in = 0;
   int result = Z_OK;
   // Z_FINISH answers Z_OK while output is still waiting for room, so the buffer is emptied and
   // the call repeated until Z_STREAM_END or an error.
   while (result == Z_OK || result == Z_BUF_ERROR)
   {
      if (mDeflater->avail_out == 0)
      {
         flushOutput();
      }
      result = zlib().deflateData(mDeflater, Z_FINISH);
      // No progress although there is room would repeat for ever, so the loop stops here.
      if (result == Z_BUF_ERROR && mDeflater->avail_out != 0)
      {
         break;
      }
   }
   flushOutput();
   zlib().deflateFinish(mDeflater);
   delete mDeflater;
   mDeflater = nullptr;
   memFree(mOutputBuffer);
   mOutputBuffer = nullptr;
   mStream = nullptr;
   setStatus(Closed);
}

bool ZipSubWStream::read(U32, void*)
{
   setStatus(IllegalCall);
   return false;
}

bool ZipSubWStream::write(U32 size, const void* buffer)
{
   if (size == 0)
   {
      return true;
   }
   if (getStatus() == Closed)
   {
      return false;
   }
   mDeflater->next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
   mDeflater->avail_in = size;
   // The input is used up before a successful return, so the caller may reuse its buffer. The
   // compressed result may stay in the deflater or the output buffer until later.
   while (mDeflater->avail_in != 0)
   {
      if (mDeflater->avail_out == 0 && !flushOutput())
      {
         setStatus(IOError);
         return false;
      }
      zlib().deflateData(mDeflater, Z_NO_FLUSH);
   }
   setStatus(Ok);
   return true;
}

bool ZipSubWStream::hasCapability(U32 bits) const
{
   return (bits & StreamWrite) != 0;
}
