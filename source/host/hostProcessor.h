#pragma once
// What the processor says about itself: its identification and its cycle counter.

#include "platform/types.h"

namespace HostProcessor
{
   // The identification of an x86 processor: the 12-character vendor text (terminated, so
   // vendor holds 13 bytes), the family and model bits of the signature (masked with 0xFF0) and
   // the feature word, with the 3DNow bit (31) of the extended features added where the
   // processor reports them. False, with nothing written, on a processor without the
   // identification instruction.
   bool identify(char* vendor, U32* signature, U32* features);

   // The time-stamp counter; 0 on a processor without one.
   U64 readCycleCounter();

   // For tests: identify answers with this function instead of the processor; nullptr asks the
   // processor again.
   void setIdentificationSource(bool (*source)(char* vendor, U32* signature, U32* features));
}
