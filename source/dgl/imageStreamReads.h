#pragma once
// The image decoders pull their input in blocks and must be told how many bytes a short read at
// the end of a file delivered.

#include "core/stream.h"

// Reads up to size bytes and returns how many were there.
inline U32 readAvailable(Stream& stream, U32 size, void* buffer)
{
   const U32 total = stream.getStreamSize();
   const U32 position = stream.getPosition();
   const U32 left = position < total ? total - position : 0;
   const U32 count = size < left ? size : left;
   if (count == 0 || !stream.read(count, buffer))
   {
      return 0;
   }
   return count;
}

// The bytes from the stream's position to its end.
inline U32 bytesLeft(Stream& stream)
{
   const U32 total = stream.getStreamSize();
   const U32 position = stream.getPosition();
   return position < total ? total - position : 0;
}
