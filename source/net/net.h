#pragma once
// The socket layer: start-up, shutdown, the per-pass receive step and the game's port.

#include "platform/types.h"

namespace Net
{
   // False makes the library start-up fail.
   bool init();
   void shutdown();
   // Posts every datagram that has arrived as a received-packet event.
   void process();
   bool openPort(S32 port);
}

// Registers the string script variable "MasterServerAddress", empty.
void registerMasterServerAddressVariable();
