/*
 * Buffers reads and writes of a platform file through one aligned block. While mBufferHead is set,
 * the stream's position is mBufferPosition and the file's own position may differ; otherwise the
 * file's position counts. Reads and writes use up the buffered stretch first, then either start a
 * new stretch or go straight to the file when the rest crosses a block end. mDirty marks a stretch
 * that the file lacks, so flush() has to come before the buffer is dropped or refilled.
 */
#include "core/fileStream.h"

#include "platform/platformMemory.h"

namespace
{
   // Marks the buffer as empty; 0 would not do, as it is a real file offset.
   constexpr U32 BufferEmpty = U32_MAX;
   constexpr U32 BlockMask = FileStream::BufferSize - 1;

   static_assert((FileStream::BufferSize & BlockMask) == 0, "blocks are a power of two");
   static_assert(U32(Stream::Ok) == U32(File::Ok) && U32(Stream::IOError) == U32(File::IOError) &&
                    U32(Stream::EOS) == U32(File::EOS) &&
                    U32(Stream::IllegalCall) == U32(File::IllegalCall) &&
                    U32(Stream::Closed) == U32(File::Closed) &&
                    U32(Stream::UnknownError) == U32(File::UnknownError),
                 "a file's status is taken over as it is");

   // The offset of the last byte in position's block: 10000 gives 16383, and offsetInBlock(10000)
   // is 1808.
   U32 blockEnd(U32 position)
   {
      return position | BlockMask;
   }

   U32 offsetInBlock(U32 position)
   {
      return position & BlockMask;
   }

   // True when count bytes from position run past the end of position's block.
   bool crossesBlock(U32 position, U32 count)
   {
      // The sum is taken in 64 bits so that a huge count cannot wrap. At position 8190 a count of
      // 2 still fits, while 3 crosses.
      return static_cast<U64>(offsetInBlock(position)) + count > FileStream::BufferSize;
   }

   U32 minU32(U32 a, U32 b)
   {
      return b < a ? b : a;
   }

   bool isUsable(File::Status status)
   {
      return status == File::Ok || status == File::EOS;
   }
}

FileStream::FileStream() : mCapabilities(0)
{
   clearBuffer();
}

FileStream::~FileStream()
{
   close();
}

bool FileStream::open(const char* path, File::AccessMode accessMode)
{
   close();
   if (mFile.open(path, accessMode) != File::Ok)
   {
      setStatusFromFile();
      return false;
   }
   switch (accessMode)
   {
      case File::Read:
         mCapabilities = StreamRead | StreamPosition;
         break;
      case File::Write:
      case File::WriteAppend:
         mCapabilities = StreamWrite | StreamPosition;
         break;
      case File::ReadWrite:
         mCapabilities = StreamRead | StreamWrite | StreamPosition;
         break;
   }
   setStatusFromFile();
   return true;
}

void FileStream::close()
{
   if (getStatus() == Closed)
   {
      return;
   }
   // Has to run while the file is open and before clearBuffer() forgets the pending bytes.
   flush();
   mFile.close();
   mCapabilities = 0;
   setStatus(Closed);
   clearBuffer();
}

bool FileStream::flush()
{
   if (!mDirty)
   {
      return true;
   }
   // Filling the buffer leaves the file's position behind the stretch, so writing it back starts
   // by returning to its head.
   if (mFile.getPosition() != mBufferHead && !isUsable(mFile.setPosition(mBufferHead)))
   {
      setStatusFromFile();
      return false;
   }
   mFile.write(mBufferTail - mBufferHead + 1,
               reinterpret_cast<const char*>(mBuffer + offsetInBlock(mBufferHead)));
   setStatusFromFile();
   if (!isUsable(mFile.getStatus()))
   {
      return false;
   }
   // The stretch stays buffered and usable; only its pending state ends. After a failure it
   // remains dirty.
   mDirty = false;
   return true;
}

bool FileStream::read(U32 size, void* buffer)
{
   if (!hasCapability(StreamRead))
   {
      setStatus(IllegalCall);
      return false;
   }
   if (getStatus() != Ok)
   {
      return false;
   }
   if (size == 0)
   {
      return true;
   }
   U8* destination = static_cast<U8*>(buffer);
   U32 remaining = size;

   if (hasBufferedData())
   {
      // The position may be one past the tail once everything buffered is consumed; nothing is
      // available then.
      const U32 available = mBufferPosition <= mBufferTail ? mBufferTail - mBufferPosition + 1 : 0;
      const U32 count = minU32(available, remaining);
      memCopy(destination, mBuffer + offsetInBlock(mBufferPosition), count);
      mBufferPosition += count;
      destination += count;
      remaining -= count;
      if (remaining == 0)
      {
         return true;
      }
      if (!flush())
      {
         return false;
      }
      // Only the head is reset. clearBuffer() would also drop mEndOfFile, which the next check
      // needs. The file now stands just past the old tail, where the rest of the request begins.
      mBufferHead = BufferEmpty;
   }
   if (mEndOfFile)
   {
      setStatus(EOS);
      return false;
   }

   const U32 position = mFile.getPosition();
   if (crossesBlock(position, remaining))
   {
      clearBuffer();
      mFile.read(remaining, reinterpret_cast<char*>(destination));
      setStatusFromFile();
      if (getStatus() == EOS)
      {
         mEndOfFile = true;
      }
      return getStatus() == Ok;
   }
   if (!fillBuffer(position))
   {
      return false;
   }
   const U32 available = hasBufferedData() ? mBufferTail - mBufferPosition + 1 : 0;
   const U32 count = minU32(available, remaining);
   memCopy(destination, mBuffer + offsetInBlock(mBufferPosition), count);
   mBufferPosition += count;
   if (count < remaining)
   {
      // The bytes that were there are already copied: in a 100-byte file, reading 150 from
      // position 0 delivers 100, sets EOS and returns false.
      setStatus(EOS);
      return false;
   }
   return true;
}

