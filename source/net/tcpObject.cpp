#include "net/tcpObject.h"

#include "platform/serviceTrace.h"

// No TCP script object exists yet to take these events.

void TCPObject::processSocketReceiveEvent(const SocketReceiveEvent* event)
{
   (void)event;
   ServiceTrace::note("TCPObject::processSocketReceiveEvent");
}

void TCPObject::processSocketAcceptEvent(const SocketAcceptEvent* event)
{
   (void)event;
   ServiceTrace::note("TCPObject::processSocketAcceptEvent");
}

void TCPObject::processSocketNotifyEvent(const SocketNotifyEvent* event)
{
   (void)event;
   ServiceTrace::note("TCPObject::processSocketNotifyEvent");
}
