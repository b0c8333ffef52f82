#pragma once
// The engine a fuzz target's input meets when it is loaded as a file: the string table, the
// console types, the scratch buffer, the resource manager, the console and the simulation.

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/resManager.h"
#include "core/scratchAllocator.h"
#include "core/stringTable.h"
#include "sim/simManager.h"

// Once per run: the engine stays up from one input to the next.
inline void startFuzzEngine()
{
   StringTable::create();
   ConsoleBaseType::declareAll();
   ScratchAllocator::create();
   ResourceManager::create();
   Con::init();
   Sim::init();
}
