#pragma once
// The main loop's idle wait: it sleeps without using the processor and wakes early when input
// for the game arrives, so that pacing the loop never delays input.

#include "platform/types.h"

namespace Host
{
   // Waits until input arrives or milliseconds have passed. Only input that arrives during the
   // wait ends it early: what came before has been posted already and this pass dispatches it.
   // True when input ended the wait.
   bool waitForInput(U32 milliseconds);
   // Input has arrived: ends a wait in progress. Any thread may call it.
   void signalInput();

   // For tests: waits go to this function instead, so that a test can see them and step its
   // clocks; nullptr gives the real wait back.
   void setInputWaitSource(bool (*wait)(U32 milliseconds));
}
