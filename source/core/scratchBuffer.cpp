/*
 * Takes one piece of scratch memory on construction and rewinds the allocator on destruction.
 */
#include "core/scratchBuffer.h"

#include "core/scratchAllocator.h"

// mMark is declared before mData, so the mark is saved before alloc moves it.
ScratchBuffer::ScratchBuffer(U32 size)
    : mMark(ScratchAllocator::getWaterMark()),
      mData(static_cast<char*>(ScratchAllocator::alloc((size + 3) & ~3u)))
{
}

ScratchBuffer::~ScratchBuffer()
{
   ScratchAllocator::rewindTo(mMark);
}
