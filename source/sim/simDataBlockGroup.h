#pragma once
// The group that holds every datablock.

#include "sim/simGroup.h"

class SimDataBlockGroup : public SimGroup
{
   typedef SimGroup Parent;

public:
   ConsoleClass(SimDataBlockGroup);
};
