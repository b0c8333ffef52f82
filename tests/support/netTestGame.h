#pragma once
// An application object for network tests: socket events reach the TCP script objects as they
// do in the game, and received datagrams are kept. A pass runs the loop's network step and
// dispatches what it posted; between passes the test waits on the sockets, never on a clock.

#include "host/hostInputWait.h"
#include "net/net.h"
#include "net/tcpObject.h"
#include "platform/gameInterface.h"

#include <functional>
#include <vector>

class NetTestGame : public GameInterface
{
public:
   ~NetTestGame() override { Net::shutdown(); }

   void processPacketReceiveEvent(const PacketReceiveEvent& event) override { packets.push_back(event); }
   void processSocketReceiveEvent(const SocketReceiveEvent& event) override
   {
      TCPObject::processSocketReceiveEvent(&event);
   }
   void processSocketAcceptEvent(const SocketAcceptEvent& event) override
   {
      TCPObject::processSocketAcceptEvent(&event);
   }
   void processSocketNotifyEvent(const SocketNotifyEvent& event) override
   {
      TCPObject::processSocketNotifyEvent(&event);
   }

   void pass()
   {
      Net::process();
      processEvents();
   }

   // Passes until done is true, each followed by a wait of at most 10 ms that a socket or a
   // finished lookup ends early; gives up after about five seconds.
   bool passUntil(const std::function<bool()>& done)
   {
      for (int attempt = 0; attempt < 500; ++attempt)
      {
         pass();
         if (done())
         {
            return true;
         }
         Host::waitForInput(10);
      }
      return false;
   }

   std::vector<PacketReceiveEvent> packets;
};
