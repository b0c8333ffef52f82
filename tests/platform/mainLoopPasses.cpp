/*
 * Drives a started game through main loop passes and hand-made events, and checks what each of
 * them did and in which order. Each test hands live() a function that runs the game and marks
 * points of interest with observe(); these marks and the lines noted through ServiceTrace land in
 * one record, which the test afterwards cuts apart with between() or only(), or walks line by
 * line. The time scale, the frame skip and the canvas are globals, so they are set inside that
 * function, and a local canvas is taken out of Canvas before it goes out of scope.
 */
#include "support/gameLife.h"

#include "core/iTickable.h"
#include "game/gameTime.h"
#include "gui/core/guiCanvas.h"
#include "host/hostClock.h"
#include "platform/event.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"
#include "platform/serviceTrace.h"
#include "sim/simEvent.h"
#include "sim/simManager.h"

#include <algorithm>
#include <cmath>

namespace
{
   // Notes each frame the main loop asks for instead of drawing it.
   class TracingCanvas : public GuiCanvas
   {
   public:
      void renderFrame(bool preRenderOnly, bool) override
      {
         // The full note is also the start of the pre-render note, so a test that tells the two
         // apart has to compare whole lines, not prefixes.
         ServiceTrace::note(preRenderOnly ? "GuiCanvas::renderFrame preRenderOnly" : "GuiCanvas::renderFrame");
      }
   };

   class MainLoopPasses : public GameLifeTest
   {
   protected:
      // Each test calls this before live(), so that the game started there finds a main.cs with no
      // script code in it.
      void writeMainScript() { writeFile("main.cs", ""); }

      // Starts the game without entering its loop, so that the test itself decides when a pass or
      // an event happens; such a test ends with Game->shutdown(). It is static, like the helpers
      // below, so that the lambdas given to live() can call it while capturing nothing.
      static void start()
      {
         const char* argv[] = {"orbrix"};
         Game->initialize(1, argv);
      }

      // Hands the time event straight to the game, past the event queue and the other steps of a
      // pass, so the elapsed time is exactly the number given and not one measured by a clock.
      static void timeEvent(U32 elapsedMs)
      {
         TimeEvent event;
         event.elapsedTime = elapsedMs;
         Game->processTimeEvent(event);
      }

      // A console line is evaluated through a timed call at the next simulation step; it is the
      // first event the simulation queues.
      static void observeConsoleCall()
      {
         observe(Sim::isEventPending(1) ? "console call queued" : "no console call queued");
      }

      // Stands in for the host's millisecond clock once readRealMilliseconds is set as its source;
      // time then moves only when a test assigns a new value here.
      static U64 sRealMilliseconds;
      static U64 readRealMilliseconds() { return sRealMilliseconds; }
   };

   U64 MainLoopPasses::sRealMilliseconds = 0;

   // Runs once, at its first tick, the action it was given.
   class TickAction : public ITickable
   {
   public:
      explicit TickAction(std::function<void()> action) : mAction(std::move(action)) {}

      void interpolateTick(F32) override {}
      void advanceTime(F32) override {}
      void processTick() override
      {
         // An empty action is allowed: such an object merely exists as a tickable, which the idle
         // test uses by passing nullptr.
         if (mAction)
         {
            // The member is emptied before the call, so a tick that comes while the action runs,
            // or later, finds nothing to do. The explicit nullptr is needed because a moved-from
            // std::function may still hold something.
            auto action = std::move(mAction);
            mAction = nullptr;
            action();
         }
      }

   private:
      std::function<void()> mAction;
   };

   // Prefixes of the trace lines that count as steps of a pass. None of them starts another one,
   // so a line is taken at most once. "console call" matches "console call queued" but not "no
   // console call queued", so a call that was not queued shows up as a missing step.
   const std::vector<std::string> PassSteps = {"Net::process",
                                               "Input::process",
                                               "NetInterface::processClient",
                                               "NetInterface::checkTimeouts",
                                               "FModManager::update",
                                               "console call",
                                               "ActionMap::"};
}

