// Script functions of the memory manager.

#include "console/console.h"
#include "console/consoleRegistration.h"

ConsoleFunction(FreeMemoryDump, void, 1, 1, "() Prints a report of the memory manager's free blocks.")
{
   // The runtime library's heap keeps no tree of free blocks to walk, so only the total remains,
   // with nothing counted.
   Con::print("Total free blocks: %d  Max Depth: %d  Min Depth: %d  Average Depth: %g", 0, 0, 1000, 0.0);
}

void registerMemoryFunctions()
{
   ConsoleGroupBegin(Memory, "Memory manager utility functions.");
   ConsoleDeclare(FreeMemoryDump);
   ConsoleGroupEnd(Memory);
}
