#pragma once
// The main loop's idle wait: it sleeps without using the processor and wakes early when input
// for the game arrives or a watched socket becomes ready, so that pacing the loop never delays
// input or network traffic.

#include "host/hostSockets.h"
#include "platform/types.h"

namespace Host
{
   // Waits until input arrives, a watched socket is ready or milliseconds have passed. Only input
   // that arrives during the wait ends it early: what came before has been posted already and
   // this pass dispatches it. A socket that is ready at the start ends it at once. True when
   // input or a socket ended the wait.
   bool waitForInput(U32 milliseconds);
   // Input has arrived: ends a wait in progress. Any thread may call it.
   void signalInput();
   // The sockets whose readiness (each one's wanted readiness) ends a wait, replacing the ones
   // before; the list is copied. Main thread.
   void setWaitSockets(const SocketPoll* sockets, U32 count);

   // For tests: waits go to this function instead, so that a test can see them and step its
   // clocks; nullptr gives the real wait back.
   void setInputWaitSource(bool (*wait)(U32 milliseconds));
}
