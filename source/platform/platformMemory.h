#pragma once
// Every engine allocation and raw memory operation goes through these.

#include "platform/types.h"

// Marks a zero-filled static of 4 KB or more (a stack, a buffer, a table), or of 1 KB or more that
// start-up does not write. The link places these after the small statics, so the small ones, which
// start-up mostly writes, share neighbouring pages instead of each sitting on its own page between
// large buffers. A static left unmarked only costs start-up a page or two. The checked build keeps
// the compiler's placement: the address sanitizer guards no object in a section of its own.
#if defined(__SANITIZE_ADDRESS__)
#define LargeStatic
#else
#define LargeStatic __attribute__((section(".lbss")))
#endif

void* memAlloc(dsize_t size);
void* memRealloc(void* block, dsize_t size);
// A block of size bytes that all read as zero, for a table about to be filled all through: a
// large one comes from the system already cleared, its pages mapped at once.
void* memAllocZeroed(dsize_t size);
// A block of size bytes that all read as zero, for a large table of which only some entries are
// ever written: its pages are left to the system until first touched.
void* memAllocZeroedSparse(dsize_t size);
// A block of LargeBlockSize bytes on a boundary of that size, for a store that grows by many:
// where the system offers large pages, each block is mapped in one fault rather than one per page.
constexpr dsize_t LargeBlockSize = 2 * 1024 * 1024;
void* memAllocLargeBlock();
// Frees a block from memAlloc, memAllocZeroed, memAllocLargeBlock, memRealloc or strDuplicate;
// null is allowed.
void memFree(void* block);

// The ranges must not overlap. Inline: a copy of a fixed small size becomes a few moves.
inline void* memCopy(void* destination, const void* source, dsize_t size)
{
   // The runtime's copy requires valid pointers even for zero bytes; empty vectors copy from
   // null storage.
   return size == 0 ? destination : __builtin_memcpy(destination, source, size);
}
// The ranges may overlap.
void* memMove(void* destination, const void* source, dsize_t size);
void* memSet(void* destination, S32 value, dsize_t size);
// Below, equal to or above 0 as the first differing byte (unsigned) of a is below or above b's.
S32 memCompare(const void* a, const void* b, dsize_t size);
