#pragma once
// How the process's heap takes memory from and gives it back to the system.

#include <cstddef>

namespace Host
{
   // Keeps freed heap memory for reuse instead of handing it back at once. The software GL driver
   // takes and frees megabytes every frame; returned each time, that memory comes back through
   // page faults and zeroed pages on the next frame.
   void keepFreedMemoryForReuse();

   // Makes every byte of a block read as zero without writing its whole pages: the system gives
   // fresh zero pages in their place, mapped at once, ready for writing, rather than one fault per
   // page as each is first written. For large blocks about to be written all through: a block
   // reused from the heap is not cleared by hand page by page, and one never used is not touched
   // before its table needs it.
   void clearForWriting(void* block, std::size_t size);

   // Asks that a block on a boundary of its own size be backed by large pages where the system
   // offers them on request: one fault then maps a whole large page instead of each small one.
   void adviseLargePages(void* block, std::size_t size);
}
