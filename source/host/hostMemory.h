#pragma once
// How the process's heap gives memory back to the system.

namespace Host
{
   // Keeps freed heap memory for reuse instead of handing it back at once. The software GL driver
   // takes and frees megabytes every frame; returned each time, that memory comes back through
   // page faults and zeroed pages on the next frame.
   void keepFreedMemoryForReuse();
}
