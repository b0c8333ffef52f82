// Mouse input through the canvas: clicks are counted across presses, offered to the children from
// the top down until one uses them, and go to the control holding the mouse lock alone.
#include "support/guiTestFixture.h"

#include "gui/core/guiCanvas.h"
#include "platform/event.h"
#include "platform/keyCodes.h"
#include "platform/platformTime.h"
#include "platform/platformWindow.h"

namespace
{
   std::vector<std::string>& heard()
   {
      static std::vector<std::string> lines;
      return lines;
   }

   // Notes the mouse events it hears as "<name> <event> <click count>".
   class Listener : public GuiControl
   {
   public:
      explicit Listener(bool locks = false) : mLocks(locks) { setActiveState(true); }

      // It takes its class's name, which would make it a container that clicks pass through.
      bool onAdd() override
      {
         const bool added = GuiControl::onAdd();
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
         mouseUnlock();
      }
      void onRightMouseDown(const GuiEventInfo& event) override { note("right", event); }
      void onMouseDragged(const GuiEventInfo& event) override { note("drag", event); }

   private:
      void note(const char* what, const GuiEventInfo& event)
      {
         heard().push_back(std::string(getName()) + " " + what + " " + std::to_string(event.mouseClickCount));
      }

      bool mLocks;
   };

   class CanvasInput : public GuiTest
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         heard().clear();
         Platform::setWindowSize(1024, 768);
         mCanvas = new GuiCanvas();
         ASSERT_TRUE(mCanvas->registerObjectNamed("Canvas"));
         run("new GuiControlProfile(Plain) { modal = true; };");
      }

      void TearDown() override
      {
         mCanvas->deleteObject();
         GuiTest::TearDown();
         Platform::setWindowSize(0, 0);
      }

      Listener* listener(const char* listenerName, const RectI& bounds, bool locks = false)
      {
         Listener* made = new Listener(locks);
         made->setControlProfile(control<GuiControlProfile>("Plain"));
         made->assignName(listenerName);
         EXPECT_TRUE(made->registerObject());
         made->resizeTo(bounds.point, bounds.extent);
         return made;
      }

      void moveTo(S32 x, S32 y)
      {
         MouseMoveEvent move;
         move.xPos = x;
         move.yPos = y;
         mCanvas->processMouseMoveEvent(&move);
      }

      bool button(U16 instance, U8 action)
      {
         InputEvent event;
         event.deviceType = MouseDeviceType;
         event.objType = SI_BUTTON;
         event.objInst = instance;
         event.action = action;
         return mCanvas->processInputEvent(&event);
      }

      void click(S32 x, S32 y)
      {
         moveTo(x, y);
         EXPECT_TRUE(button(KEY_BUTTON0, SI_MAKE));
         EXPECT_TRUE(button(KEY_BUTTON0, SI_BREAK));
      }

      GuiCanvas* mCanvas = nullptr;
   };

   TEST_F(CanvasInput, ClicksCountWithinTheTimeAndRightClicksRestartOutsideTheRectangle)
   {
      // A container content stays out of the way; the panel inside it hears the clicks.
      run("new GuiControl(Content); Canvas.setContent(Content);");
      Listener* panel = listener("Panel", RectI(0, 0, 1024, 768));
      control("Content")->addObject(panel);

      click(10, 10);
      Platform::advanceTime(100);
      click(300, 300);
      Platform::advanceTime(501);
      click(300, 300);
      EXPECT_EQ(heard(), (std::vector<std::string>{"Panel down 1", "Panel up 1", "Panel down 2", "Panel up 2",
                                                   "Panel down 1", "Panel up 1"}));

      heard().clear();
      Platform::advanceTime(1000);
      moveTo(50, 50);
      button(KEY_BUTTON0 + 1, SI_MAKE);
      button(KEY_BUTTON0 + 1, SI_BREAK);
      moveTo(60, 50);
      button(KEY_BUTTON0 + 1, SI_MAKE);
      EXPECT_EQ(heard(), (std::vector<std::string>{"Panel right 1", "Panel right 1"}));
   }

   TEST_F(CanvasInput, TheTopmostChildThatIsHitTakesTheClickAndAnEmptyContainerLetsItThrough)
   {
      mCanvas->setContentControl(listener("Bottom", RectI(0, 0, 1024, 768)));
      run("new GuiControl(Dialog) { extent = \"1024 768\"; };");
      control("Dialog")->addObject(listener("Window", RectI(100, 100, 50, 50)));
      mCanvas->pushDialogControl(control("Dialog"), 1);
      click(120, 120);
      Platform::advanceTime(600);
      click(10, 10);
      EXPECT_EQ(heard(), (std::vector<std::string>{"Window down 1", "Window up 1", "Bottom down 1", "Bottom up 1"}));
   }

   TEST_F(CanvasInput, TheLockHolderAloneHearsTheMouseUntilItLetsGo)
   {
      mCanvas->setContentControl(listener("Bottom", RectI(0, 0, 1024, 768)));
      Listener* dialog = listener("Holder", RectI(0, 0, 1024, 768), true);
      mCanvas->pushDialogControl(dialog, 1);
      dialog->resizeTo(Point2I(100, 100), Point2I(50, 50));
      moveTo(120, 120);
      button(KEY_BUTTON0, SI_MAKE);
      EXPECT_TRUE(dialog->isMouseLocked());
      moveTo(10, 10);
      EXPECT_FALSE(dialog->cursorInControl());
      button(KEY_BUTTON0, SI_BREAK);
      EXPECT_EQ(mCanvas->getMouseLockedControl(), nullptr);
      EXPECT_EQ(mCanvas->getMouseOverControl(), control("Bottom"));
      EXPECT_EQ(heard(), (std::vector<std::string>{"Holder down 1", "Holder drag 1", "Holder up 1"}));
   }

   TEST_F(CanvasInput, RootMouseClickedHearsEveryReleaseAndKeysAreLeftToTheActionMaps)
   {
      mCanvas->setContentControl(listener("Bottom", RectI(0, 0, 1024, 768)));
      run("function rootMouseClicked(%modifier, %point, %clicks) { $clicked = %modifier @ \"|\" @ %point @ \"|\" @ %clicks; }");
      moveTo(7, 9);
      button(KEY_BUTTON0, SI_MAKE);
      button(KEY_BUTTON0, SI_BREAK);
      EXPECT_EQ(variable("$clicked"), "0|7.000000 9.000000|1");

      heard().clear();
      InputEvent key;
      key.deviceType = KeyboardDeviceType;
      key.action = SI_MAKE;
      EXPECT_FALSE(mCanvas->processInputEvent(&key));
      EXPECT_TRUE(heard().empty());
   }
}
