/*
 * Inflates one raw deflate member on demand and lets the caller seek within the result.
 * attachStream sets up the z_stream and notes where the compressed data begin; the caller then
 * sets both sizes, which attaching resets to zero. read drives the inflater and calls fillRead
 * when its input runs out. setPosition is built on read: it restarts the inflater to go back and
 * discards output through skip to go forward.
 */
#include "core/zip/zipSubRStream.h"

#include "console/console.h"
#include "host/hostZlib.h"
#include "platform/platformMemory.h"

namespace
{
   // Raw deflate data: no zlib or gzip wrapper around them.
   constexpr int RawDeflateWindowBits = -15;

   voidpf allocateForZlib(voidpf, uInt items, uInt size)
   {
      // The cast comes before the multiplication, so the product is formed in dsize_t and not in
      // uInt.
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

ZipSubRStream::ZipSubRStream()
    : mStream(nullptr), mDataStart(0), mCompressedSize(0), mInputTaken(0), mUncompressedSize(0), mPosition(0),
      mEnded(false), mInflater(nullptr)
{
   setStatus(Closed);
}

ZipSubRStream::~ZipSubRStream()
{
   detachStream();
}

bool ZipSubRStream::attachStream(Stream* inner)
{
   if (!inner)
   {
      return false;
   }
   detachStream();
   if (!HostZlib::load())
   {
      Con::error("ZipSubRStream::attachStream - The zlib library could not be loaded.");
      return false;
   }
   z_stream* inflater = new z_stream;
   memSet(inflater, 0, sizeof(*inflater));
   inflater->zalloc = allocateForZlib;
   inflater->zfree = freeForZlib;
   if (zlib().startInflate(inflater, RawDeflateWindowBits, ZLIB_VERSION, sizeof(z_stream)) != Z_OK)
   {
      delete inflater;
      return false;
   }
   mInflater = inflater;
   mStream = inner;
   mDataStart = inner->getPosition();
   mCompressedSize = 0;
   mInputTaken = 0;
   mUncompressedSize = 0;
   mPosition = 0;
   mEnded = false;
   setStatus(Ok);
   return true;
}

void ZipSubRStream::detachStream()
{
   if (mInflater)
   {
      zlib().inflateFinish(mInflater);
      delete mInflater;
      mInflater = nullptr;
   }
   mStream = nullptr;
   mCompressedSize = 0;
   mInputTaken = 0;
   mUncompressedSize = 0;
   mPosition = 0;
   mEnded = false;
   setStatus(Closed);
}

// mInputTaken gives the next offset and advances only after a successful read. With 10000
// compressed bytes the pieces are 4096, 4096 and 1808, and a fourth call returns 0.
U32 ZipSubRStream::fillRead()
{
   const U32 left = mCompressedSize - mInputTaken;
   const U32 count = left < InputBufferSize ? left : InputBufferSize;
   const U32 where = mDataStart + mInputTaken;
   // A bad status left on the inner stream forces a seek as well, even when its position is
   // already right.
   const bool moved = mStream->getStatus() != Ok || mStream->getPosition() != where;
   if (count == 0 || (moved && !mStream->setPosition(where)) || !mStream->read(count, mInputBuffer))
   {
      mInflater->next_in = mInputBuffer;
      mInflater->avail_in = 0;
      return 0;
   }
   mInputTaken += count;
   mInflater->next_in = mInputBuffer;
   mInflater->avail_in = count;
   return count;
}

void ZipSubRStream::fail(const char* reason)
{
   Con::error("ZipSubRStream::read - %s", reason);
   setStatus(IOError);
}

bool ZipSubRStream::read(U32 size, void* buffer)
{
   if (size == 0)
   {
      return true;
   }
   // An earlier EOS or IOError sticks here. setPosition clears EOS, but IOError goes away only
   // through a restart.
   if (getStatus() != Ok)
   {
      return false;
   }
   const U32 left = mUncompressedSize - mPosition;
   if (mEnded || left == 0)
   {
      setStatus(EOS);
      return false;
   }

   // With 100 bytes left and 300 asked for, wanted is 100: those are delivered, then the last test
   // below sets EOS and returns false.
   const U32 wanted = size < left ? size : left;
   mInflater->next_out = static_cast<Bytef*>(buffer);
   mInflater->avail_out = wanted;
   int result = Z_OK;
   // Every pass either moves bytes or ends the loop, so a stream that cannot go on never spins.
   while (mInflater->avail_out != 0)
   {
      if (mInflater->avail_in == 0)
      {
         // The count can be ignored: without new input the inflater soon makes no progress and
         // answers Z_BUF_ERROR, which ends the loop.
         fillRead();
      }
      result = zlib().inflateData(mInflater, Z_SYNC_FLUSH);
      if (result == Z_STREAM_END)
      {
         mEnded = true;
         break;
      }
      if (result != Z_OK)
      {
         break;
      }
   }
   // avail_out is the part left unfilled, so the position also counts bytes delivered before an
   // error.
   mPosition += wanted - mInflater->avail_out;

   if (result != Z_OK && result != Z_STREAM_END)
   {
      // Z_BUF_ERROR only says that no progress was possible. Input still untaken points to a
      // failed inner read; otherwise the data ran out before the deflate stream ended.
      if (result != Z_BUF_ERROR)
      {
         fail("The compressed data of the member are corrupt.");
      }
      else if (mInputTaken < mCompressedSize)
      {
         fail("The compressed data of the member could not be read.");
      }
      else
      {
         fail("The compressed data of the member end too early.");
      }
      return false;
   }
   if (mEnded && mPosition < mUncompressedSize)
   {
      fail("The member holds fewer bytes than its header says.");
      return false;
   }
   if (wanted < size)
   {
      setStatus(EOS);
      return false;
   }
   return true;
}

bool ZipSubRStream::hasCapability(U32 bits) const
{
   return (bits & (StreamRead | StreamPosition)) != 0;
}

U32 ZipSubRStream::getPosition() const
{
   return mPosition;
}

// Leaves the inner stream alone. Dropping the buffered input and zeroing mInputTaken makes the
// next fillRead start from mDataStart again.
bool ZipSubRStream::restart()
{
   if (!mInflater || zlib().inflateRestart(mInflater) != Z_OK)
   {
      return false;
   }
   mInflater->next_in = mInputBuffer;
   mInflater->avail_in = 0;
   mInputTaken = 0;
   mPosition = 0;
   mEnded = false;
   setStatus(Ok);
   return true;
}

bool ZipSubRStream::skip(U32 count)
{
   U8 block[SkipBlockSize];
   while (count != 0)
   {
      const U32 piece = count < SkipBlockSize ? count : SkipBlockSize;
      if (!read(piece, block))
      {
         return false;
      }
      count -= piece;
   }
   return true;
}

bool ZipSubRStream::setPosition(U32 position)
{
   if (!mStream || position > mUncompressedSize)
   {
      return false;
   }
   // From position 5000, going to 3000 restarts and inflates 3000 bytes again, while going to 7000
   // inflates just the next 2000.
   if (position == 0 || position < mPosition)
   {
      if (!restart())
      {
         return false;
      }
   }
   else if (getStatus() == EOS)
   {
      // A read past the end left EOS; a place inside the member can still be reached.
      setStatus(Ok);
   }
   return skip(position - mPosition);
}

U32 ZipSubRStream::getStreamSize()
{
   return mUncompressedSize;
}
