#pragma once
// The processor: identified and reported once at start-up.

class Processor
{
public:
   // Identifies the processor, reports it on the console and installs the bitmap routines that
   // suit it.
   static void init();
};