TEST_F(MainLoopPasses, APassRunsTheJournalTheNetworkThePlatformTimeAndEventsThenTheSound)
{
   writeMainScript();
   ConsoleEvent recorded;
   strCopy(recorded.data, "echo(1);");
   // The size covers the header, the text and its terminating zero: for the eight characters of
   // "echo(1);" that is EventHeaderSize + 9.
   recorded.size = U16(EventHeaderSize + strLength(recorded.data) + 1);
   U8 bytes[MaxEventSize];
   EventRecord::write(recorded, bytes);
   // The stream is a temporary, so the journal is flushed and closed at the end of this statement,
   // before the game below opens it.
   std::ofstream(path("replay.jrn"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes), recorded.size);

   const LifeRecord life = live(
      []
      {
         start();
         observe("live pass");
         Game->mainLoop();
         Game->playJournal("replay.jrn", false);
         observe("replayed pass");
         Game->mainLoop();
         // Asked before the shutdown and ahead of the "end" mark, so the answer is the last step
         // of the replayed pass.
         observeConsoleCall();
         observe("end");
         Game->shutdown();
      });
   ASSERT_TRUE(life.exited) << life.err;

   // Picks the known steps out of the lines between two marks and keeps their order, so unrelated
   // trace lines do not disturb the comparison.
   auto steps = [&life](const char* from, const char* to)
   {
      std::vector<std::string> found;
      for (const std::string& line : life.between(from, to))
      {
         for (const std::string& step : PassSteps)
         {
            if (line.rfind(step, 0) == 0)
            {
               found.push_back(line);
            }
         }
      }
      return found;
   };
   // In a live pass the time event brings the two NetInterface steps, after the network and the
   // input have been processed and before the sound. Their absence from the replayed pass below is
   // what shows that its time event was dropped.
   EXPECT_EQ(steps("live pass", "replayed pass"),
             (std::vector<std::string>{"Net::process", "Input::process", "NetInterface::processClient",
                                       "NetInterface::checkTimeouts", "FModManager::update"}));
   // The journal step dispatches the recorded console line, which waits for the next simulation
   // step: the live time event is dropped while the journal plays.
   EXPECT_EQ(steps("replayed pass", "end"),
             (std::vector<std::string>{"Net::process", "Input::process", "FModManager::update",
                                       "console call queued"}));
}

