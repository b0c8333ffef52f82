// Mouse events given to a scene window: the window's own callbacks in world points, the objects
// under the mouse entered and left, the first clickable one taking the event, mouse-locked
// objects, the consumed flag the canvas reads, and callbacks that delete what is being walked.
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dSceneWindow.h"
#include "support/guiTestFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   // A 200 x 100 window "View" whose camera shows the world (0, 0) to (100, 50): two window
   // pixels to the world unit. Each object named here logs its mouse callbacks to $log.
   class SceneWindowMouse : public GuiTest
   {
   protected:
      // The camera area has the window's 2 to 1 shape, so one scale serves both axes and an
      // expected point is half its pixel: (42, 40) reads as (21, 20). The window's own events are
      // off here, so a test that wants View's button callbacks has to switch them on.
      void SetUp() override
      {
         GuiTest::SetUp();
         mGraph = make<o2dSceneGraph>("Scene");
         mGraph->getGlobalTileMap()->setVisible(false);
         mWindow = make<o2dSceneWindow>("View");
         mWindow->resizeTo(Point2I(0, 0), Point2I(200, 100));
         mWindow->setSceneGraph(mGraph);
         mWindow->setUseObjectMouseEvents(true);
         mWindow->setUseWindowMouseEvents(false);
         run("$log = \"\"; View.setCurrentCameraArea(0, 0, 100, 50);");
         // The view of a first frame.
         run("View.getMousePosition();");
      }

      // A 10 x 10 object taking mouse events, centred at (x, y) on the layer.
      o2dSceneObject* place(const char* objectName, F32 x, F32 y, S32 layer = 0)
      {
         auto* object = make<o2dSceneObject>(objectName);
         object->setSize({10.0f, 10.0f});
         object->setPosition({x, y});
         object->setLayer(layer);
         object->setUseMouseEvents(true);
         mGraph->addToScene(object);
         logCallbacks(objectName);
         return object;
      }

      // Defines one script function per callback in the namespace of the object's name. Defining a
      // function again under the same name replaces it, which the last test uses to swap logging
      // for deletion.
      static void logCallbacks(const char* name)
      {
         const char* callbacks[] = {"onMouseDown", "onMouseUp", "onMouseMove", "onMouseDragged", "onMouseEnter",
                                    "onMouseLeave", "onRightMouseDown", "onMouseWheelUp"};
         for (const char* callback : callbacks)
         {
            // Each entry ends in a space, which is why the expected logs do too. A click at pixel
            // (20, 20) on A appends "A.onMouseDown(0, 10.000000 10.000000, 1) ".
            run(std::string("function ") + name + "::" + callback + "(%this, %modifier, %point, %clicks) {" +
                "$log = $log @ \"" + name + "." + callback + "(\" @ %modifier @ \", \" @ %point @ \", \" @ %clicks @ "
                "\") \"; }");
         }
      }

      // The event at window pixel (x, y), which the canvas gives in its own pixels.
      static GuiEventInfo at(S32 x, S32 y, U8 clicks = 1, U8 modifier = 0)
      {
         GuiEventInfo event;
         event.mousePoint = Point2I(x, y);
         event.mouseClickCount = clicks;
         event.modifier = modifier;
         return event;
      }

      static std::string takeLog()
      {
         const std::string log = variable("$log");
         run("$log = \"\";");
         return log;
      }

      // These handles turn null when the object they point to is deleted, which lets the last test
      // watch the scene and the window go.
      SimObjectPtr<o2dSceneGraph> mGraph;
      SimObjectPtr<o2dSceneWindow> mWindow;
   };

   TEST_F(SceneWindowMouse, OnlyTheFrontClickableObjectTakesTheClick)
   {
      // Back covers x from 15 to 25 and Front from 17 to 27, so world (21, 20) lies on both. The
      // lower layer is in front: Front is entered first and alone gets the click.
      place("Back", 20.0f, 20.0f, 5);
      place("Front", 22.0f, 20.0f, 0);
      mWindow->onMouseDown(at(42, 40, 1, 4));
      EXPECT_EQ(takeLog(), "Front.onMouseEnter(4, 21.000000 20.000000, 1) Back.onMouseEnter(4, 21.000000 20.000000, 1) "
                           "Front.onMouseDown(4, 21.000000 20.000000, 1) ");
      EXPECT_TRUE(mWindow->takeMouseEventConsumed());
      EXPECT_EQ(mWindow->getMouseObjects().size(), 2U);
   }

   TEST_F(SceneWindowMouse, AnObjectThatIsNotClickableIsSkippedForButtonsButGetsMoves)
   {
      place("Back", 20.0f, 20.0f, 5);
      o2dSceneObject* front = place("Front", 20.0f, 20.0f, 0);
      // Clickable matters for buttons alone: the move still goes to Front and stops there, while
      // the press and release pass on to Back.
      front->setClickable(false);
      mWindow->onMouseMove(at(40, 40));
      EXPECT_EQ(takeLog(), "Front.onMouseEnter(0, 20.000000 20.000000, 1) Back.onMouseEnter(0, 20.000000 20.000000, 1) "
                           "Front.onMouseMove(0, 20.000000 20.000000, 1) ");
      mWindow->onMouseDown(at(40, 40));
      mWindow->onMouseUp(at(40, 40));
      EXPECT_EQ(takeLog(), "Back.onMouseDown(0, 20.000000 20.000000, 1) Back.onMouseUp(0, 20.000000 20.000000, 1) ");
   }

   TEST_F(SceneWindowMouse, AMouseLockedObjectGetsEveryEventOnceAndNeverTheDelivery)
   {
      // The object covers x from 75 to 85, far from the press at world (5, 5), yet it is told
      // because it is locked. That call does not count as consuming the event.
      o2dSceneObject* locked = place("Locked", 80.0f, 40.0f);
      locked->setMouseLocked(true);
      mWindow->onMouseDown(at(10, 10));
      EXPECT_EQ(takeLog(), "Locked.onMouseDown(0, 5.000000 5.000000, 1) ");
      EXPECT_FALSE(mWindow->takeMouseEventConsumed());

      // Under the mouse it is entered, but the event it had already is not given again.
      mWindow->onMouseDown(at(160, 80));
      // The locked object is told before the objects under the mouse are updated, so its press
      // comes ahead of its enter.
      EXPECT_EQ(takeLog(), "Locked.onMouseDown(0, 80.000000 40.000000, 1) Locked.onMouseEnter(0, 80.000000 40.000000, 1) ");
   }

   TEST_F(SceneWindowMouse, MovingFromOneObjectToAnotherLeavesEntersAndMoves)
   {
      place("A", 10.0f, 10.0f);
      place("B", 40.0f, 10.0f);
      mWindow->onMouseMove(at(20, 20));
      EXPECT_EQ(takeLog(), "A.onMouseEnter(0, 10.000000 10.000000, 1) A.onMouseMove(0, 10.000000 10.000000, 1) ");
      mWindow->onMouseMove(at(80, 20));
      // Leaves are sent before enters, and A's leave carries the new mouse point (40, 10), not the
      // last point on A.
      EXPECT_EQ(takeLog(), "A.onMouseLeave(0, 40.000000 10.000000, 1) B.onMouseEnter(0, 40.000000 10.000000, 1) "
                           "B.onMouseMove(0, 40.000000 10.000000, 1) ");

      // Off every object: each one under the mouse is left, and none remains.
      mWindow->onMouseMove(at(150, 90));
      EXPECT_EQ(takeLog(), "B.onMouseLeave(0, 75.000000 45.000000, 1) ");
      EXPECT_TRUE(mWindow->getMouseObjects().empty());
      mWindow->onMouseMove(at(152, 90));
      EXPECT_EQ(takeLog(), "");
   }

   TEST_F(SceneWindowMouse, TheCanvasHitTestLeavesTheObjectsWhenItFindsNone)
   {
      place("A", 10.0f, 10.0f);
      mWindow->onMouseMove(at(20, 20));
      takeLog();
      // These calls take world points, not pixels, and the pick returns how many objects are
      // there. The leave has a click count of 0 because no event comes with it, and 30.7 prints as
      // 30.700001 because a float cannot hold it exactly.
      EXPECT_EQ(mWindow->pickMouseEventObjects({10.0f, 10.0f}), 1);
      EXPECT_EQ(mWindow->pickMouseEventObjects({60.5f, 30.7f}), 0);
      mWindow->leaveMouseObjects({60.5f, 30.7f});
      EXPECT_EQ(takeLog(), "A.onMouseLeave(0, 60.500000 30.700001, 0) ");
      EXPECT_TRUE(mWindow->getMouseObjects().empty());
   }

   TEST_F(SceneWindowMouse, AClickNoObjectTakesIsNotConsumedButAMoveThatEntersIs)
   {
      o2dSceneObject* a = place("A", 10.0f, 10.0f);
      a->setClickable(false);
      mWindow->onMouseDown(at(20, 20));
      EXPECT_EQ(takeLog(), "A.onMouseEnter(0, 10.000000 10.000000, 1) ");
      EXPECT_FALSE(mWindow->takeMouseEventConsumed());

      o2dSceneObject* b = place("B", 40.0f, 10.0f);
      b->setMouseLocked(true);
      // B gets the move first as a locked object, so it is not delivered to B again; what consumes
      // this move is B being entered.
      mWindow->onMouseMove(at(80, 20));
      EXPECT_EQ(takeLog(), "B.onMouseMove(0, 40.000000 10.000000, 1) A.onMouseLeave(0, 40.000000 10.000000, 1) "
                           "B.onMouseEnter(0, 40.000000 10.000000, 1) ");
      EXPECT_TRUE(mWindow->takeMouseEventConsumed());
      mWindow->onMouseMove(at(150, 90));
      takeLog();
      EXPECT_FALSE(mWindow->takeMouseEventConsumed());
   }

   TEST_F(SceneWindowMouse, ObjectsThatTakeNoMouseEventsAreNeverUnderTheMouse)
   {
      o2dSceneObject* quiet = place("Quiet", 10.0f, 10.0f);
      quiet->setUseMouseEvents(false);
      mWindow->onMouseDown(at(20, 20));
      EXPECT_EQ(takeLog(), "");
      EXPECT_TRUE(mWindow->getMouseObjects().empty());
      EXPECT_FALSE(mWindow->takeMouseEventConsumed());
   }

   TEST_F(SceneWindowMouse, TheWindowsOwnCallbacksCarryWorldPointsOrWithoutASceneItsPixels)
   {
      run("function View::onMouseDown(%this, %modifier, %point, %clicks) {"
          "$log = $log @ \"View.onMouseDown(\" @ %modifier @ \", \" @ %point @ \", \" @ %clicks @ \") \"; }"
          "function View::onMouseEnter(%this, %modifier, %point, %clicks) { $log = $log @ \"View.onMouseEnter \"; }"
          "function View::onMouseWheelUp(%this, %modifier, %point, %clicks) { $log = $log @ \"View.onMouseWheelUp \"; }");
      place("A", 10.0f, 10.0f);
      mWindow->setUseWindowMouseEvents(true);
      // The window's callback runs before the objects are entered or clicked, and the modifier 1
      // and click count 2 reach both unchanged.
      mWindow->onMouseDown(at(20, 20, 2, 1));
      EXPECT_EQ(takeLog(), "View.onMouseDown(1, 10.000000 10.000000, 2) A.onMouseEnter(1, 10.000000 10.000000, 2) "
                           "A.onMouseDown(1, 10.000000 10.000000, 2) ");
      // A wheel event also updates what is under the mouse: world (75, 45) is off A, so A is left.
      EXPECT_TRUE(mWindow->onMouseWheelUp(at(150, 90)));
      EXPECT_EQ(takeLog(), "View.onMouseWheelUp A.onMouseLeave(0, 75.000000 45.000000, 1) ");

      // Enter and leave are the window's alone, whatever its switch says.
      mWindow->setUseWindowMouseEvents(false);
      // Pixel (20, 20) lies over A, but entering the window does not by itself enter A.
      mWindow->onMouseEnter(at(20, 20));
      EXPECT_EQ(takeLog(), "View.onMouseEnter ");

      mWindow->setUseWindowMouseEvents(true);
      mWindow->resetSceneGraph();
      // With a scene this pixel would read as (6, 15); without one (12, 30) goes out unconverted.
      mWindow->onMouseDown(at(12, 30));
      EXPECT_EQ(takeLog(), "View.onMouseDown(0, 12.000000 30.000000, 1) ");
   }

   TEST_F(SceneWindowMouse, CallbacksThatDeleteObjectsOrTheWindowLeaveALiveEngine)
   {
      place("Back", 20.0f, 20.0f, 5);
      place("Front", 20.0f, 20.0f, 0);
      // Front is entered first and deletes Back before Back has had its own enter. Back must then
      // be skipped and dropped from the list, which leaves one object.
      run("function Front::onMouseEnter(%this) { Back.delete(); }");
      mWindow->onMouseDown(at(40, 40));
      EXPECT_EQ(takeLog(), "Front.onMouseDown(0, 20.000000 20.000000, 1) ");
      EXPECT_EQ(mWindow->getMouseObjects().size(), 1U);

      // Front is already under the mouse, so this deletes the object in the middle of its own
      // click.
      run("function Front::onMouseDown(%this) { Front.delete(); }");
      mWindow->onMouseDown(at(40, 40));
      EXPECT_TRUE(mWindow->getMouseObjects().empty());

      place("Other", 20.0f, 20.0f, 0);
      run("function Other::onMouseEnter(%this) { Scene.delete(); }");
      mWindow->onMouseMove(at(40, 40));
      EXPECT_TRUE(mGraph.isNull());
      EXPECT_EQ(mWindow->getSceneGraph(), nullptr);

      // mGraph is null from here on and place() adds to it, so this object is built by hand in the
      // new scene.
      mWindow->setSceneGraph(make<o2dSceneGraph>("NewScene"));
      auto* last = make<o2dSceneObject>("Last");
      last->setSize({10.0f, 10.0f});
      last->setPosition({20.0f, 20.0f});
      last->setUseMouseEvents(true);
      mWindow->getSceneGraph()->addToScene(last);
      // The window is deleted while its own onMouseMove is running; after that the test reads
      // nothing but the null handle.
      run("function Last::onMouseEnter(%this) { View.delete(); }");
      mWindow->onMouseMove(at(40, 40));
      EXPECT_TRUE(mWindow.isNull());
   }
}
