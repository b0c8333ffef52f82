#pragma once
// Named locks that keep a second copy of the game from running: each is an exclusive advisory
// lock on a file named after it in "$XDG_RUNTIME_DIR" ("/tmp" when that is unset or empty).

#include "platform/types.h"

namespace Host
{
   // Takes the lock of that name and returns its handle, or -1 when another holder has it or
   // the lock file cannot be opened. A name that is empty, "." or "..", or holds a '/', names
   // no file of the runtime directory and is refused.
   S32 claimInstanceLock(const char* name);
   // Gives the lock back; the file stays for the next claim.
   void releaseInstanceLock(S32 handle);
}
