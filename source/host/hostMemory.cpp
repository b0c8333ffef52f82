#include "host/hostMemory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace
{
   // Free memory at the top of the heap beyond this goes back to the system.
   constexpr int KeptFreeBytes = 64 * 1024 * 1024;
   // Blocks up to this size come from the heap, so they are reused once freed; larger ones are
   // mapped for themselves and unmapped when freed.
   constexpr int LargestHeapBlock = 32 * 1024 * 1024;
}

void Host::keepFreedMemoryForReuse()
{
   mallopt(M_TRIM_THRESHOLD, KeptFreeBytes);
   // Fixing the trim threshold stops the heap from raising its mapping threshold as large blocks
   // are freed: without a threshold of its own, every block of 128 KB or more would be mapped and
   // unmapped again each time (a 2 MB zip buffer per member written, the GL driver's frames).
   mallopt(M_MMAP_THRESHOLD, LargestHeapBlock);
}

void Host::clearForWriting(void* block, std::size_t size)
{
   static const std::uintptr_t pageSize = std::uintptr_t(sysconf(_SC_PAGESIZE));
   const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(block);
   const std::uintptr_t start = (first + pageSize - 1) & ~(pageSize - 1);
   const std::uintptr_t end = (first + size) & ~(pageSize - 1);
   if (end <= start || madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED) != 0)
   {
      std::memset(block, 0, size);
      return;
   }
   std::memset(block, 0, start - first);
   std::memset(reinterpret_cast<void*>(end), 0, first + size - end);
   madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
}

void Host::adviseLargePages(void* block, std::size_t size)
{
   madvise(block, size, MADV_HUGEPAGE);
}
