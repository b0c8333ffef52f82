// Input through the canvas: clicks are counted across presses, offered to the children from the
// top down until one uses them, and go to the control holding the mouse lock alone; keys go to the
// focused control, Tab and the accelerators; the wheel and axes move and reach the controls.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"

#include "gui/core/guiCanvas.h"
#include "platform/event.h"
#include "platform/keyCodes.h"
#include "platform/platformTime.h"
#include "platform/platformWindow.h"

namespace
{
   // Feeds raw input events to a canvas and compares what the controls heard with exact lists, so
   // an extra event fails a test just as a missing one does. Listeners write to two static lists
   // shared between them, one for moves and one for the rest, which keeps the order across
   // controls visible; the set-up empties both. The result of processInputEvent() is checked as
   // well: true means the canvas used the event, false leaves it to the action maps. Click times
   // come from Platform::advanceTime(), so no test has to wait.
   constexpr U16 KeyB = KEY_A + 1;

   std::vector<std::string>& heard()
   {
      static std::vector<std::string> lines;
      return lines;
   }

   // The points of the moves heard, "x,y".
   std::vector<std::string>& moved()
   {
      // Kept apart from heard() because nearly every test moves the mouse to get somewhere, and
      // those moves would clutter the lists of clicks and keys.
      static std::vector<std::string> points;
      return points;
   }

   // Notes the mouse events it hears as "<name> <event> <click count>".
   class Listener : public GuiControl
   {
   public:
      // With locks set, a press also takes the mouse lock, which lets a test follow a drag beyond
      // the control's rectangle.
      explicit Listener(bool locks = false) : mLocks(locks) { setActiveState(true); }

      // It takes its class's name, which would make it a container that clicks pass through.
      bool onAdd() override
      {
         const bool added = GuiControl::onAdd();
         // Has to follow the base call, which sets the flag.
         mIsContainer = false;
         return added;
      }

      void onMouseDown(const GuiEventInfo& event) override
      {
         note("down", event);
         if (mLocks)
         {
            mouseLock();
         }
      }
      void onMouseUp(const GuiEventInfo& event) override
      {
         note("up", event);
         // Releases the lock whether or not the press took it, so both kinds of listener share
         // this handler.
         mouseUnlock();
      }
      void onRightMouseDown(const GuiEventInfo& event) override { note("right", event); }
      void onMouseDragged(const GuiEventInfo& event) override { note("drag", event); }
      void onMouseMove(const GuiEventInfo& event) override
      {
         moved().push_back(std::to_string(event.mousePoint.x) + "," + std::to_string(event.mousePoint.y));
      }
      bool onMouseWheelUp(const GuiEventInfo& event) override
      {
         note("wheelup", event);
         // Claims the wheel event, which lets the wheel test show that the canvas passes it on to
         // the action maps regardless.
         return true;
      }
      bool onMouseWheelDown(const GuiEventInfo& event) override
      {
         note("wheeldown", event);
         return true;
      }
      bool onKeyDown(const GuiEventInfo& event) override
      {
         heard().push_back(std::string(getName()) + " key " + std::to_string(event.keyCode));
         // Notes the key first and then claims Return alone. Other keys are therefore seen here
         // and still travel on to Tab handling and the accelerators.
         return event.keyCode == KEY_RETURN;
      }
      bool onKeyRepeat(const GuiEventInfo& event) override
      {
         heard().push_back(std::string(getName()) + " repeat " + std::to_string(event.keyCode));
         return true;
      }
      void onLoseFirstResponder() override { heard().push_back(std::string(getName()) + " loses focus"); }
      void acceleratorKeyPress(U32 index) override { heard().push_back(std::string(getName()) + " press " + std::to_string(index)); }
      void acceleratorKeyRelease(U32 index) override { heard().push_back(std::string(getName()) + " release " + std::to_string(index)); }

   private:
      // The click count ends the line, so a test reads both who heard the event and whether it
      // counted as part of a double click.
      void note(const char* what, const GuiEventInfo& event)
      {
         heard().push_back(std::string(getName()) + " " + what + " " + std::to_string(event.mouseClickCount));
      }

