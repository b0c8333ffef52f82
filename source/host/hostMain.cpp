// The executable's entry on Linux: the system hands over the argument vector ready split.

#include "platform/platform.h"

int main(int argc, char** argv)
{
   return Platform::winMain(argc, const_cast<const char**>(argv));
}
