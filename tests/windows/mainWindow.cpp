/*
 * Runs the real game window on a display and checks what reaches the game and its scripts. Each
 * test starts a game, opens the window, then pushes SDL events, calls the window procedure or
 * sends X input, and notes results with observe. The assertions come after that life has ended and
 * work on the lines it recorded, console output included. A pushed event has no effect until a
 * pass takes it in and dispatches what it posted. Without a display the tests skip themselves.
 */
#include "eventCapture.h"

#include "support/startedGame.h"

#include "host/hostDisplay.h"
#include "host/hostMessages.h"
#include "host/hostWindow.h"
#include "platform/platform.h"
#include "platform/platformInput.h"
#include "platform/platformWindow.h"
#include "windows/winPlatformState.h"

#include <SDL.h>

#include <cstdlib>

// These tests open the game window on the test display, and some send it X input: they hold the
// display's lock, so no other test's window takes their focus or their input.

namespace
{
   class MainWindow : public StartedGameTest
   {
   protected:
      // Lives a started game whose canvas has opened the main window.
      LifeRecord liveWithWindow(const std::function<void()>& body)
      {
         return liveStarted(
            [&body]
            {
               Platform::initWindow(Point2I(1024, 768), "Orbrix Window Test");
               observe(Host::hasWindow() ? "window open" : "no window");
               // The window's own first events (its focus and size) are taken before the test
               // pushes any.
               pass();
               body();
            });
      }

      // Only queues the event; a later pass() handles it. SDL_PushEvent copies the structure, so
      // the local may go out of scope. Fields that are not set here stay zero, the window id among
      // them.
      static void pushWindowEvent(U8 event, S32 data1 = 0, S32 data2 = 0)
      {
         SDL_Event sdlEvent = {};
         sdlEvent.type = SDL_WINDOWEVENT;
         sdlEvent.window.event = event;
         sdlEvent.window.data1 = data1;
         sdlEvent.window.data2 = data2;
         SDL_PushEvent(&sdlEvent);
      }

      // One platform pass, then the events it posted are dispatched.
      static void pass()
      {
         // The order matters: events posted by process() would wait for another pass if the
         // dispatch came first.
         Platform::process();
         Game->processEvents();
      }

      // Blocks until the tool has exited. ASSERT_EQ needs a function that returns void, and a
      // failure leaves only this helper, so the caller carries on with its next command.
      static void xdotool(const std::string& arguments)
      {
         const std::string command = "xdotool " + arguments;
         ASSERT_EQ(std::system(command.c_str()), 0) << command;
      }
   };
}

