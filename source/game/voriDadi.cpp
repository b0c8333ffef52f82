/*
 * Runs the application from start to exit and routes its events. run calls the global Game
 * object's main, and the overrides here bring the engine up, make one pass of the main loop and
 * take everything down again. A pass handles the journal, the network, the platform and the timers
 * before it dispatches the queued events to the process methods. The time event does the heaviest
 * work: it moves the simulation, both network sides and the picture forward. sShuttingDown turns
 * later passes into no-ops once the engine is down.
 */
#include "game/voriDadi.h"

#include "console/console.h"
#include "console/scriptDebugger.h"
#include "dgl/textureManager.h"
#include "game/fmodManager.h"
#include "game/gameStartup.h"
#include "game/gameTime.h"
#include "gui/core/guiCanvas.h"
#include "host/hostFont.h"
#include "math/mRandom.h"
#include "net/net.h"
#include "net/netInterface.h"
#include "net/tcpObject.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"
#include "platform/platformWindow.h"
#include "platform/profiler.h"
#include "platform/timeManager.h"
#include "sim/actionMap.h"
#include "sim/simEvent.h"
#include "sim/simGroup.h"
#include "sim/simManager.h"

namespace
{
   // The one application object; constructing it makes it the global Game.
   VoriDadi sVoriDadi;

   // Set when the game fails to start and when it shuts down; a main-loop pass then does nothing.
   bool sShuttingDown = false;
}

// The font context spans the whole of main, so fonts can be used from start-up to shutdown; the
// result is held until the context is gone.
S32 run(S32 argc, const char** argv)
{
   initRandomGenerators();
   Host::createFontContext();
   Platform::setWindowSize(0, 0);
   const S32 result = Game->main(argc, argv);
   Host::destroyFontContext();
   return result;
}

void VoriDadi::releaseTextures()
{
   TextureManager::kill();
}

void VoriDadi::reloadTextures()
{
   TextureManager::resurrect();
}

void VoriDadi::refreshCanvas()
{
   if (Canvas != nullptr)
   {
      Canvas->clearDirtyRegions();
   }
}

bool VoriDadi::initialize(S32 argc, const char** argv)
{
   if (!initLibraries())
   {
      return false;
   }

   // The command line becomes script variables before initGame runs, so start-up scripts can read
   // Game::argc and Game::argv0 onwards.
   Con::setIntVariable("Game::argc", argc);
   for (S32 i = 0; i < argc; i++)
   {
      char name[32];
      strFormat(name, sizeof(name), "Game::argv%d", i);
      Con::setVariable(name, argv[i]);
   }

   // The libraries are already up at this point, so a failed start takes the game down first and
   // then the libraries it stands on.
   if (!initGame(argc, argv))
   {
      setExitStatus(1);
      Platform::alertOK("Error", "Failed to initialize game, shutting down.");
      shutdownGame();
      shutdownLibraries();
      sShuttingDown = true;
      return false;
   }
   return true;
}

void VoriDadi::mainLoop()
{
   if (sShuttingDown)
   {
      return;
   }

   PROFILE_START(MainLoop);
   PROFILE_START(JournalMain);
   stepJournal();
   PROFILE_END();
   PROFILE_START(NetProcessMain);
   Net::process();
   // Nothing in the game creates a debugger; native code that does gets one pass per loop pass.
   if (gScriptDebugger)
   {
      gScriptDebugger->process();
   }
   PROFILE_END();
   PROFILE_START(PlatformProcessMain);
   Platform::process();
   PROFILE_END();
   PROFILE_START(TimeManagerProcessMain);
   TimeManager::process(getIdleWaitTime());
   PROFILE_END();
   PROFILE_START(GameProcessEvents);
   processEvents();
   PROFILE_END();
   PROFILE_END();

   FModManager::getInstance()->update();
}

// The flag goes up before anything is torn down, and a restart waits until both the game and the
// libraries are down.
void VoriDadi::shutdown()
{
   sShuttingDown = true;
   shutdownGame();
   shutdownLibraries();
   if (isRestarting())
   {
      Platform::restartInstance();
   }
}

void VoriDadi::processPacketReceiveEvent(const PacketReceiveEvent& event)
{
   GNet->processPacketReceiveEvent(&event);
}

void VoriDadi::processMouseMoveEvent(const MouseMoveEvent& event)
{
   if (Canvas != nullptr)
   {
      Canvas->processMouseMoveEvent(&event);
   }
}

void VoriDadi::processInputEvent(const InputEvent& event)
{
   PROFILE_START(ProcessInputEvent);
   // The canvas has first call on the input, then the global action map; the ordinary action maps
   // see only what both left unhandled.
   if ((Canvas == nullptr || !Canvas->processInputEvent(&event)) && !ActionMap::handleEventGlobal(&event))
   {
      ActionMap::handleEvent(&event);
   }
   PROFILE_END();
}

void VoriDadi::processQuitEvent(const QuitEvent&)
{
   // Only clears the running flag; the teardown is left to shutdown.
   setRunning(false);
}

void VoriDadi::processTimeEvent(const TimeEvent& event)
{
   PROFILE_START(ProcessTimeEvent);
   // A long stall is cut to MaxTimeEventMs, so one event cannot push the game forward by an
   // unbounded amount. The step derived from it may differ from the elapsed time.
   const U32 elapsed = event.elapsedTime > MaxTimeEventMs ? MaxTimeEventMs : event.elapsedTime;
   const U32 step = getTimeEventStep(elapsed);
   // The virtual clock follows real time, whatever the game's time scale.
   Platform::advanceTime(elapsed);

   PROFILE_START(ServerProcess);
   // The order within a step is server, simulation, client, then the picture, so a frame shows the
   // state this step produced. Each network side is processed only when its game side reports that
   // it runs.
   const bool serverRuns = serverProcess(step);
   PROFILE_END();
   PROFILE_START(ServerNetProcess);
   if (serverRuns)
   {
      GNet->processServer();
   }
   PROFILE_END();
   PROFILE_START(SimAdvanceTime);
   Sim::advanceTime(step);
   PROFILE_END();
   PROFILE_START(ClientProcess);
   const bool clientRuns = clientProcess(step);
   PROFILE_END();
   PROFILE_START(ClientNetProcess);
   if (clientRuns)
   {
      GNet->processClient();
   }
   PROFILE_END();
   if (Canvas != nullptr)
   {
      renderNextFrame();
   }
   GNet->checkTimeouts();
   fpsUpdate();
   PROFILE_END();

   // Milliseconds to seconds, divided in double precision before narrowing: 1500 becomes 1.5.
   Con::setFloatVariable("Sim::Time", F32(F64(Platform::getVirtualTime()) / 1000.0));
}

void VoriDadi::processConsoleEvent(const ConsoleEvent& event)
{
   // Evaluated at the next simulation step, like every other call from outside the simulation.
   const char* argv[2] = {"eval", event.data};
   Sim::postEvent(Sim::getRootGroup(), new SimConsoleEvent(2, argv, false), Sim::getCurrentTime());
}

void VoriDadi::processSocketAcceptEvent(const SocketAcceptEvent& event)
{
   TCPObject::processSocketAcceptEvent(&event);
}

void VoriDadi::processSocketReceiveEvent(const SocketReceiveEvent& event)
{
   TCPObject::processSocketReceiveEvent(&event);
}

void VoriDadi::processSocketNotifyEvent(const SocketNotifyEvent& event)
{
   TCPObject::processSocketNotifyEvent(&event);
}
