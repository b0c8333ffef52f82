#pragma once
// The listening socket of the console's remote services (the telnet console and the script
// debugger). Both run script for whoever connects, so they stay on this machine unless
// $Pref::Net::BindAddress names another address.

#include "net/net.h"

// Opens a TCP socket on port, bound, listening and non-blocking; InvalidSocket when a step fails
// (the socket is then closed again).
NetSocket openRemoteListenSocket(S32 port);
