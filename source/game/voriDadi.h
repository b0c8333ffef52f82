#pragma once
// The game's application object: it brings the engine up, runs the main loop's passes and takes
// every event the loop dispatches.

#include "platform/gameInterface.h"

class VoriDadi : public GameInterface
{
public:
   void releaseTextures() override;
   void reloadTextures() override;
   void refreshCanvas() override;

   bool initialize(S32 argc, const char** argv) override;
   void mainLoop() override;
   void shutdown() override;

   void processPacketReceiveEvent(const PacketReceiveEvent& event) override;
   void processMouseMoveEvent(const MouseMoveEvent& event) override;
   void processInputEvent(const InputEvent& event) override;
   void processQuitEvent(const QuitEvent& event) override;
   void processTimeEvent(const TimeEvent& event) override;
   void processConsoleEvent(const ConsoleEvent& event) override;
   void processSocketAcceptEvent(const SocketAcceptEvent& event) override;
   void processSocketReceiveEvent(const SocketReceiveEvent& event) override;
   void processSocketNotifyEvent(const SocketNotifyEvent& event) override;
};

// The engine's entry: the one application object's life with the command line's arguments
// (argv[0] is the executable's path). Returns the process's exit code.
S32 run(S32 argc, const char** argv);
