#pragma once
// How the process's heap takes memory from and gives it back to the system.

#include <cstddef>

namespace Host
{
   // Keeps freed heap memory for reuse instead of handing it back at once. The software GL driver
   // takes and frees megabytes every frame; returned each time, that memory comes back through
   // page faults and zeroed pages on the next frame.
   void keepFreedMemoryForReuse();

   // Maps the whole pages of a fresh block at once, ready for writing, rather than one fault per
   // page as it is first written (two where a zero page was read first). For blocks about to be
   // written all through; where the system cannot, the pages fault in as usual.
   void mapForWriting(void* block, std::size_t size);

   // Asks that a block on a boundary of its own size be backed by large pages where the system
   // offers them on request: one fault then maps a whole large page instead of each small one.
   void adviseLargePages(void* block, std::size_t size);
}
