#pragma once
// Memory for the objects scripts make and delete by the thousand: a deleted object's memory waits
// for the next object of the same rounded size instead of going back to the heap. A class takes
// part by declaring its operator new and delete through these.

#include "platform/types.h"

namespace ObjectRecycling
{
   void* take(dsize_t size);
   // Null is allowed.
   void give(void* memory, dsize_t size);
}
