#pragma once
// Hands out pieces of large blocks and frees only all blocks at once: for pools whose members
// live as long as their owner.

#include "platform/types.h"

class ChunkAllocator
{
public:
   // Pieces may hold pointers: they start on 8-byte boundaries unless the owner asks for a
   // smaller power of two (texts).
   static constexpr U32 PointerAlignment = 8;
   explicit ChunkAllocator(U32 blockSize, U32 alignment = PointerAlignment);
   ~ChunkAllocator();
   ChunkAllocator(const ChunkAllocator&) = delete;
   ChunkAllocator& operator=(const ChunkAllocator&) = delete;

   // Memory aligned as the allocator was made. A request larger than the block size gets a
   // block of its own.
   void* alloc(U32 size);
   void freeBlocks();

   U32 getBlockSize() const { return mBlockSize; }

private:
   struct Block;

   static Block* newBlock(U32 capacity, Block* next);

   Block* mCurrentBlock;
   U32 mBlockSize;
   U32 mAlignment;
};
