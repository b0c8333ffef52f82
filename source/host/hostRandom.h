#pragma once
// Unpredictable bytes from the operating system, for keys a peer must not guess.

#include "platform/types.h"

namespace HostRandom
{
   // Fills the buffer; false when the system could not give the bytes.
   bool fillBytes(void* buffer, U32 size);
}