TEST_F(MainLoopPasses, QuitEndsTheLoopAtTheNextPassThroughTheQuitMessageAndShutsDown)
{
   writeMainScript();
   const LifeRecord life = live(
      []
      {
         // Created before Game->main() and alive until it returns, so it is there when the loop
         // makes its first tick.
         TickAction quitter(
            []
            {
               call({"quit"});
               // The quit call must only raise the quitting flag; the game still counts as running
               // until the quit event has been dispatched in the following pass.
               observe(Platform::isQuitting() ? "quitting" : "not quitting");
               observe(Game->isRunning() ? "still running" : "stopped");
            });
         const char* argv[] = {"orbrix"};
         observe("main returned " + std::to_string(Game->main(1, argv)));
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_TRUE(life.has("quitting"));
   EXPECT_TRUE(life.has("still running"));
   EXPECT_TRUE(life.has("main returned 0"));

   std::vector<std::string> afterQuit = life.between("still running", "main returned 0");
   // Console output may fall between the two shutdown lines, and the search below needs them next
   // to each other.
   std::erase_if(afterQuit, [](const std::string& line) { return line.rfind("[console]", 0) == 0; });
   EXPECT_EQ(std::count(afterQuit.begin(), afterQuit.end(), "Net::process"), 1)
      << "exactly one more pass: its platform step posts the quit event";
   const std::vector<std::string> shutdown = {"FModManager::shutdown", "RedBook::destroy"};
   auto start = std::search(afterQuit.begin(), afterQuit.end(), shutdown.begin(), shutdown.end());
   EXPECT_NE(start, afterQuit.end());
   // No pass may begin after the shutdown has started. If the shutdown lines were missing, start
   // would be the end and this check would hold trivially, which is why the check above comes
   // first.
   EXPECT_EQ(std::find(start, afterQuit.end(), "Net::process"), afterQuit.end());
}

TEST_F(MainLoopPasses, AnEventPostedWhileEventsAreDispatchedWaitsForTheNextPass)
{
   writeMainScript();
   const LifeRecord life = live(
      []
      {
         start();
         // Posts an input event from inside a tick, that is while the first pass is still working
         // through its events.
         TickAction poster(
            []
            {
               Game->postEvent(InputEvent());
               observe("posted");
            });
         // Queued by hand so that the first pass has a time event of 10 ms to dispatch, whatever
         // the real clock says; that event brings the tick which runs the poster.
         TimeEvent tick;
         tick.elapsedTime = 10;
         Game->postEvent(tick);
         observe("first pass");
         Game->mainLoop();
         observe("second pass");
         Game->mainLoop();
         observeConsoleCall();
         observe("end");
         Game->shutdown();
      });
   ASSERT_TRUE(life.exited) << life.err;
   const std::vector<std::string> first = life.between("first pass", "second pass");
   EXPECT_NE(std::find(first.begin(), first.end(), "posted"), first.end());
   // "posted" proves that the tick ran in the first pass, so the missing input handler means the
   // event was held back and not that it was never posted.
   EXPECT_EQ(std::find(first.begin(), first.end(), "ActionMap::handleEventGlobal"), first.end());
   const std::vector<std::string> second = life.between("second pass", "end");
   const std::vector<std::string> input = {"ActionMap::handleEventGlobal", "ActionMap::handleEvent"};
   // Both handlers must appear next to each other, the global map first.
   EXPECT_NE(std::search(second.begin(), second.end(), input.begin(), input.end()), second.end());
}

TEST_F(MainLoopPasses, EachEventReachesTheHandlerOfItsKind)
{
   writeMainScript();
   const LifeRecord life = live(
      []
      {
         start();
         // Writes the name as a mark, then posts and dispatches this one event without a whole
         // pass, so the lines up to the next name belong to this event alone.
         auto dispatch = [](const Event& event, const char* name)
         {
            observe(name);
            Game->postEvent(event);
            Game->processEvents();
         };
         dispatch(PacketReceiveEvent(), "packet");
         dispatch(MouseMoveEvent(), "mouse move");
         dispatch(InputEvent(), "input");
         ConsoleEvent line;
         dispatch(line, "console");
         // Has to stand before the next dispatch, because its answer is expected in the section of
         // the console event.
         observeConsoleCall();
         dispatch(SocketReceiveEvent(), "socket receive");
         dispatch(SocketAcceptEvent(), "socket accept");
         dispatch(SocketNotifyEvent(), "socket notify");
         // Comes last because it stops the game; the mark after it closes its section.
         dispatch(QuitEvent(), "quit");
         observe(Game->isRunning() ? "running" : "stopped");
         Game->shutdown();
      });
   ASSERT_TRUE(life.exited) << life.err;
   const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"packet", {"NetInterface::processPacketReceiveEvent"}},
      {"mouse move", {}},
      {"input", {"ActionMap::handleEventGlobal", "ActionMap::handleEvent"}},
      {"console", {"console call queued"}},
      // No TCP object has socket 0: the receive is reported, the others are dropped.
      {"socket receive", {"[console] Got bad connected receive event."}},
      {"socket accept", {}},
      {"socket notify", {}},
      {"quit", {}},
   };
   for (size_t i = 0; i < cases.size(); i++)
   {
      // A section ends where the next case begins, so the cases must be listed in the order of the
      // dispatches. The last one ends at "stopped".
      const std::string next = i + 1 < cases.size() ? cases[i + 1].first : "stopped";
      EXPECT_EQ(life.between(cases[i].first, next), cases[i].second) << cases[i].first;
   }
   EXPECT_TRUE(life.has("stopped"));
}

TEST_F(MainLoopPasses, TimeEventsAreCappedThenScaledOrReplacedWhileTheVirtualClockFollowsRealTime)
{
   writeMainScript();
   // The settings and the elapsed milliseconds of one time event, with the milliseconds by which
   // the simulation and the virtual clock must then move on.
   struct Case
   {
      F32 timeScale;
      S32 timeAdvance;
      U32 elapsed;
      U32 simStep;
      U32 virtualStep;
   };
   // The elapsed time is first cut to 100 ms, which is the virtual step. Scaling then gives the
   // simulation step without its fraction: 33 x 0.5 = 16.5 becomes 16, and 250 is cut to 100 and
   // halved to 50. A positive time advance replaces the scaled value, as 7 does for 40 x 0.5.
   // Negative or NaN settings give a step of 0 while virtual time goes on. The array is static so
   // that the lambda can use it without a capture.
   static const Case cases[] = {
      {0.5f, 0, 33, 16, 33}, {1.0f, 0, 250, 100, 100},        {0.5f, 0, 250, 50, 100},
      {0.5f, 7, 40, 7, 40},  {2.0f, 0, 0xFFFFFFFF, 200, 100}, {1.0f, 0, 0, 0, 0},
      {-1.0f, 0, 50, 0, 50}, {1.0f, -5, 50, 0, 50},           {NAN, 0, 50, 0, 50},
   };
   const LifeRecord life = live(
      []
      {
         start();
         for (const Case& c : cases)
         {
            gTimeScale = c.timeScale;
            gTimeAdvance = c.timeAdvance;
            // Both clocks run on from case to case, so only the differences can be compared.
            const U32 sim = Sim::getCurrentTime();
            const U32 virtualTime = Platform::getVirtualTime();
            timeEvent(c.elapsed);
            observe("sim +" + std::to_string(Sim::getCurrentTime() - sim) + " virtual +" +
                    std::to_string(Platform::getVirtualTime() - virtualTime));
         }
         // This variable follows virtual time: the simulation steps above add up to only 373 ms,
         // against 523 ms on the virtual clock.
         observe(std::string("Sim::Time=") + Con::getVariable("Sim::Time"));
         Game->shutdown();
      });
   ASSERT_TRUE(life.exited) << life.err;
   std::vector<std::string> steps = life.only({"sim +"});
   // Stops here when a line is missing or extra, since the loop below uses the same index for both
   // lists.
   ASSERT_EQ(steps.size(), std::size(cases));
   for (size_t i = 0; i < steps.size(); i++)
   {
      EXPECT_EQ(steps[i], "sim +" + std::to_string(cases[i].simStep) + " virtual +" +
                             std::to_string(cases[i].virtualStep))
         << "case " << i;
   }
   // 33 + 100 + 100 + 40 + 100 + 0 + 50 + 50 + 50 milliseconds of virtual time.
   EXPECT_TRUE(life.has("Sim::Time=0.523"));
}

