#pragma once
// A piece of the scratch allocator for one scope: it gives back, when it ends, everything taken
// from the scratch allocator after it began.

#include "platform/types.h"

class ScratchBuffer
{
public:
   // size is rounded up to a multiple of 4.
   explicit ScratchBuffer(U32 size);
   ~ScratchBuffer();
   ScratchBuffer(const ScratchBuffer&) = delete;
   ScratchBuffer& operator=(const ScratchBuffer&) = delete;

   char* get() const { return mData; }

private:
   U32 mMark;
   char* mData;
};
