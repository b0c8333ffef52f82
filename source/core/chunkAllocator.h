#pragma once
// Hands out pieces of large blocks and frees only all blocks at once: for pools whose members
// live as long as their owner.

#include "platform/types.h"

class ChunkAllocator
{
public:
   // Pieces may hold pointers: they start on 8-byte boundaries.
   static constexpr U32 PointerAlignment = 8;
   explicit ChunkAllocator(U32 blockSize);
   ~ChunkAllocator();
   ChunkAllocator(const ChunkAllocator&) = delete;
   ChunkAllocator& operator=(const ChunkAllocator&) = delete;

   // Memory aligned for pointers. A request larger than the block size gets a block of its own.
   void* alloc(U32 size)
   {
      // Pools take their members one at a time: a piece that fits the current block stays inline.
      if (size <= mBlockSize && mCurrentBlock != nullptr &&
          U64(mCurrentBlock->mUsed) + size <= mCurrentBlock->mCapacity)
      {
         return takeFromCurrentBlock(size);
      }
      return allocInNewBlock(size);
   }
   void freeBlocks();

   U32 getBlockSize() const { return mBlockSize; }

private:
   // The record sits right in front of its data, in the same heap block.
   struct Block
   {
      Block* mNext;
      U32 mUsed;
      U32 mCapacity;

      U8* getData() { return reinterpret_cast<U8*>(this + 1); }
   };

   static Block* newBlock(U32 capacity, Block* next);
   void* allocInNewBlock(U32 size);
   void* takeFromCurrentBlock(U32 size)
   {
      U8* piece = mCurrentBlock->getData() + mCurrentBlock->mUsed;
      const U64 used =
         mCurrentBlock->mUsed + ((U64(size) + PointerAlignment - 1) & ~U64(PointerAlignment - 1));
      mCurrentBlock->mUsed = used > mCurrentBlock->mCapacity ? mCurrentBlock->mCapacity : U32(used);
      return piece;
   }

   Block* mCurrentBlock;
   U32 mBlockSize;
};
