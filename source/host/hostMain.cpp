// The executable's entry on Linux: the system hands over the argument vector ready split.

#include "host/hostMemory.h"
#include "platform/platform.h"

int main(int argc, char** argv)
{
   Host::keepFreedMemoryForReuse();
   return Platform::winMain(argc, const_cast<const char**>(argv));
}
