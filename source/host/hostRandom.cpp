/*
 * Collects the kernel's random bytes piece by piece, since getrandom may give fewer than asked; a
 * signal only repeats the call.
 */
#include "host/hostRandom.h"

#include <cerrno>
#include <sys/random.h>

bool HostRandom::fillBytes(void* buffer, U32 size)
{
   U8* bytes = static_cast<U8*>(buffer);
   U32 filled = 0;
   while (filled < size)
   {
      const ssize_t count = getrandom(bytes + filled, size - filled, 0);
      if (count < 0)
      {
         if (errno == EINTR)
         {
            continue;
         }
         return false;
      }
      filled += U32(count);
   }
   return true;
}
