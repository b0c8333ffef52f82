/*
 * Hands out memory from one block by moving a mark upward, and takes it back only by moving the
 * mark down. create has to run before the first alloc. ScratchMark objects that overlap must end
 * in the reverse order of their making, or one rewinds past memory another scope still uses. No
 * destructor runs for objects placed in the block.
 */
#include "core/scratchAllocator.h"

#include "platform/platformAssert.h"
#include "platform/platformMemory.h"

U8* ScratchAllocator::smBuffer = nullptr;
U32 ScratchAllocator::smWaterMark = 0;
U32 ScratchAllocator::smSize = 0;

namespace
{
   // Pieces may hold pointers, so every piece starts on an 8-byte boundary.
   constexpr U32 Alignment = 8;
}

void ScratchAllocator::create()
{
   AssertFatal(smBuffer == nullptr, "ScratchAllocator::create - the scratch buffer already exists.");
   smBuffer = static_cast<U8*>(memAlloc(BufferSize));
   smWaterMark = 0;
   smSize = BufferSize;
}

void ScratchAllocator::destroy()
{
   memFree(smBuffer);
   smBuffer = nullptr;
   smWaterMark = 0;
   smSize = 0;
}

void* ScratchAllocator::alloc(U32 size)
{
   AssertFatal(smBuffer != nullptr, "ScratchAllocator::alloc - the scratch buffer does not exist.");
   // Adding 7 and clearing the low three bits rounds up: 13 gives 20 & ~7 = 16, and 16 stays 16.
   const U32 start = (smWaterMark + Alignment - 1) & ~(Alignment - 1);
   // Subtracting from smSize, not adding to start, keeps a huge size from wrapping past the check.
   AssertFatal(start <= smSize && size <= smSize - start,
               "ScratchAllocator::alloc - the request does not fit the rest of the scratch buffer.");
   smWaterMark = start + size;
   return smBuffer + start;
}

U32 ScratchAllocator::getWaterMark()
{
   return smWaterMark;
}

void ScratchAllocator::rewindTo(U32 mark)
{
   AssertFatal(mark <= smSize, "ScratchAllocator::rewindTo - the mark lies outside the scratch buffer.");
   smWaterMark = mark;
}

U32 ScratchAllocator::getSpaceLeft()
{
   return smSize - smWaterMark;
}

ScratchMark::ScratchMark() : mMark(ScratchAllocator::getWaterMark()) {}

ScratchMark::~ScratchMark()
{
   ScratchAllocator::rewindTo(mMark);
}
