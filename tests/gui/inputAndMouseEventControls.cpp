// The raw input control reports presses of keys, buttons and hats, with the held modifiers in
// the action name, and releases of modifier keys alone; the mouse event control reports every
// mouse event to script with the modifiers, the canvas point and the click count, holds the lock
// when asked, and has only GuiControl's methods.
#include "support/guiTestFixture.h"

#include "gui/controls/guiInputCtrl.h"
#include "gui/controls/guiMouseEventCtrl.h"

namespace
{
   // Feeds input to controls and compares what their script callbacks wrote to one shared string,
   // $log. Script callbacks append to it through logged(), and tests empty it between stages so
   // that each comparison covers one stage. Events reach the raw input control either directly
   // through send() or by way of the canvas, while the derived mouse fixture moves and clicks a
   // simulated mouse.
   class InputControls : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // Each entry ends in a semicolon, so a single string comparison checks the number of
         // callbacks, their order and their arguments.
         run("$log = \"\"; function logged(%text) { $log = $log @ %text @ \";\"; }");
      }

      // Bypasses the canvas and calls the control named Input, which must exist by then. The
      // result is the control's own answer: true means it consumed the event, false that the event
      // may go on to others.
      bool send(U16 deviceType, U32 deviceInst, U16 objType, U16 objInst, U8 action, U8 modifier = 0)
      {
         InputEvent event;
         event.deviceType = deviceType;
         event.deviceInst = deviceInst;
         event.objType = objType;
         event.objInst = objInst;
         event.action = action;
         event.modifier = modifier;
         return control("Input")->onInputEvent(event);
      }

      std::string log() { return variable("$log"); }
   };

   TEST_F(InputControls, ARawInputControlReportsKeyPressesWithTheirModifiersAndModifierReleasesAlone)
   {
      // The profile is created before the control, which names none itself and must pick this one
      // up. Making the control the canvas content is enough for it to take the mouse lock and, as
      // its profile allows key focus, to become first responder.
      run("new GuiControlProfile(GuiInputCtrlProfile) { canKeyFocus = true; };"
          "new GuiInputCtrl(Input) { extent = \"1024 768\"; }; Canvas.setContent(Input);"
          "function Input::onInputEvent(%this, %device, %action, %make) { logged(%device @ \"/\" @ %action @ "
          "\"/\" @ %make); }");
      GuiControl* input = control("Input");
      EXPECT_EQ(input->getControlProfile(), Sim::findObject("GuiInputCtrlProfile"));
      EXPECT_EQ(mCanvas->getMouseLockedControl(), input);
      EXPECT_EQ(mCanvas->getFirstResponder(), input);

      EXPECT_FALSE(send(KeyboardDeviceType, 0, SI_KEY, KEY_LSHIFT, SI_MAKE, SI_LSHIFT))
         << "a modifier press goes on";
      // The left shift bit alone is reported under the general name, giving "shift a", while the
      // release of the key itself further down keeps its side, "lshift". Of the five events sent
      // here, the two that return true are the two in the log.
      EXPECT_TRUE(send(KeyboardDeviceType, 0, SI_KEY, KEY_A, SI_MAKE, SI_LSHIFT));
      EXPECT_FALSE(send(KeyboardDeviceType, 0, SI_KEY, KEY_A, SI_BREAK, SI_LSHIFT));
      EXPECT_FALSE(send(KeyboardDeviceType, 0, SI_KEY, KEY_A, SI_REPEAT, SI_LSHIFT));
      EXPECT_TRUE(send(KeyboardDeviceType, 0, SI_KEY, KEY_LSHIFT, SI_BREAK));
      EXPECT_EQ(log(), "keyboard/shift a/1;keyboard/lshift/0;");

      run("$log = \"\";");
      // Mouse and joystick names carry the device instance, as in mouse0 and joystick1, whereas
      // the keyboard's has no number.
      EXPECT_TRUE(send(MouseDeviceType, 0, SI_BUTTON, KEY_BUTTON0, SI_MAKE));
      EXPECT_FALSE(send(MouseDeviceType, 0, SI_BUTTON, KEY_BUTTON0, SI_BREAK));
      EXPECT_TRUE(send(JoystickDeviceType, 1, SI_POV, SI_UPOV, SI_MAKE));
      // The action is a make, just as for the hat above, so it is the object type that gets the
      // axis refused.
      EXPECT_FALSE(send(JoystickDeviceType, 1, SI_XAXIS, SI_XAXIS, SI_MAKE))
         << "only hats among the objects of type 3 up";
      EXPECT_FALSE(send(JoystickDeviceType, 1, SI_XAXIS, SI_XAXIS, SI_MOVE));
      EXPECT_EQ(log(), "mouse0/button0/1;joystick1/upov/1;");

      // Clearing the capture first lets the comparison demand exactly one printed line. An unknown
      // device type yields that message and an unconsumed event.
      mCapture.clear();
      EXPECT_FALSE(send(7, 2, SI_BUTTON, KEY_BUTTON0, SI_MAKE));
      EXPECT_EQ(printed(), std::vector<std::string>{
                              "ActionMap::getDeviceName: unknown device type specified, 7 (inst: 2)"});

      run("$log = \"\";");
      InputEvent key;
      key.deviceType = KeyboardDeviceType;
      key.objType = SI_KEY;
      key.objInst = KEY_A;
      key.action = SI_MAKE;
      // Unlike send(), this goes through the canvas, so it depends on Input still being first
      // responder. With no modifier set, the action is plain "a".
      EXPECT_TRUE(mCanvas->processInputEvent(&key)) << "the canvas offers keys to its first responder first";
      EXPECT_EQ(log(), "keyboard/a/1;");

      // Sleeping gives up both the mouse lock and the first responder role. This comes last
      // because the stage above needs the control awake.
      input->sleep();
      EXPECT_EQ(mCanvas->getMouseLockedControl(), nullptr);
      EXPECT_EQ(mCanvas->getFirstResponder(), nullptr);
   }

   TEST_F(InputControls, WithoutKeyFocusTheRawInputControlStillHoldsTheMouse)
   {
      // The control is given its profile explicitly here. Key focus decides whether it becomes
      // first responder and has no bearing on the mouse lock.
      run("new GuiControlProfile(Unfocused) { canKeyFocus = false; };"
          "new GuiInputCtrl(Input) { profile = Unfocused; }; Canvas.setContent(Input);");
      EXPECT_EQ(control("Input")->getControlProfile(), Sim::findObject("Unfocused"));
      EXPECT_EQ(mCanvas->getMouseLockedControl(), control("Input"));
      EXPECT_EQ(mCanvas->getFirstResponder(), nullptr);
   }

   TEST_F(InputControls, TheModifierConstantsAreTheEventModifierBits)
   {
      // The constants without a side are the union of the left and right bits: 1 | 2 is 3, 4 | 8
      // is 12 and 16 | 32 is 48. Code testing for either shift key can therefore mask with SHIFT.
      EXPECT_EQ(run("return $EventModifier::LSHIFT SPC $EventModifier::RSHIFT SPC $EventModifier::SHIFT SPC "
                    "$EventModifier::LCTRL SPC $EventModifier::RCTRL SPC $EventModifier::CTRL SPC "
                    "$EventModifier::LALT SPC $EventModifier::RALT SPC $EventModifier::ALT;"),
                "1 2 3 4 8 12 16 32 48");
   }

   // Adds a full-size Content control and a Floor covering 300 to 600 both ways, so a pointer that
   // leaves the watcher can land on another control. The callbacks are defined before any Watcher
   // exists and bind by its name, so tests call watcher() afterwards.
   class MouseEvents : public InputControls
   {
   protected:
      void SetUp() override
      {
         InputControls::SetUp();
         run(
            "new GuiControlProfile(Plain) { modal = true; };"
            "new GuiControl(Content) { extent = \"1024 768\"; profile = Plain; }; Canvas.setContent(Content);"
            "new GuiTickCtrl(Floor) { position = \"300 300\"; extent = \"300 300\"; profile = Plain; };"
            "Content.add(Floor);");
         for (const char* name :
              {"onMouseDown", "onMouseUp", "onMouseMove", "onMouseDragged", "onMouseEnter", "onMouseLeave",
               "onRightMouseDown", "onRightMouseUp", "onRightMouseDragged"})
         {
            // Builds one script function per event name. The point arrives as two words, so an
            // entry reads name, modifiers, x, y, clicks, as in "onMouseDown 0 110 120 1".
            run(std::string("function Watcher::") + name + "(%this, %m, %p, %c) { logged(\"" + name +
                "\" SPC %m SPC %p SPC %c); }");
         }
      }

      // The control covers 100 to 150 on both axes. The name is fixed, so a test that needs a
      // second one deletes the first before calling this again.
      void watcher(bool lockMouse)
      {
         run(std::string("new GuiMouseEventCtrl(Watcher) { position = \"100 100\"; extent = \"50 50\"; "
                         "profile = Plain; lockMouse = ") +
             (lockMouse ? "true" : "false") + "; }; Content.add(Watcher);");
      }
   };

   TEST_F(MouseEvents, EveryMouseEventReachesScriptWithModifiersTheCanvasPointAndClicks)
   {
      watcher(false);
      moveTo(110, 120);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      moveTo(120, 130);
      mouseButton(KEY_BUTTON0, SI_BREAK);
      mouseButton(KEY_BUTTON0 + 1, SI_MAKE);
      moveTo(121, 130);
      mouseButton(KEY_BUTTON0 + 1, SI_BREAK);
      moveTo(500, 500);
      // Entering reports both an enter and a move at the same point. The click count is 0 until
      // the first press and then stays at 1, even in the leave event, which carries the new point
      // outside the control.
      EXPECT_EQ(log(),
                "onMouseEnter 0 110 120 0;onMouseMove 0 110 120 0;onMouseDown 0 110 120 1;"
                "onMouseDragged 0 120 130 1;onMouseUp 0 120 130 1;onRightMouseDown 0 120 130 1;"
                "onRightMouseDragged 0 121 130 1;onRightMouseUp 0 121 130 1;onMouseLeave 0 500 500 1;");
   }

   TEST_F(MouseEvents, HoldingTheLockKeepsTheDragAndReleaseOutside)
   {
      watcher(false);
      moveTo(110, 110);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      run("$log = \"\";");
      moveTo(400, 400);
      mouseButton(KEY_BUTTON0, SI_BREAK);
      // The empty log also means that no leave event is reported while the button is held and the
      // pointer goes from the watcher to Floor.
      EXPECT_EQ(log(), "") << "without the lock the drag and the release go to the control under the mouse";
      run("Watcher.delete();");

      watcher(true);
      moveTo(110, 110);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      // The press itself takes the lock, which then routes the drag and release at 400 400 to the
      // watcher although Floor lies there. The release gives the lock back, as the end of the test
      // checks.
      EXPECT_EQ(mCanvas->getMouseLockedControl(), control("Watcher"));
      run("$log = \"\";");
      moveTo(400, 400);
      mouseButton(KEY_BUTTON0, SI_BREAK);
      // The second press at the same place within the double-click time counts 2.
      EXPECT_EQ(log(), "onMouseLeave 0 400 400 2;onMouseDragged 0 400 400 2;onMouseUp 0 400 400 2;");
      EXPECT_EQ(mCanvas->getMouseLockedControl(), nullptr);
   }

   TEST_F(MouseEvents, TheControlHasOnlyGuiControlsMethods)
   {
      watcher(false);
      mCapture.clear();
      run("Watcher.setAlpha(10); Watcher.fadeOverTime(0, 1, 0);");
      const std::vector<std::string> lines = printed();
      // Each unknown command prints two lines, the error and then the object's class chain, so two
      // calls make four.
      ASSERT_EQ(lines.size(), 4u);
      EXPECT_EQ(lines[0], "<input> (1): Unknown command setAlpha.");
      EXPECT_EQ(lines[1],
                "  Object Watcher(" + std::to_string(control("Watcher")->getId()) +
                   ") Watcher -> GuiMouseEventCtrl -> GuiControl -> SimGroup -> SimSet -> SimObject");
      EXPECT_EQ(lines[2], "<input> (0): Unknown command fadeOverTime.");
      // An inherited method still works on the same object, so the failures above concern those
      // two commands and not the lookup as a whole.
      EXPECT_EQ(run("return Watcher.getExtent();"), "50 50");
   }
}