TEST_F(MainLoopPasses, AnIdleLoopMayWaitUntilTheNextTimedEventOrTickAndNeverLongerThanATick)
{
   writeMainScript();
   const LifeRecord life = live(
      []
      {
         start();
         // Reads the waiting time without running a pass, so simulation time stands still and the
         // event scheduled below stays 10 ms away through all the readings.
         const auto idle = [](const std::string& what)
         { observe("idle " + what + ": " + std::to_string(getIdleWaitTime())); };
         observe(ITickable::getProcessList().empty() ? "no tickables" : "tickables");
         idle("nothing due");
         Con::evaluate("$due = schedule(10, 0, echo, due);");
         idle("an event in 10 ms");
         // At double speed 10 ms of simulation time pass in 5 ms of real time.
         gTimeScale = 2.0f;
         idle("twice as fast");
         // With a stopped clock the event never comes nearer, so the wait falls back to the full
         // tick of 32 ms.
         gTimeScale = 0.0f;
         idle("stopped clock");
         gTimeScale = 1.0f;
         // The scale is back at 1, so the wait of 0 is due to the fixed step alone.
         gTimeAdvance = 5;
         idle("fixed step");
         gTimeAdvance = 0;
         {
            TracingCanvas canvas;
            Canvas = &canvas;
            idle("canvas");
            // Cleared before the local canvas is destroyed, so the global never points at a dead
            // object.
            Canvas = nullptr;
         }
         {
            TickAction tickable(nullptr);
            // The event in 10 ms is still pending, so the nearer of it and the next tick must win.
            // The expected value is computed because the distance to the next tick is not fixed
            // here.
            observe(getIdleWaitTime() == std::min(ITickable::getTimeToNextTick(), 10u) ? "with a tickable: nearer"
                                                                                     : "with a tickable: wrong");
         }
         // The older event is cancelled first, which leaves the one due at once as the only event
         // scheduled by this test.
         Con::evaluate("cancel($due); schedule(0, 0, echo, now);");
         idle("an event due now");
         Game->shutdown();
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_EQ(life.only({"no tickables", "idle ", "with a tickable"}),
             (std::vector<std::string>{"no tickables", "idle nothing due: 32", "idle an event in 10 ms: 10",
                                       "idle twice as fast: 5", "idle stopped clock: 32", "idle fixed step: 0",
                                       "idle canvas: 0", "with a tickable: nearer", "idle an event due now: 0"}));
}

TEST_F(MainLoopPasses, FrameSkipDrawsEveryNthFrameInFullAndOnlyPreRendersTheOthers)
{
   writeMainScript();
   const LifeRecord life = live(
      []
      {
         start();
         TracingCanvas canvas;
         Canvas = &canvas;
         // Of seven frames the first, fourth and seventh are drawn in full, and the two after each
         // of the first two are only pre-rendered.
         gFrameSkip = 3;
         for (int i = 0; i < 7; i++)
         {
            timeEvent(10);
         }
         observe("no skipping");
         // Zero turns skipping off, so both of the next frames are drawn in full.
         gFrameSkip = 0;
         for (int i = 0; i < 2; i++)
         {
            timeEvent(10);
         }
         Canvas = nullptr;
         observe("no canvas");
         // Without a canvas the time event must still be handled, but no frame may be asked for.
         timeEvent(10);
         observe("end");
         Game->shutdown();
      });
   ASSERT_TRUE(life.exited) << life.err;
   const std::string full = "GuiCanvas::renderFrame";
   const std::string pre = "GuiCanvas::renderFrame preRenderOnly";
   EXPECT_EQ(life.only({"GuiCanvas::"}),
             (std::vector<std::string>{full, pre, pre, full, pre, pre, full, full, full}));
   for (const std::string& line : life.between("no canvas", "end"))
   {
      EXPECT_NE(line.rfind("GuiCanvas::", 0), 0u) << line;
   }
}

TEST_F(MainLoopPasses, TheServerStepRunsOnceAWholeTickOfStepTimeHasGathered)
{
   writeMainScript();
   const LifeRecord life = live(
      []
      {
         start();
         // The gathered time is 10, 20, 30, 35 and 36 ms. The 32 ms of a tick are first reached by
         // the event of 5.
         for (U32 elapsed : {10u, 10u, 10u, 5u, 1u})
         {
            observe("event " + std::to_string(elapsed));
            timeEvent(elapsed);
         }
         observe("end");
         Game->shutdown();
      });
   ASSERT_TRUE(life.exited) << life.err;
   // Remembers the latest mark while walking the trace and files each server step under it, so a
   // step that ran twice in one event would be listed twice.
   std::vector<std::string> servedAt;
   std::string current;
   for (const std::string& line : life.trace)
   {
      if (line.rfind("event ", 0) == 0 || line == "end")
      {
         current = line;
      }
      else if (line == "NetInterface::processServer")
      {
         servedAt.push_back(current);
      }
   }
   // The last event adds a single millisecond and still runs the step, so a run does not set the
   // gathered time back to zero.
   EXPECT_EQ(servedAt, (std::vector<std::string>{"event 5", "event 1"}));
}

TEST_F(MainLoopPasses, TheAudioLayerIsUpdatedAtMostEvery125MillisecondsOfRealTime)
{
   writeMainScript();
   const LifeRecord life = live(
      []
      {
         start();
         // Set only after the start, so that the start itself runs on the real clock.
         HostClock::setMillisecondSource(readRealMilliseconds);
         // After the update at 1000, the times 1100 and 1124 are 100 and 124 ms on and too early,
         // while 1125 is exactly 125 ms on and enough. The next update is then due at 1250, not at
         // 1200.
         for (U64 now : {1000u, 1100u, 1124u, 1125u, 1200u, 1250u})
         {
            sRealMilliseconds = now;
            observe("at " + std::to_string(now));
            timeEvent(1);
         }
         observe("end");
         // Puts the real clock back before the shutdown runs.
         HostClock::setMillisecondSource(nullptr);
         Game->shutdown();
      });
   ASSERT_TRUE(life.exited) << life.err;
   std::vector<std::string> updatedAt;
   std::string current;
   for (const std::string& line : life.trace)
   {
      if (line.rfind("at ", 0) == 0)
      {
         current = line;
      }
      else if (line == "alxUpdate")
      {
         updatedAt.push_back(current);
      }
   }
   EXPECT_EQ(updatedAt, (std::vector<std::string>{"at 1000", "at 1125", "at 1250"}));
}

TEST_F(MainLoopPasses, FrameRatesArePublishedOnceRealTimeIsHalfASecondPastTheFirstPublication)
{
   writeMainScript();
   const LifeRecord life = live(
      []
      {
         start();
         HostClock::setMillisecondSource(readRealMilliseconds);
         // The first time only gives the starting point; the smoothed figures come from the gaps
         // after it, which are 500, 250 and 50 ms.
         for (U64 now : {10000u, 10500u, 10750u, 10800u})
         {
            sRealMilliseconds = now;
            // The elapsed time is the same in each event and independent of the faked clock, which
            // makes the real and the virtual rate come out differently.
            timeEvent(100);
            observe("at " + std::to_string(now) + " real=" + Con::getVariable("fps::real") +
                    " virtual=" + Con::getVariable("fps::virtual"));
         }
         HostClock::setMillisecondSource(nullptr);
         Game->shutdown();
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_TRUE(life.has("at 10000 real= virtual="));
   EXPECT_TRUE(life.has("at 10500 real= virtual="));
   EXPECT_TRUE(life.has("at 10750 real= virtual=")) << "exactly half a second past is not yet past it";
   // Frame times smoothed as 0.07 x the new one + 0.93 x the old: real 0.5, 0.25 and 0.05 s give
   // 0.0500 s, virtual steps of 0.1 s give 0.0196 s.
   EXPECT_TRUE(life.has("at 10800 real=20.0 virtual=51.1"));
}
