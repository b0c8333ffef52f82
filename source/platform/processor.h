#pragma once
// The processor: identified and reported once at start-up, so that the math library can
// install the routines that suit it.

#include "core/stringTable.h"
#include "platform/types.h"

struct ProcessorInfo
{
   // The property bits; the math extension flags use the same values.
   enum Property : U32
   {
      PropertyC = BIT(0), // the standard C routines, always present
      PropertyFPU = BIT(1),
      PropertyMMX = BIT(2),
      Property3DNow = BIT(3),
      PropertySSE = BIT(4),
      PropertyTimeStampCounter = BIT(5)
   };

   S32 type = 0;
   StringTableEntry name = nullptr;
   U32 mhz = 0;
   U32 properties = PropertyC;
};

class Processor
{
public:
   // Prints "Processor Init:", identifies the processor, times it and reports its name, speed
   // and extensions, then installs the bitmap routines. The string table must exist.
   static void init();
   // Opens the window over which init times the processor, so that the work done before init
   // passes inside it instead of a wait in init. Init opens one itself when none is open.
   static void startTiming();
   // Puts the bitmap library's routines that suit this processor into its routine table; the
   // portable ones serve every processor this engine is built for.
   static void installBitmapRoutines();
   // Turns the identification's vendor text, signature and feature bits into the type, name
   // and property bits of info. An unknown vendor leaves type and name as they were.
   static void identify(U32 signature, ProcessorInfo& info, const char* vendor, U32 features);
   static const ProcessorInfo& getInfo();

   // For tests: the cycles counted during the timed second come from this function, so init
   // does not wait; nullptr times the processor again.
   static void setTimedSecondSource(U64 (*cyclesPerSecond)());
};
