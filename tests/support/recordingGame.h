#pragma once
// An application object for tests: it keeps a readable line for every event dispatched to it,
// and can run a test's own code from its time-event handler.

#include "platform/gameInterface.h"

#include <functional>
#include <string>
#include <vector>

class RecordingGame : public GameInterface
{
public:
   void processInputEvent(const InputEvent& event) override;
   void processMouseMoveEvent(const MouseMoveEvent& event) override;
   void processPacketReceiveEvent(const PacketReceiveEvent& event) override;
   void processTimeEvent(const TimeEvent& event) override;
   void processQuitEvent(const QuitEvent& event) override;
   void processConsoleEvent(const ConsoleEvent& event) override;
   void processSocketReceiveEvent(const SocketReceiveEvent& event) override;
   void processSocketAcceptEvent(const SocketAcceptEvent& event) override;
   void processSocketNotifyEvent(const SocketNotifyEvent& event) override;

   std::vector<std::string> handled;
   std::vector<U32> elapsedTimes;
   std::function<void(const TimeEvent&)> onTime;
};

// One event of each type with every field set, and the line RecordingGame keeps for each.
struct SampleEvents
{
   SampleEvents();

   InputEvent input;
   MouseMoveEvent mouseMove;
   PacketReceiveEvent packet;
   TimeEvent time;
   QuitEvent quit;
   ConsoleEvent console;
   SocketReceiveEvent socketReceive;
   SocketAcceptEvent socketAccept;
   SocketNotifyEvent socketNotify;

   std::vector<const Event*> all() const;
   static std::vector<std::string> lines();
};
