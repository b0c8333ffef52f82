#pragma once
// Named locks that keep a second copy of the game from running: each is an exclusive advisory
// lock on a file named after it in "$XDG_RUNTIME_DIR" ("/tmp" when that is unset or empty).

#include "platform/types.h"

namespace Host
{
   // What a claim gives back instead of a handle.
   const S32 InstanceLockHeld = -1;
   const S32 InstanceLockUnavailable = -2;

   // Takes the lock of that name and returns its handle: InstanceLockHeld when another holder
   // has it, InstanceLockUnavailable when the lock file cannot be made or opened. A name that is
   // empty, "." or "..", or holds a '/', names no file of the runtime directory and is refused
   // as unavailable.
   S32 claimInstanceLock(const char* name);
   // Gives the lock back; the file stays for the next claim.
   void releaseInstanceLock(S32 handle);
}
