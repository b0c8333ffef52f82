#pragma once
// The game's network interface: the server and client steps of each time event, connection
// time-outs and received datagrams.

struct PacketReceiveEvent;

class NetInterface
{
public:
   void processServer();
   void processClient();
   void checkTimeouts();
   void processPacketReceiveEvent(const PacketReceiveEvent* event);
};

// The one network interface.
extern NetInterface* GNet;
