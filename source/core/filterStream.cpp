/*
 * Forwards stream calls to the stream that getStream() returns, answering false or 0 while there
 * is none; writes are refused.
 */
#include "core/filterStream.h"

bool FilterStream::read(U32 size, void* buffer)
{
   Stream* inner = getStream();
   if (!inner)
   {
      return false;
   }
   const bool ok = inner->read(size, buffer);
   // Taken over after a failed read too, so the caller can tell the end of the stream from an
   // error.
   setStatus(inner->getStatus());
   return ok;
}

bool FilterStream::write(U32, const void*)
{
   return false;
}

bool FilterStream::hasCapability(U32 bits) const
{
   const Stream* inner = getStream();
   return inner && inner->hasCapability(bits);
}

U32 FilterStream::getPosition() const
{
   const Stream* inner = getStream();
   return inner ? inner->getPosition() : 0;
}

bool FilterStream::setPosition(U32 position)
{
   Stream* inner = getStream();
   return inner && inner->setPosition(position);
}

U32 FilterStream::getStreamSize()
{
   Stream* inner = getStream();
   return inner ? inner->getStreamSize() : 0;
}
