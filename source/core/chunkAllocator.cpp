/*
 * Keeps a linked list of heap blocks and serves pieces from the head block; the others wait only
 * to be freed together. When a piece does not fit the head, a new block goes in front and the old
 * tail is given up.
 */
#include "core/chunkAllocator.h"

#include "platform/platformMemory.h"

ChunkAllocator::ChunkAllocator(U32 blockSize) : mCurrentBlock(nullptr), mBlockSize(blockSize)
{
   mCurrentBlock = newBlock(mBlockSize, nullptr);
}

ChunkAllocator::~ChunkAllocator()
{
   freeBlocks();
}

void* ChunkAllocator::allocInNewBlock(U32 size)
{
   if (size > mBlockSize)
   {
      // A piece larger than a block gets a block of its own behind the current one, so the
      // current block's free tail stays in use.
      Block* dedicated = newBlock(size, mCurrentBlock == nullptr ? nullptr : mCurrentBlock->mNext);
      // Marked full, so if it becomes the current block, the next nonempty request opens a new
      // one.
      dedicated->mUsed = size;
      if (mCurrentBlock == nullptr)
      {
         mCurrentBlock = dedicated;
      }
      else
      {
         mCurrentBlock->mNext = dedicated;
      }
      return dedicated->getData();
   }
   mCurrentBlock = newBlock(mBlockSize, mCurrentBlock);
   return takeFromCurrentBlock(size);
}

void ChunkAllocator::freeBlocks()
{
   while (mCurrentBlock != nullptr)
   {
      // Read before the free, because the link lies in the freed memory.
      Block* next = mCurrentBlock->mNext;
      memFree(mCurrentBlock);
      mCurrentBlock = next;
   }
}

ChunkAllocator::Block* ChunkAllocator::newBlock(U32 capacity, Block* next)
{
   static_assert(sizeof(Block) % PointerAlignment == 0, "block data must start aligned");
   Block* block = static_cast<Block*>(memAlloc(sizeof(Block) + capacity));
   block->mNext = next;
   block->mUsed = 0;
   block->mCapacity = capacity;
   return block;
}