bool FileStream::write(U32 size, const void* buffer)
{
   if (!hasCapability(StreamWrite))
   {
      setStatus(IllegalCall);
      return false;
   }
   if (getStatus() != Ok && getStatus() != EOS)
   {
      return false;
   }
   if (size == 0)
   {
      return true;
   }
   const U8* source = static_cast<const U8*>(buffer);
   U32 remaining = size;

   if (hasBufferedData())
   {
      // Room reaches to the end of the block, not just to the tail, so writes can lengthen the
      // stretch.
      const U32 end = blockEnd(mBufferHead);
      const U32 room = mBufferPosition <= end ? end - mBufferPosition + 1 : 0;
      const U32 count = minU32(room, remaining);
      if (count != 0)
      {
         memCopy(mBuffer + offsetInBlock(mBufferPosition), source, count);
         mBufferPosition += count;
         // Overwriting bytes inside the stretch leaves the tail where it is.
         if (mBufferPosition - 1 > mBufferTail)
         {
            mBufferTail = mBufferPosition - 1;
         }
         mDirty = true;
         source += count;
         remaining -= count;
      }
      if (remaining == 0)
      {
         return true;
      }
   }
   if (!flush())
   {
      return false;
   }

   const U32 position = mFile.getPosition();
   if (crossesBlock(position, remaining))
   {
      clearBuffer();
      mFile.write(remaining, reinterpret_cast<const char*>(source));
      setStatusFromFile();
      return isUsable(mFile.getStatus());
   }
   // The block is not read first; the new stretch holds only written bytes. Writing 10 bytes at
   // 8190 into a buffered block puts 2 there, flushes, and starts a stretch here with head 8192,
   // tail 8199 and position 8200.
   memCopy(mBuffer + offsetInBlock(position), source, remaining);
   mBufferHead = position;
   mBufferPosition = position + remaining;
   mBufferTail = mBufferPosition - 1;
   mDirty = true;
   return true;
}

bool FileStream::hasCapability(U32 bits) const
{
   // One matching bit is enough when several are asked for.
   return (mCapabilities & bits) != 0;
}

U32 FileStream::getPosition() const
{
   return hasBufferedData() ? mBufferPosition : mFile.getPosition();
}

bool FileStream::setPosition(U32 position)
{
   // Every offset of the buffered stretch holds a byte, the last one too.
   if (hasBufferedData() && position >= mBufferHead && position <= mBufferTail)
   {
      mBufferPosition = position;
      setStatus(Ok);
      return true;
   }
   // Pending bytes must reach the file before clearBuffer() discards them.
   flush();
   clearBuffer();
   mFile.setPosition(position);
   setStatusFromFile();
   if (getStatus() == EOS)
   {
      mEndOfFile = true;
   }
   return getStatus() == Ok || getStatus() == EOS;
}

U32 FileStream::getStreamSize()
{
   const U32 size = mFile.getSize();
   // Pending bytes can lie past the file's end: 20 bytes buffered behind a 100-byte file have
   // their tail at 119, which gives 120.
   if (mDirty && mBufferTail + 1 > size)
   {
      return mBufferTail + 1;
   }
   return size;
}

bool FileStream::hasBufferedData() const
{
   return mBufferHead != BufferEmpty;
}

bool FileStream::fillBuffer(U32 position)
{
   if (mFile.getPosition() != position && !isUsable(mFile.setPosition(position)))
   {
      setStatusFromFile();
      return false;
   }
   // Being at the end is a success without data; the caller sees it by the buffer staying empty.
   if (mFile.getStatus() == File::EOS)
   {
      mEndOfFile = true;
      return true;
   }
   U32 bytesRead = 0;
   mFile.read(blockEnd(position) - position + 1, reinterpret_cast<char*>(mBuffer + offsetInBlock(position)),
              &bytesRead);
   if (!isUsable(mFile.getStatus()))
   {
      setStatusFromFile();
      return false;
   }
   if (mFile.getStatus() == File::EOS)
   {
      // The stream's own status is left alone here, since the bytes just buffered are still to be
      // read.
      mEndOfFile = true;
   }
   if (bytesRead != 0)
   {
      mBufferHead = position;
      mBufferPosition = position;
      mBufferTail = position + bytesRead - 1;
   }
   return true;
}

void FileStream::clearBuffer()
{
   mBufferHead = BufferEmpty;
   mBufferPosition = 0;
   mBufferTail = 0;
   mDirty = false;
   mEndOfFile = false;
}

void FileStream::setStatusFromFile()
{
   // The cast relies on the static_asserts above, which tie the two sets of status values
   // together.
   setStatus(static_cast<Status>(mFile.getStatus()));
}
