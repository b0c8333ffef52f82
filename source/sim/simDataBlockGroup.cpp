/*
 * Registers the datablock group's class with the console; its behaviour is inherited from
 * SimGroup.
 */
#include "sim/simDataBlockGroup.h"

ImplementConsoleClass(SimDataBlockGroup);
