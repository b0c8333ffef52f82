/*
 * Serves reads from a stretch of another stream, counting from an offset of its own. attachStream
 * borrows the inner stream, setStreamOffset then picks the stretch, and read translates the
 * offset, seeks, reads and seeks back. detachStream drops the pointer without deleting the stream
 * and sets Closed, the status that makes read refuse before it touches the null pointer.
 */
#include "core/resizeFilterStream.h"

ResizeFilterStream::ResizeFilterStream()
    : mStream(nullptr), mStartOffset(0), mStreamLength(0), mCurrentOffset(0)
{
}

bool ResizeFilterStream::attachStream(Stream* inner)
{
   if (!inner)
   {
      return false;
   }
   mStream = inner;
   mStartOffset = 0;
   mStreamLength = inner->getStreamSize();
   mCurrentOffset = 0;
   setStatus(EOS);
   return true;
}

void ResizeFilterStream::detachStream()
{
   mStream = nullptr;
   mStartOffset = 0;
   mStreamLength = 0;
   mCurrentOffset = 0;
   setStatus(Closed);
}

bool ResizeFilterStream::setStreamOffset(U32 start, U32 size)
{
   if (!mStream)
   {
      return false;
   }
   const U32 innerSize = mStream->getStreamSize();
   // The sum is taken in 64 bits: start 16 with size 0xFFFFFFF8 would wrap to 8 in 32 bits and
   // pass as inside.
   if (start >= innerSize || static_cast<U64>(start) + size > innerSize)
   {
      return false;
   }
   mStartOffset = start;
   mStreamLength = size;
   mCurrentOffset = 0;
   setStatus(size == 0 ? EOS : Ok);
   return true;
}

bool ResizeFilterStream::read(U32 size, void* buffer)
{
   if (size == 0)
   {
      return true;
   }
   if (getStatus() == Closed)
   {
      return false;
   }
   const U32 innerPosition = mStream->getPosition();
   if (!mStream->setPosition(mStartOffset + mCurrentOffset))
   {
      setStatus(mStream->getStatus());
      mStream->setPosition(innerPosition);
      return false;
   }
   const U32 left = mStreamLength - mCurrentOffset;
   if (left == 0)
   {
      setStatus(EOS);
      mStream->setPosition(innerPosition);
      return false;
   }
   // With 2 bytes left in the window, a read of 5 asks the inner stream for 2.
   const bool clipped = size > left;
   const U32 count = clipped ? left : size;
   bool ok = mStream->read(count, buffer);
   mCurrentOffset += count;
   setStatus(mStream->getStatus());
   if (clipped)
   {
      // The inner stream may hold data past the window and report Ok, so the window's end
      // overrides the status just copied.
      setStatus(EOS);
      ok = false;
   }
   mStream->setPosition(innerPosition);
   return ok;
}

bool ResizeFilterStream::write(U32, const void*)
{
   return false;
}

U32 ResizeFilterStream::getPosition() const
{
   return mStream ? mCurrentOffset : 0;
}

bool ResizeFilterStream::setPosition(U32 position)
{
   if (position < mStreamLength)
   {
      mCurrentOffset = position;
      return true;
   }
   mCurrentOffset = mStreamLength;
   return false;
}

U32 ResizeFilterStream::getStreamSize()
{
   return mStreamLength;
}
