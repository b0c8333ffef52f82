/*
 * Checks two allocators that hand out memory by moving a position forward: a scratch buffer that
 * is rewound to an earlier mark, and a chunk allocator that adds blocks and frees them together.
 * The scratch allocator is static, so its fixture creates it before each test and destroys it
 * afterwards, while each ChunkAllocator belongs to its test. Both must return pieces aligned to 8
 * bytes, and the tests fill memory to its last byte to pin where a block or the buffer ends.
 */
#include "core/chunkAllocator.h"
#include "core/scratchAllocator.h"
#include "platform/platformMemory.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
   class ScratchAllocatorTest : public testing::Test
   {
   protected:
      void SetUp() override
      {
         ScratchAllocator::create();
         // A request for 0 bytes returns the start of the buffer and leaves the mark at 0, which
         // gives the tests an address to measure from.
         mBase = static_cast<U8*>(ScratchAllocator::alloc(0));
      }
      void TearDown() override { ScratchAllocator::destroy(); }

      U8* mBase = nullptr;
   };

   bool isAligned(const void* p)
   {
      return reinterpret_cast<uintptr_t>(p) % 8 == 0;
   }
}

TEST_F(ScratchAllocatorTest, RoundsTheMarkNotTheSize)
{
   ASSERT_EQ(0u, ScratchAllocator::getWaterMark());
   EXPECT_EQ(mBase, ScratchAllocator::alloc(5));
   // The mark stays at 5 and is rounded up only when the next piece is taken: that piece starts at
   // 8 and ends at 16.
   EXPECT_EQ(5u, ScratchAllocator::getWaterMark());
   EXPECT_EQ(mBase + 8, ScratchAllocator::alloc(8));
   EXPECT_EQ(16u, ScratchAllocator::getWaterMark());
   EXPECT_EQ(ScratchAllocator::BufferSize - 16, ScratchAllocator::getSpaceLeft());
   EXPECT_TRUE(isAligned(mBase));
}

TEST_F(ScratchAllocatorTest, RewindingGivesTheSameMemoryAgain)
{
   ScratchAllocator::alloc(3);
   const U32 mark = ScratchAllocator::getWaterMark();
   void* first = ScratchAllocator::alloc(100);
   ScratchAllocator::alloc(40);
   ScratchAllocator::rewindTo(mark);
   // The mark was 3, and after rewinding it is rounded up to 8 again, so the address is the same.
   EXPECT_EQ(first, ScratchAllocator::alloc(100));
}

TEST_F(ScratchAllocatorTest, MarkRestoresOnEveryWayOutOfItsScope)
{
   ScratchAllocator::alloc(24);
   {
      ScratchMark outer;
      ScratchAllocator::alloc(1000);
      {
         ScratchMark inner;
         ScratchAllocator::alloc(7);
      }
      // 24 + 1000 is 1024; the 7 bytes taken under the inner mark are already given back.
      EXPECT_EQ(1024u, ScratchAllocator::getWaterMark());
   }
   EXPECT_EQ(24u, ScratchAllocator::getWaterMark());

   try
   {
      ScratchMark mark;
      ScratchAllocator::alloc(64);
      throw 1;
   }
   catch (int)
   {
   }
   EXPECT_EQ(24u, ScratchAllocator::getWaterMark());
}

TEST_F(ScratchAllocatorTest, ExactFillIsServedAndAnyMoreIsFatal)
{
   void* whole = ScratchAllocator::alloc(ScratchAllocator::BufferSize);
   memSet(whole, 0xAB, ScratchAllocator::BufferSize);
   EXPECT_EQ(0u, ScratchAllocator::getSpaceLeft());
   EXPECT_DEATH(ScratchAllocator::alloc(1), "");

   ScratchAllocator::rewindTo(1);
   // From mark 1 the next piece starts at 8, which leaves BufferSize - 8 bytes, so this request is
   // one byte too large.
   EXPECT_DEATH(ScratchAllocator::alloc(ScratchAllocator::BufferSize - 7), "");
   // Adding this size to the start would wrap round in 32 bits and look small, so the check has to
   // allow for that.
   EXPECT_DEATH(ScratchAllocator::alloc(U32_MAX), "");
}

TEST(ChunkAllocator, OneBytePiecesTakeEightBytesUntilTheBlockIsFull)
{
   // 16376 is 2047 * 8, so 2047 one-byte pieces fill the block exactly and the next one needs a
   // new block.
   ChunkAllocator chunks(16376);
   U8* first = static_cast<U8*>(chunks.alloc(1));
   ASSERT_TRUE(isAligned(first));
   *first = 1;
   for (U32 i = 1; i < 2047; ++i)
   {
      U8* piece = static_cast<U8*>(chunks.alloc(1));
      ASSERT_EQ(first + i * 8, piece) << "request " << i + 1;
      *piece = 1;
   }
   U8* second = static_cast<U8*>(chunks.alloc(1));
   EXPECT_NE(first + 2047 * 8, second);
   EXPECT_TRUE(isAligned(second));
   *second = 1;
   EXPECT_EQ(second + 8, chunks.alloc(1));
}

TEST(ChunkAllocator, ExactFillIsServedFromTheCurrentBlock)
{
   ChunkAllocator chunks(64);
   U8* first = static_cast<U8*>(chunks.alloc(20));
   // The 20 bytes are followed by 4 of padding, and 24 + 40 fills the 64 exactly.
   U8* rest = static_cast<U8*>(chunks.alloc(40));
   EXPECT_EQ(first + 24, rest);
   memSet(rest, 0, 40);

   ChunkAllocator exact(64);
   U8* all = static_cast<U8*>(exact.alloc(64));
   memSet(all, 0, 64);
   EXPECT_NE(all + 64, exact.alloc(1));
}

TEST(ChunkAllocator, LargeRequestGetsItsOwnBlockAndTheCurrentOneGoesOn)
{
   ChunkAllocator chunks(64);
   U8* small = static_cast<U8*>(chunks.alloc(8));
   U8* large = static_cast<U8*>(chunks.alloc(1000));
   ASSERT_TRUE(isAligned(large));
   memSet(large, 0x5A, 1000);
   // The large request did not replace the current block, so small pieces go on right behind the
   // first.
   EXPECT_EQ(small + 8, chunks.alloc(8));

   chunks.freeBlocks();
   U8* alone = static_cast<U8*>(chunks.alloc(65));
   memSet(alone, 0, 65);
   U8* after = static_cast<U8*>(chunks.alloc(64));
   memSet(after, 0, 64);
   EXPECT_EQ(64u, chunks.getBlockSize());
}

TEST(ChunkAllocator, PiecesStayAlignedForPointers)
{
   // A block size that is no multiple of 8 must not disturb the alignment when a new block begins.
   ChunkAllocator chunks(100);
   for (U32 size : {1u, 3u, 13u, 2u, 50u, 7u})
   {
      ASSERT_TRUE(isAligned(chunks.alloc(size))) << size;
      void** slot = static_cast<void**>(chunks.alloc(sizeof(void*)));
      ASSERT_TRUE(isAligned(slot)) << "after " << size;
      *slot = slot;
   }
}
