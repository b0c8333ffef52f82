#include "net/net.h"

#include "console/console.h"
#include "platform/serviceTrace.h"

// No sockets exist yet: the layer starts, has nothing to receive, and opens no port.

bool Net::init()
{
   ServiceTrace::note("Net::init");
   return true;
}

void Net::shutdown()
{
   ServiceTrace::note("Net::shutdown");
}

void Net::process()
{
   ServiceTrace::note("Net::process");
}

bool Net::openPort(S32 port)
{
   (void)port;
   ServiceTrace::note("Net::openPort");
   return false;
}

void registerMasterServerAddressVariable()
{
   ServiceTrace::note("registerMasterServerAddressVariable");
   Con::setVariable("MasterServerAddress", "");
}