TEST_F(MainWindow, TheCanvasOpensACentredWindowThroughTheFirstDevice)
{
   if (!Host::hasDisplay())
   {
      GTEST_SKIP() << "no display";
   }
   const LifeRecord life = liveWithWindow(
      []
      {
         // The rectangle holds edges, so the width and height are worked out as right minus left
         // and bottom minus top.
         const Host::WindowRect client = Host::getClientRect();
         observe("client " + std::to_string(client.left) + " " + std::to_string(client.top) + " " +
                 std::to_string(client.right - client.left) + " " + std::to_string(client.bottom - client.top));
         const Point2I size = Platform::getWindowSize();
         observe("size " + std::to_string(size.x) + " " + std::to_string(size.y));
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_EQ(life.only({"[console]    Accelerated", "[console]    Voodoo"}),
             (std::vector<std::string>{"[console]    Accelerated OpenGL display device detected.",
                                       "[console]    Accelerated D3D device not detected.",
                                       "[console]    Voodoo 2 display device not detected."}));
   EXPECT_TRUE(life.has("window open"));
   // Centring leaves equal margins: 128 + 1024 + 128 is a screen 1280 wide, and 128 + 768 + 128 is
   // one 1024 high.
   EXPECT_TRUE(life.has("client 128 128 1024 768"));
   EXPECT_TRUE(life.has("size 1024 768"));
}

TEST_F(MainWindow, ClosingWithoutAHandlerEndsTheGameAndWithOneOnlyTheScriptRuns)
{
   if (!Host::hasDisplay())
   {
      GTEST_SKIP() << "no display";
   }
   const LifeRecord life = liveWithWindow(
      []
      {
         // With onHandleClose defined, a close request only calls the script, and the game must
         // still be running after the pass.
         Con::evaluate("function onHandleClose() { echo(\"close handled\"); }");
         pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
         pass();
         observe(Game->isRunning() ? "running" : "stopped");
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_TRUE(life.has("[console] close handled"));
   EXPECT_TRUE(life.has("running"));
}

TEST_F(MainWindow, ClosingWithoutAHandlerPostsTheQuitAtTheNextPass)
{
   if (!Host::hasDisplay())
   {
      GTEST_SKIP() << "no display";
   }
   const LifeRecord life = liveWithWindow(
      []
      {
         // No onHandleClose is defined in this life, so the close request leads to a quit. One
         // pass is enough to see it, because pass() also dispatches the events that were posted.
         pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
         pass();
         observe(Game->isRunning() ? "running" : "stopped");
         observe(Platform::isQuitting() ? "quitting" : "not quitting");
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_TRUE(life.has("stopped"));
   EXPECT_TRUE(life.has("quitting"));
}

TEST_F(MainWindow, FocusChangesCallTheScriptAndReleaseHeldButtons)
{
   if (!Host::hasDisplay())
   {
      GTEST_SKIP() << "no display";
   }
   const LifeRecord life = liveWithWindow(
      []
      {
         Con::evaluate("function onWindowFocusChange(%focused) { echo(\"focus\" SPC %focused); }");
         // A button is put down first so that there is one to release. Once the focus is gone, its
         // button-up message may never come to this window.
         Platform::windowProc(WM_LBUTTONDOWN, 0, 0);
         Platform::translateQueuedMessages();
         pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
         pass();
         observe(Platform::isMouseButtonDown(0) ? "button held" : "button released");
         observe(Platform::hasWindowFocus() ? "focused" : "unfocused");
         pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
         pass();
         observe(Platform::hasWindowFocus() ? "focused" : "unfocused");
         observe("loading");
         // While loading is set, losing and regaining the focus must not call the script: the
         // expected lines have nothing between "loading" and "done".
         Platform::setLoading(true);
         pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
         pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
         pass();
         observe("done");
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_EQ(life.only({"[console] focus", "button", "focused", "unfocused", "loading", "done"}),
             (std::vector<std::string>{"[console] focus 0", "button released", "unfocused", "[console] focus 1",
                                       "focused", "loading", "done"}));
}

TEST_F(MainWindow, AResizeStoresTheWindowedModeOnlyBetweenTheMinimumAndTheDesktop)
{
   if (!Host::hasDisplay())
   {
      GTEST_SKIP() << "no display";
   }
   const LifeRecord life = liveWithWindow(
      []
      {
         // The first size is the one the window opened with. The second lies above 1024x768 and
         // inside the 1280x1024 screen, so it is stored, with the colour depth as the third
         // number.
         for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1200, 900}})
         {
            SDL_SetWindowSize(static_cast<SDL_Window*>(Host::getWindowHandle()), width, height);
            // Pushed by hand so that the pass has a size event to handle even if the display's own
            // has not arrived yet.
            pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, width, height);
            pass();
            observe(std::string("stored ") + Con::getVariable("$pref::Video::windowedRes"));
            const Point2I size = Platform::getWindowSize();
            observe("size " + std::to_string(size.x) + " " + std::to_string(size.y));
         }
      });
   ASSERT_TRUE(life.exited) << life.err;
   // The activation stored the mode it opened; a 1024x768 resize stores nothing over it.
   EXPECT_EQ(life.only({"stored", "size"}),
             (std::vector<std::string>{"stored 1024 768 32", "size 1024 768", "stored 1200 900 32", "size 1200 900"}));
}

TEST_F(MainWindow, ALockedMouseReportsItsMotionFromTheCentreAndReturnsThere)
{
   if (!Host::hasDisplay())
   {
      GTEST_SKIP() << "no display";
   }
   const LifeRecord life = liveWithWindow(
      []
      {
         EventCapture events;
         Platform::setMouseLocked(true);
         const Host::WindowRect window = Host::getWindowRect();
         // The shift halves the sum of the two edges, which gives the centre in screen
         // coordinates.
         const S32 centreX = (window.left + window.right) >> 1;
         const S32 centreY = (window.top + window.bottom) >> 1;
         // The cursor is put five pixels right of the centre. processLockedMouse must report that
         // offset as one motion event of value 5 and move the cursor back, hence "cursor 0 0". The
         // vertical offset is zero and posts nothing.
         Host::setCursorPosition(centreX + 5, centreY);
         Platform::processLockedMouse();
         // An ordinary move message must post nothing while the mouse is locked: "move" is among
         // the words searched for, yet no such line is expected.
         Platform::windowProc(WM_MOUSEMOVE, 0, makeLong(517, 512));
         Platform::translateQueuedMessages();
         S32 x;
         S32 y;
         Host::getCursorPosition(x, y);
         observe("cursor " + std::to_string(x - centreX) + " " + std::to_string(y - centreY));
         for (const std::string& line : events.take())
         {
            observe(line);
         }
         Platform::setMouseLocked(false);
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_EQ(life.only({"cursor", "input", "move"}),
             (std::vector<std::string>{"cursor 0 0",
                                       "input device 1 object 523 instance 0 ascii 0 action 3 value 5 mod 0x00"}));
}

TEST_F(MainWindow, RealXInputReachesTheGameAsInputEvents)
{
   if (!Host::hasDisplay())
   {
      GTEST_SKIP() << "no display";
   }
   const LifeRecord life = liveWithWindow(
      []
      {
         EventCapture events;
         xdotool("mousemove 400 300");
         xdotool("click 1");
         xdotool("key shift+b");
         // Pumping is enough here: the events show up in the capture without a call to
         // processEvents.
         Platform::pumpMessages();
         for (const std::string& line : events.take())
         {
            observe(line);
         }
      });
   ASSERT_TRUE(life.exited) << life.err;
   // The pointer at (400, 300) of the screen is at (272, 172) in the centred window.
   EXPECT_TRUE(life.has("move 272 172 mod 0x00"));
   // Shift goes down first, so the b arrives as 66, 'B', with modifier 0x01. Shift is also let go
   // first, so the release of the same key carries 98, 'b', and no modifier.
   EXPECT_EQ(life.only({"input"}),
             (std::vector<std::string>{
                "input device 1 object 2 instance 256 ascii 0 action 1 value 1 mod 0x00",
                "input device 1 object 2 instance 256 ascii 0 action 2 value 0 mod 0x00",
                "input device 2 object 10 instance 117 ascii 0 action 1 value 1 mod 0x00",
                "input device 2 object 10 instance 34 ascii 66 action 1 value 1 mod 0x01",
                // xdotool lets go of the keys in the order it pressed them.
                "input device 2 object 10 instance 117 ascii 0 action 2 value 0 mod 0x00",
                "input device 2 object 10 instance 34 ascii 98 action 2 value 0 mod 0x00",
             }));

}
