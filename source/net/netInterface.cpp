#include "net/netInterface.h"

#include "platform/serviceTrace.h"

// No connections exist yet: every step has nothing to do.

namespace
{
   NetInterface sNetInterface;
}

NetInterface* GNet = &sNetInterface;

void NetInterface::processServer()
{
   ServiceTrace::note("NetInterface::processServer");
}

void NetInterface::processClient()
{
   ServiceTrace::note("NetInterface::processClient");
}

void NetInterface::checkTimeouts()
{
   ServiceTrace::note("NetInterface::checkTimeouts");
}

void NetInterface::processPacketReceiveEvent(const PacketReceiveEvent* event)
{
   (void)event;
   ServiceTrace::note("NetInterface::processPacketReceiveEvent");
}
