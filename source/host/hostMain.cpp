// The executable's entry on Linux: the system hands over the argument vector ready split, with
// the executable's path first.

#include "game/voriDadi.h"

int main(int argc, char** argv)
{
   return run(argc, const_cast<const char**>(argv));
}
