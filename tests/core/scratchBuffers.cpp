/*
 * Checks that a ScratchBuffer of 5 bytes takes 8 and, on leaving its scope, also gives back what
 * was allocated after it.
 */
#include "core/scratchAllocator.h"
#include "core/scratchBuffer.h"

#include <gtest/gtest.h>

TEST(ScratchBuffer, TakesARoundedPieceAndGivesBackEverythingAfterIt)
{
   ScratchAllocator::create();
   const U32 before = ScratchAllocator::getWaterMark();
   {
      ScratchBuffer buffer(5);
      EXPECT_EQ(ScratchAllocator::getWaterMark(), before + 8);
      ScratchAllocator::alloc(100);
      buffer.get()[4] = 'x';
   }
   EXPECT_EQ(ScratchAllocator::getWaterMark(), before);
   ScratchAllocator::destroy();
}
