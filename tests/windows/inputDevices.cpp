/*
 * Drives a started game's input devices and compares what they post, line by line, with expected
 * text. A test body runs inside the game's life: it feeds SDL, lets the input or platform code
 * process that, and observes the lines an EventCapture collected or the console printed. The
 * expectations run afterwards on the LifeRecord, whose filtered lines must match in content and
 * order. While an EventCapture exists it replaces the application, so it must be gone before Game
 * is used again.
 */
#include "eventCapture.h"

#include "support/startedGame.h"

#include "host/hostDisplay.h"
#include "platform/platform.h"
#include "platform/platformInput.h"

#include <SDL.h>

// The input devices of a started game: an SDL virtual joystick stands for a real one, and
// pushed SDL events for the keyboard and the mouse.

namespace
{
   class InputDevices : public StartedGameTest
   {
   protected:
      // Lives a started game that has a virtual joystick with two axes, two buttons and two
      // hats, attached before the devices are found.
      LifeRecord liveWithJoystick(const std::function<void(SDL_Joystick*)>& body)
      {
         return live(
            [&body]
            {
               // The stick has to be attached before Game->initialize, which looks for the
               // devices.
               SDL_InitSubSystem(SDL_INIT_JOYSTICK);
               const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 2);
               SDL_Joystick* joystick = SDL_JoystickOpen(index);
               const char* argv[] = {"orbrix"};
               Game->initialize(1, argv);
               body(joystick);
               // Taken down in reverse order: the game lets go of its devices before the stick is
               // closed and the joystick subsystem ends.
               Game->shutdown();
               SDL_JoystickClose(joystick);
               SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
            });
      }

      // Observes the captured lines that hold one of the filters.
      static void observeLines(EventCapture& events, const std::vector<std::string>& filters = {""})
      {
         // take() empties the capture, so a later call reports just the events posted since this
         // one. Lines that match no filter are dropped for good.
         for (const std::string& line : events.take())
         {
            for (const std::string& filter : filters)
            {
               if (line.find(filter) != std::string::npos)
               {
                  observe(line);
                  // A line that matches several filters is still observed once.
                  break;
               }
            }
         }
      }

      static std::string call(std::vector<const char*> argv) { return GameLifeTest::call(std::move(argv)); }
   };
}