      bool mLocks;
   };

   class CanvasInput : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         heard().clear();
         moved().clear();
         run("new GuiControlProfile(Plain) { modal = true; };");
      }

      // Registered under its name so that scripts and control() can find it. The caller adds it to
      // a parent or hands it to the canvas.
      Listener* listener(const char* listenerName, const RectI& bounds, bool locks = false)
      {
         Listener* made = new Listener(locks);
         made->setControlProfile(control<GuiControlProfile>("Plain"));
         made->assignName(listenerName);
         EXPECT_TRUE(made->registerObject());
         made->resizeTo(bounds.point, bounds.extent);
         return made;
      }

      // Sends one key event straight to the canvas and returns whether it was used. The modifier
      // is a bit mask, so several held keys are joined with the bitwise or.
      bool key(U16 code, U8 action, U8 modifier = 0)
      {
         InputEvent event;
         event.deviceType = KeyboardDeviceType;
         event.objType = SI_KEY;
         event.objInst = code;
         event.action = action;
         event.modifier = modifier;
         return mCanvas->processInputEvent(&event);
      }

      // The value is a distance to move or a turn of the wheel, not a position.
      bool axis(U16 type, F32 value)
      {
         InputEvent event;
         event.deviceType = MouseDeviceType;
         event.objType = type;
         event.action = SI_MOVE;
         event.fValue = value;
         return mCanvas->processInputEvent(&event);
      }

      // No time passes between press and release. Two clicks in a row belong together unless the
      // test advances the clock between them.
      void click(S32 x, S32 y)
      {
         moveTo(x, y);
         EXPECT_TRUE(mouseButton(KEY_BUTTON0, SI_MAKE));
         EXPECT_TRUE(mouseButton(KEY_BUTTON0, SI_BREAK));
      }
   };

   TEST_F(CanvasInput, ClicksCountWithinTheTimeAndRightClicksRestartOutsideTheRectangle)
   {
      // A container content stays out of the way; the panel inside it hears the clicks.
      run("new GuiControl(Content); Canvas.setContent(Content);");
      Listener* panel = listener("Panel", RectI(0, 0, 1024, 768));
      control("Content")->addObject(panel);

      click(10, 10);
      // After 100 ms the second click counts as 2 although it lands 290 pixels away, so distance
      // does not matter for the left button. After 501 ms the count starts again at 1.
      Platform::advanceTime(100);
      click(300, 300);
      Platform::advanceTime(501);
      click(300, 300);
      EXPECT_EQ(heard(), (std::vector<std::string>{"Panel down 1", "Panel up 1", "Panel down 2", "Panel up 2",
                                                   "Panel down 1", "Panel up 1"}));

      heard().clear();
      Platform::advanceTime(1000);
      moveTo(50, 50);
      mouseButton(KEY_BUTTON0 + 1, SI_MAKE);
      mouseButton(KEY_BUTTON0 + 1, SI_BREAK);
      // No time has passed since the first right click, so the 10 pixels moved are what sets the
      // count back to 1.
      moveTo(60, 50);
      mouseButton(KEY_BUTTON0 + 1, SI_MAKE);
      EXPECT_EQ(heard(), (std::vector<std::string>{"Panel right 1", "Panel right 1"}));
   }

   TEST_F(CanvasInput, TheTopmostChildThatIsHitTakesTheClickAndAnEmptyContainerLetsItThrough)
   {
      mCanvas->setContentControl(listener("Bottom", RectI(0, 0, 1024, 768)));
      run("new GuiControl(Dialog) { extent = \"1024 768\"; };");
      control("Dialog")->addObject(listener("Window", RectI(100, 100, 50, 50)));
      mCanvas->pushDialogControl(control("Dialog"), 1);
      click(120, 120);
      // Long enough to end the first click's count; otherwise the click on Bottom could be counted
      // as 2.
      Platform::advanceTime(600);
      // This point is inside Dialog but outside Window. Dialog is a container with nothing there,
      // so the search goes on to the content below.
      click(10, 10);
      EXPECT_EQ(heard(), (std::vector<std::string>{"Window down 1", "Window up 1", "Bottom down 1", "Bottom up 1"}));
   }

   TEST_F(CanvasInput, AClickThatNoSceneObjectUsesFallsThroughTheSceneLayersToTheContent)
   {
      // The content goes directly above the bottom layer, below a scene layer whose window (with
      // a modal profile) shows no object under the mouse.
      mCanvas->createContentLayer("Back", true, 0, 0);
      mCanvas->createContentLayer("Foreground", false, 0, 0);
      mCanvas->setContentControl(listener("Bottom", RectI(0, 0, 1024, 768)));
      // Index 1 puts the content between Back at 0 and Foreground at 2, so the click has to pass
      // Foreground before it can reach Bottom.
      ASSERT_EQ(mCanvas->at(1), control("Bottom"));
      click(120, 120);
      EXPECT_EQ(heard(), (std::vector<std::string>{"Bottom down 1", "Bottom up 1"}));
      // The search for the control under the mouse passes the scene layer as the click did, so
      // hovering and clicking agree.
      EXPECT_EQ(mCanvas->getMouseOverControl(), control("Bottom"));
   }

   TEST_F(CanvasInput, TheLockHolderAloneHearsTheMouseUntilItLetsGo)
   {
      mCanvas->setContentControl(listener("Bottom", RectI(0, 0, 1024, 768)));
      Listener* dialog = listener("Holder", RectI(0, 0, 1024, 768), true);
      mCanvas->pushDialogControl(dialog, 1);
      // Made small after the push, because the canvas fits a dialog to the window. The area around
      // it then belongs to Bottom.
      dialog->resizeTo(Point2I(100, 100), Point2I(50, 50));
      moveTo(120, 120);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      EXPECT_TRUE(dialog->isMouseLocked());
      // Leaves the holder's rectangle with the button down. The move still reaches Holder, as a
      // drag that carries the click count of the press, and Bottom hears nothing.
      moveTo(10, 10);
      EXPECT_FALSE(dialog->cursorInControl());
      mouseButton(KEY_BUTTON0, SI_BREAK);
      EXPECT_EQ(mCanvas->getMouseLockedControl(), nullptr);
      // Letting go looks up the control under the mouse again at once; no further move is needed
      // for Bottom to take over.
      EXPECT_EQ(mCanvas->getMouseOverControl(), control("Bottom"));
      EXPECT_EQ(heard(), (std::vector<std::string>{"Holder down 1", "Holder drag 1", "Holder up 1"}));
   }

   TEST_F(CanvasInput, RootMouseClickedHearsEveryReleaseAndKeysAreLeftToTheActionMaps)
   {
      mCanvas->setContentControl(listener("Bottom", RectI(0, 0, 1024, 768)));
      run("function rootMouseClicked(%modifier, %point, %clicks) { $clicked = %modifier @ \"|\" @ %point @ \"|\" @ %clicks; }");
      moveTo(7, 9);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      mouseButton(KEY_BUTTON0, SI_BREAK);
      // Bottom has handled the release as well, so the script function is called in addition to
      // the control and not in its place. The point arrives as two floating point numbers in one
      // string.
      EXPECT_EQ(variable("$clicked"), "0|7.000000 9.000000|1");

      heard().clear();
      InputEvent key;
      key.deviceType = KeyboardDeviceType;
      key.action = SI_MAKE;
      // Nothing holds the keyboard focus here, so the key goes unused and Bottom does not hear it.
      EXPECT_FALSE(mCanvas->processInputEvent(&key));
      EXPECT_TRUE(heard().empty());
   }

   TEST_F(CanvasInput, KeysReachTheFocusThenTabThenTheAcceleratorsWithEitherSideOfAModifier)
   {
      run("new GuiControlProfile(Focus) { modal = true; canKeyFocus = true; tab = true; };"
          "new GuiControl(Content);");
      Listener* first = listener("First", RectI(0, 0, 10, 10));
      Listener* second = listener("Second", RectI(20, 0, 10, 10));
      for (Listener* field : {first, second})
      {
         field->setControlProfile(control<GuiControlProfile>("Focus"));
         control("Content")->addObject(field);
      }
      run("First.accelerator = \"ctrl a\"; Second.accelerator = \"shift a\";");
      mCanvas->setContentControl(control("Content"));
      // Setting the content gives the focus to the first child that can take it. The table below
      // depends on starting there.
      ASSERT_EQ(mCanvas->getFirstResponder(), first);

      struct Case
      {
         U16 code;
         U8 action;
         U8 modifier;
         bool consumed;
         std::vector<std::string> heard;
      };
      // The rows run in order and share the focus, so a row after a Tab is heard by the control
      // that Tab moved to. Modifiers have to match exactly apart from their side: right Ctrl fires
      // "ctrl a", but Ctrl with Shift fires neither accelerator. A press goes to the focus before
      // the accelerators, while a repeat tries the accelerators first, which is why Second's
      // "shift a" fires without First hearing the key.
      const Case cases[] = {
         // The focus sees the key first, and keeps the keys it uses.
         {KEY_RETURN, SI_MAKE, 0, true, {"First key 3"}},
         {KEY_A, SI_MAKE, SI_RCTRL, true, {"First key 33", "First press 0"}},
         {KEY_A, SI_BREAK, SI_LCTRL, true, {"First release 0"}},
         {KEY_A, SI_REPEAT, SI_LSHIFT, true, {"Second press 0"}},
         {KEY_A, SI_MAKE, SI_LCTRL | SI_LSHIFT, false, {"First key 33"}},
         {KEY_A, SI_MAKE, 0, false, {"First key 33"}},
         {KEY_A, SI_BREAK, 0, false, {}},
         // A repeat is always consumed: the focus hears the ones no accelerator takes.
         {KeyB, SI_REPEAT, 0, true, {"First repeat 34"}},
         {KEY_TAB, SI_MAKE, 0, true, {"First key 2", "First loses focus"}},
         {KEY_TAB, SI_MAKE, SI_CTRL, false, {"Second key 2"}},
         {KEY_TAB, SI_MAKE, SI_RSHIFT, true, {"Second key 2", "Second loses focus", "Second loses focus"}},
      };
      for (const Case& c : cases)
      {
         // Emptied for each row, so a row's list holds just its own events, and the key, action
         // and modifier in the message tell which row failed.
         heard().clear();
         EXPECT_EQ(key(c.code, c.action, c.modifier), c.consumed) << c.code << " " << int(c.action) << " " << int(c.modifier);
         EXPECT_EQ(heard(), c.heard) << c.code << " " << int(c.action) << " " << int(c.modifier);
      }
      // Tab moved the focus from First to Second and Shift with Tab brought it back.
      EXPECT_EQ(mCanvas->getFirstResponder(), first);

      // A pushed dialog's accelerators replace the content's, and a deleted control's entry is gone.
      Listener* dialog = listener("Dialog", RectI(0, 0, 1024, 768));
      run("Dialog.accelerator = \"ctrl a\";");
      // Dialog's profile cannot take the keyboard focus, so First still hears the key before
      // Dialog's accelerator fires.
      mCanvas->pushDialogControl(dialog, 1);
      heard().clear();
      EXPECT_TRUE(key(KEY_A, SI_MAKE, SI_LCTRL));
      dialog->deleteObject();
      EXPECT_FALSE(key(KeyB, SI_BREAK, SI_LCTRL));
      // Deleting the dialog removes its entry but does not bring the content's accelerators back,
      // so "ctrl a" now matches nothing, not even First's.
      EXPECT_FALSE(key(KEY_A, SI_BREAK, SI_LCTRL));
      EXPECT_EQ(heard(), (std::vector<std::string>{"First key 33", "Dialog press 0"}));
   }

   TEST_F(CanvasInput, TheWheelReachesTheControlUnderTheMouseAndTheActionMapsAndTheAxesMoveTheCursor)
   {
      mCanvas->setContentControl(listener("Bottom", RectI(0, 0, 1024, 768)));
      moveTo(5, 5);
      heard().clear();
      // The sign picks the direction, and the size of the value does not show in what is heard.
      // The result is false although Bottom claimed the event, because the wheel goes on to the
      // action maps too.
      EXPECT_FALSE(axis(SI_ZAXIS, 120.0f));
      EXPECT_FALSE(axis(SI_ZAXIS, -120.0f));

      EXPECT_TRUE(axis(SI_XAXIS, 10.7f));
      EXPECT_TRUE(axis(SI_YAXIS, 0.4f));
      EXPECT_TRUE(axis(SI_XAXIS, -100.0f));
      EXPECT_TRUE(axis(SI_YAXIS, 5000.0f));
      EXPECT_EQ(heard(), (std::vector<std::string>{"Bottom wheelup 0", "Bottom wheeldown 0"}));
      // From 5, a move of 10.7 ends at 15.7 and is reported as 15. The move of 0.4 changes no
      // whole pixel and is not heard, so five moves give four entries. The last two are held
      // inside the window, at 0 and at 767, one less than its height.
      EXPECT_EQ(moved(), (std::vector<std::string>{"5,5", "15,5", "0,5", "0,767"}));

      // With the cursor off every mouse event goes on to the action maps.
      run("Canvas.cursorOff();");
      heard().clear();
      EXPECT_FALSE(axis(SI_XAXIS, 10.0f));
      EXPECT_FALSE(axis(SI_ZAXIS, 1.0f));
      EXPECT_FALSE(mouseButton(KEY_BUTTON0, SI_MAKE));
      EXPECT_TRUE(heard().empty());
   }

   TEST_F(CanvasInput, ScriptsTurnTheCursorOnAndOffMoveItAndTuneDoubleClicks)
   {
      mCanvas->setContentControl(listener("Bottom", RectI(0, 0, 1024, 768)));
      // The position can be given as two arguments or, as further down, as one string holding both
      // numbers.
      run("Canvas.setCursorPos(12, 34);");
      EXPECT_EQ(run("return Canvas.getCursorPos();"), "12 34");
      run("Canvas.setCursorPos(\"56 78\");");
      EXPECT_EQ(run("return Canvas.getCursorPos();"), "56 78");

      // A real mouse move, so that the canvas looks up the control under the cursor before the
      // script asks for it.
      moveTo(60, 80);
      EXPECT_EQ(run("return Canvas.getMouseControl();"), run("return Bottom.getId();"));
      EXPECT_EQ(run("return Canvas.isCursorOn();"), "1");
      run("Canvas.cursorOff();");
      EXPECT_EQ(run("return Canvas.isCursorOn();"), "0");
      // Turning the cursor off also makes the canvas forget the control under it, and scripts then
      // get 0.
      EXPECT_EQ(run("return Canvas.getMouseControl();"), "0");
      // Needed for the rest of the test, since with the cursor off the clicks below would not
      // reach Bottom.
      run("Canvas.cursorOn();");

      {
         ConsoleCapture console;
         run("Canvas.setCursor(Nope);");
         EXPECT_EQ(console.texts(), std::vector<std::string>{"Nope is not a valid cursor."});
      }

      // A 100 ms delay and a buffer of 2.9 (2) pixels: the second click is late, the third too far.
      run("Canvas.setDoubleClickDelay(100); Canvas.setDoubleClickMoveBuffer(2.9, 2.9);");
      heard().clear();
      // Uses the right button, whose count depends on distance as well as time.
      const auto rightClick = [this]
      {
         mouseButton(KEY_BUTTON0 + 1, SI_MAKE);
         mouseButton(KEY_BUTTON0 + 1, SI_BREAK);
      };
      rightClick();
      Platform::advanceTime(101);
      rightClick();
      moveTo(62, 80);
      Platform::advanceTime(50);
      rightClick();
      moveTo(65, 80);
      rightClick();
      // The second click comes 101 ms after the first and starts over. The third comes 50 ms later
      // and 2 pixels away, still within the buffer, and counts as 2. The fourth is 3 pixels from
      // the third and starts over although no time has passed.
      EXPECT_EQ(heard(), (std::vector<std::string>{"Bottom right 1", "Bottom right 1", "Bottom right 2", "Bottom right 1"}));
   }
}
