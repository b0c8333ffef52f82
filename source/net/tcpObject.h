#pragma once
// The script objects of TCP connections receive the socket layer's events through these.

struct SocketReceiveEvent;
struct SocketAcceptEvent;
struct SocketNotifyEvent;

class TCPObject
{
public:
   static void processSocketReceiveEvent(const SocketReceiveEvent* event);
   static void processSocketAcceptEvent(const SocketAcceptEvent* event);
   static void processSocketNotifyEvent(const SocketNotifyEvent* event);
};