TEST_F(InputDevices, AJoystickIsFoundWithItsAxesAndPostsItsHatsAxesAndButtons)
{
   const LifeRecord life = liveWithJoystick(
      [](SDL_Joystick* joystick)
      {
         observe("detected " + call({"isJoystickDetected"}));
         observe("axes [" + call({"getJoystickAxes", "0"}) + "]");
         // There is one stick, at index 0, so index 1 has no axes to name and gives an empty
         // answer.
         observe("missing [" + call({"getJoystickAxes", "1"}) + "]");
         Con::setVariable("$enableDirectInput", "1");
         Con::setVariable("$pref::Input::JoystickEnabled", "1");
         Input::activate();
         // Made after activation and destroyed at the end of this body, which puts the real game
         // back before liveWithJoystick shuts it down.
         EventCapture events;
         // The first pass may report the stick's resting state; its events are thrown away so that
         // the changes below stand alone.
         Input::process();
         events.take();

         // The ends of the axis range arrive as 1 and -1. Each position is processed before the
         // next is set, or the second would overwrite the first unseen.
         SDL_JoystickSetVirtualAxis(joystick, 0, 32767);
         Input::process();
         SDL_JoystickSetVirtualAxis(joystick, 0, -32768);
         Input::process();
         observeLines(events, {"object 523"});

         observe("hats");
         // A hat posts its directions like buttons. Up presses 518, right releases 518 and presses
         // 521, and centring releases 521, which makes four events from three positions.
         for (Uint8 hat : {Uint8(SDL_HAT_UP), Uint8(SDL_HAT_RIGHT), Uint8(SDL_HAT_CENTERED)})
         {
            SDL_JoystickSetVirtualHat(joystick, 0, hat);
            Input::process();
         }
         // A diagonal presses two directions at once. The second hat has codes of its own, 532 and
         // 534 here, so it is not mistaken for the first.
         SDL_JoystickSetVirtualHat(joystick, 1, SDL_HAT_LEFTUP);
         Input::process();
         // Button index 1 is the second button and arrives as instance 257.
         SDL_JoystickSetVirtualButton(joystick, 1, 1);
         Input::process();
         // The space that ends each filter keeps longer object numbers that begin with 3 or 2 from
         // matching.
         observeLines(events, {"object 3 ", "object 2 "});
         call({"echoInputState"});
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_TRUE(life.has("detected 1"));
   EXPECT_TRUE(life.has("axes [2\tX\tY]"));
   EXPECT_TRUE(life.has("missing []"));
   // The observed "hats" line marks where the axis events end and the hat and button events begin.
   EXPECT_EQ(life.only({"input", "hats"}),
             (std::vector<std::string>{
                "input device 3 object 523 instance 0 ascii 0 action 3 value 1 mod 0x00",
                "input device 3 object 523 instance 0 ascii 0 action 3 value -1 mod 0x00",
                "hats",
                "input device 3 object 3 instance 518 ascii 0 action 1 value 1 mod 0x00",
                "input device 3 object 3 instance 518 ascii 0 action 2 value 0 mod 0x00",
                "input device 3 object 3 instance 521 ascii 0 action 1 value 1 mod 0x00",
                "input device 3 object 3 instance 521 ascii 0 action 2 value 0 mod 0x00",
                "input device 3 object 3 instance 532 ascii 0 action 1 value 1 mod 0x00",
                "input device 3 object 3 instance 534 ascii 0 action 1 value 1 mod 0x00",
                "input device 3 object 2 instance 257 ascii 0 action 1 value 1 mod 0x00",
             }));
   // The mouse is disabled because its preference was not set in this test, while the keyboard
   // needs none.
   EXPECT_EQ(life.only({"[console] DirectInput", "[console] -"}),
             (std::vector<std::string>{"[console] DirectInput is enabled and active.",
                                       "[console] - Keyboard is enabled and active.",
                                       "[console] - Mouse is disabled and inactive.",
                                       "[console] - Joystick is enabled and active."}));
}

TEST_F(InputDevices, ActivationFollowsThePreferencesTheWindowAndWhatWasActiveBefore)
{
   const LifeRecord life = liveWithJoystick(
      [](SDL_Joystick*)
      {
         // Writes a marker before the state report, so that each block of console lines in the
         // expected list can be tied to its step.
         auto state = [](const char* step)
         {
            observe(std::string("step ") + step);
            call({"echoInputState"});
         };
         Con::setVariable("$pref::Input::JoystickEnabled", "1");
         Con::setVariable("$pref::Input::MouseEnabled", "1");
         // The preferences enable the devices, but without $enableDirectInput this call activates
         // none of them.
         Input::activate();
         state("without $enableDirectInput");
         Con::setVariable("$enableDirectInput", "1");
         Input::activate();
         // The mouse stays inactive in a window although its preference enables it; the keyboard
         // and the joystick become active.
         state("activated in a window");
         // Switched off by hand before the whole manager is deactivated. The next activation
         // brings back the joystick but leaves the keyboard off, so what was active before is
         // remembered.
         call({"deactivateKeyboard"});
         Input::deactivate();
         state("deactivated");
         Input::activate();
         state("activated again");
         observe("enable mouse " + call({"enableMouse"}));
         // Enabling twice succeeds both times, but the console line is printed for the first call
         // alone.
         observe("enable mouse again " + call({"enableMouse"}));
         call({"disableMouse"});
         call({"disableJoystick"});
         state("mouse and joystick disabled");
         // Without the manager the state report shrinks to one line, and the calls below answer 0.
         Input::destroy();
         state("destroyed");
         observe("enable mouse without manager " + call({"enableMouse"}));
         observe("keyboard without manager " + call({"activateKeyboard"}));
      });
   ASSERT_TRUE(life.exited) << life.err;
   // Observed and console lines share one sequence. A message printed inside a call therefore
   // comes before the observed line that holds the call's result, as with "DirectInput mouse
   // enabled." and "enable mouse 1".
   EXPECT_EQ(life.only({"step", "[console] DirectInput", "[console] -", "enable", "keyboard"}),
             (std::vector<std::string>{
                "step without $enableDirectInput",
                "[console] DirectInput is enabled but inactive.",
                "[console] - Keyboard is enabled and inactive.",
                "[console] - Mouse is enabled and inactive.",
                "[console] - Joystick is enabled and inactive.",
                "step activated in a window",
                "[console] DirectInput is enabled and active.",
                "[console] - Keyboard is enabled and active.",
                "[console] - Mouse is enabled and inactive.",
                "[console] - Joystick is enabled and active.",
                "[console] DirectInput deactivated.",
                "step deactivated",
                "[console] DirectInput is enabled but inactive.",
                "[console] - Keyboard is enabled and inactive.",
                "[console] - Mouse is enabled and inactive.",
                "[console] - Joystick is enabled and inactive.",
                "step activated again",
                "[console] DirectInput is enabled and active.",
                "[console] - Keyboard is enabled and inactive.",
                "[console] - Mouse is enabled and inactive.",
                "[console] - Joystick is enabled and active.",
                "[console] DirectInput mouse enabled.",
                "enable mouse 1",
                "enable mouse again 1",
                "[console] DirectInput mouse disabled.",
                "[console] DirectInput joystick disabled.",
                "step mouse and joystick disabled",
                "[console] DirectInput is enabled and active.",
                "[console] - Keyboard is enabled and inactive.",
                "[console] - Mouse is disabled and inactive.",
                "[console] - Joystick is disabled and inactive.",
                "step destroyed",
                "[console] DirectInput is not enabled.",
                "enable mouse without manager 0",
                "keyboard without manager 0",
             }));
   // These start-up lines escape the filters above: the second has extra spaces after "[console]",
   // so it is looked up on its own.
   EXPECT_TRUE(life.has("[console] Input Init:"));
   EXPECT_TRUE(life.has("[console]    DirectInput enabled."));
}

TEST_F(InputDevices, TheKeyboardAndMouseDevicesAreTheOnlyProducersOfTheirEvents)
{
   if (!Host::hasDisplay())
   {
      GTEST_SKIP() << "no display";
   }
   const LifeRecord life = liveWithJoystick(
      [](SDL_Joystick*)
      {
         Host::acquireVideo();
         Con::setVariable("$enableDirectInput", "1");
         Input::activate();
         // The mouse preference is not set in this test, so the mouse has to be enabled by this
         // call.
         call({"enableMouse"});
         EventCapture events;
         // The event's own modifier field stays zero. The 0x01 expected on the shifted A must
         // therefore come from the shift key press seen earlier.
         auto key = [](SDL_Scancode scancode, bool down)
         {
            SDL_Event event = {};
            event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.scancode = scancode;
            SDL_PushEvent(&event);
         };
         // The same key is pressed with and without shift: its instance stays 33, while the
         // character changes from 65 with modifier 0x01 to 97 with none.
         key(SDL_SCANCODE_LSHIFT, true);
         key(SDL_SCANCODE_A, true);
         key(SDL_SCANCODE_A, false);
         key(SDL_SCANCODE_LSHIFT, false);
         key(SDL_SCANCODE_A, true);
         SDL_Event motion = {};
         motion.type = SDL_MOUSEMOTION;
         // Just the horizontal movement is set, and a single axis event with value -3 is expected;
         // the untouched vertical axis posts nothing.
         motion.motion.xrel = -3;
         SDL_PushEvent(&motion);
         SDL_Event button = {};
         button.type = SDL_MOUSEBUTTONDOWN;
         button.button.button = SDL_BUTTON_RIGHT;
         SDL_PushEvent(&button);
         Platform::process();
         observeLines(events);
         observe(Platform::getModifierKeys() == 0 ? "modifiers clear" : "modifiers held");
      });
   ASSERT_TRUE(life.exited) << life.err;
   // The "move" filter would let through a mouse position event from the window as well. The list
   // has none, and has each pushed key, motion and button once.
   EXPECT_EQ(life.only({"input", "move", "modifiers"}),
             (std::vector<std::string>{
                "input device 2 object 10 instance 117 ascii 0 action 1 value 1 mod 0x00",
                "input device 2 object 10 instance 33 ascii 65 action 1 value 1 mod 0x01",
                "input device 2 object 10 instance 33 ascii 65 action 2 value 0 mod 0x01",
                "input device 2 object 10 instance 117 ascii 0 action 2 value 0 mod 0x00",
                "input device 2 object 10 instance 33 ascii 97 action 1 value 1 mod 0x00",
                "input device 1 object 523 instance 0 ascii 0 action 3 value -3 mod 0x00",
                "input device 1 object 2 instance 257 ascii 0 action 1 value 1 mod 0x00",
                "modifiers clear",
             }));
}

TEST_F(InputDevices, KeysPumpedFromTheWindowReachTheActionMaps)
{
   if (!Host::hasDisplay())
   {
      GTEST_SKIP() << "no display";
   }
   // $enableDirectInput is not set here, so the keys take the window's path. There is no
   // EventCapture either, as the real game has to receive the events.
   const LifeRecord life = liveStarted(
      []
      {
         Host::acquireVideo();
         Con::evaluate("GlobalActionMap.bindCmd(keyboard, \"shift q\", \"echo(\\\"quit down\\\");\", "
                       "\"echo(\\\"quit up\\\");\");"
                       "function onA(%v) { echo(\"a\" SPC %v); }"
                       "new ActionMap(playMap); playMap.bind(keyboard, a, onA); playMap.push();");
         // Shift is let go before Q. The release of Q must still run the "quit up" command of the
         // binding that its press matched, although the modifier is gone by then.
         for (const auto& [scancode, down] :
              std::vector<std::pair<SDL_Scancode, bool>>{{SDL_SCANCODE_LSHIFT, true},
                                                         {SDL_SCANCODE_Q, true},
                                                         {SDL_SCANCODE_LSHIFT, false},
                                                         {SDL_SCANCODE_Q, false},
                                                         {SDL_SCANCODE_A, true},
                                                         {SDL_SCANCODE_A, false}})
         {
            SDL_Event event = {};
            event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.keysym.scancode = scancode;
            SDL_PushEvent(&event);
         }
         Platform::process();
         // Platform::process turns the SDL events into the game's own; this call then hands them
         // to the action maps. The bound function gets 1 for the press of A and 0 for its release.
         Game->processEvents();
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_EQ(life.only({"[console] quit", "[console] a "}),
             (std::vector<std::string>{"[console] quit down", "[console] quit up", "[console] a 1",
                                       "[console] a 0"}));
}

TEST_F(InputDevices, AnOverflowingKeyboardBufferIsReportedAndItsRecordsStillArrive)
{
   if (!Host::hasDisplay())
   {
      GTEST_SKIP() << "no display";
   }
   const LifeRecord life = liveWithJoystick(
      [](SDL_Joystick*)
      {
         Host::acquireVideo();
         Con::setVariable("$enableDirectInput", "1");
         Input::activate();
         EventCapture events;
         // Pushes 130 records, a press for even i and a release for odd, which is two more than
         // the 128 that are expected to arrive.
         for (int i = 0; i < 130; i++)
         {
            SDL_Event event = {};
            event.type = i % 2 == 0 ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.keysym.scancode = SDL_SCANCODE_A;
            SDL_PushEvent(&event);
         }
         Platform::process();
         observe("events " + std::to_string(events.take().size()));
         // A second pass finds nothing, so the two records over the limit are lost and not merely
         // late.
         Platform::process();
         observe("then " + std::to_string(events.take().size()));
      });
   ASSERT_TRUE(life.exited) << life.err;
   // The warning is printed while the records are being processed, so it stands before the count
   // observed afterwards.
   EXPECT_EQ(
      life.only({"events", "then", "[console] DInputDevice"}),
      (std::vector<std::string>{"[console] DInputDevice::processAsync -- keyboard0 input device's event "
                                "buffer overflowed!",
                                "events 128", "then 0"}));
}
