#pragma once
// The main thread's message queue: for now it carries the request to quit.

namespace Host
{
   // Asks the main loop to end; safe from any thread.
   void postQuitMessage();
   // True once for each quit request posted before.
   bool takeQuitMessage();
}
