// What an object hears besides collisions: its timer on the simulation clock, "onUpdate" after
// each tick, a GUI control attached over it in a scene window, its behaviours by template name,
// and the switches that the scene window's mouse events read.
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dSceneWindow.h"
#include "sim/simEvent.h"
#include "sim/simManager.h"
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   // A scene graph "Scene" shown by a 200 x 150 window "View" whose camera spans (-50, -37.5) to
   // (50, 37.5): half a world unit to the pixel. "Thing" is 10 x 10 at the origin.
   class ObjectTimersAndControls : public GuiTest
   {
   protected:
      // The order counts: the window must have its size and its scene before the view is
      // calculated on the last line.
      void SetUp() override
      {
         GuiTest::SetUp();
         mGraph = make<o2dSceneGraph>("Scene");
         mThing = make<o2dSceneObject>("Thing");
         mThing->setSize({10.0f, 10.0f});
         mGraph->addToScene(mThing);
         mWindow = make<o2dSceneWindow>("View");
         mWindow->resizeTo(Point2I(0, 0), Point2I(200, 150));
         mWindow->setSceneGraph(mGraph);
         // The conversions use the view as last calculated.
         run("View.getMousePosition();");
      }

      // One simulated frame per count: interpolation first, then the tick. Script run by either
      // may delete the scene, so the pointer is tested before each call.
      void tick(U32 count = 1)
      {
         for (U32 index = 0; index < count && !mGraph.isNull(); index++)
         {
            mGraph->interpolateTick(0.0f);
            if (!mGraph.isNull())
            {
               mGraph->processTick();
            }
         }
      }

      // The capture starts before the script, so the result holds the messages of this script
      // alone, in order.
      static std::vector<std::string> messages(const char* script)
      {
         ConsoleCapture capture;
         run(script);
         return capture.texts();
      }

      // These pointers turn null when their object is deleted, which some tests do on purpose.
      SimObjectPtr<o2dSceneGraph> mGraph;
      SimObjectPtr<o2dSceneObject> mThing;
      SimObjectPtr<o2dSceneWindow> mWindow;
   };

   TEST_F(ObjectTimersAndControls, ATimerRunsEveryPeriodOfSimulationTimeAndANewOneReplacesTheOld)
   {
      // Each call appends the time since the start with a space in front, which is why the
      // expected strings begin with one.
      run("function Thing::onTimer(%this) { $times = $times SPC (getSimTime() - $start); }");
      const struct
      {
         const char* period;
         U32 runFor;
         const char* times;
      } cases[] = {
         {"250", 1000, " 250 500 750 1000"},
         {"99.9", 300, " 99 198 297"},
         // Below a millisecond the clock would never move on: it runs every millisecond.
         {"0", 3, " 1 2 3"},
      };
      for (const auto& c : cases)
      {
         SCOPED_TRACE(c.period);
         // The timer is started twice in a row. If the second did not replace the first, every
         // time would appear twice.
         run(std::string("$times = \"\"; $start = getSimTime(); Thing.setTimerOn(") + c.period + "); Thing.setTimerOn(" +
             c.period + ");");
         Sim::advanceTime(c.runFor);
         EXPECT_EQ(variable("$times"), c.times);
         run("Thing.setTimerOff();");
      }
      // After the last switch-off a whole second passes, and the list from the last case must not
      // grow.
      Sim::advanceTime(1000);
      EXPECT_EQ(variable("$times"), " 1 2 3");
   }

   TEST_F(ObjectTimersAndControls, SetTimerOffInsideOnTimerStopsTheNextOne)
   {
      // The timer is switched off from inside its own call, so the next run must not be scheduled
      // once the function returns. Otherwise ten runs would fit into the second below.
      run("$count = 0; function Thing::onTimer(%this) { $count++; %this.setTimerOff(); }"
          "Thing.setTimerOn(100);");
      Sim::advanceTime(1000);
      EXPECT_EQ(variable("$count"), "1");
      // An event id of 0 means that no timer is running.
      EXPECT_EQ(mThing->getTimerEventId(), 0U);
   }

   TEST_F(ObjectTimersAndControls, TheTimerEndsWithItsObject)
   {
      run("$count = 0; function Thing::onTimer(%this) { $count++; }"
          "Thing.setTimerOn(10);");
      // At 25 ms the timer has run at 10 and 20, and the event for 30 is waiting.
      Sim::advanceTime(25);
      EXPECT_EQ(variable("$count"), "2");
      // The id is copied because it cannot be asked for once the object is gone.
      const U32 pending = mThing->getTimerEventId();
      EXPECT_TRUE(Sim::isEventPending(pending));
      mThing->deleteObject();
      EXPECT_FALSE(Sim::isEventPending(pending));
      Sim::advanceTime(100);
      EXPECT_EQ(variable("$count"), "2");
   }

   TEST_F(ObjectTimersAndControls, OnUpdateCarriesTheTickAfterEachTickWhileEnabled)
   {
      run("$onUpdates = \"\"; function Thing::onUpdate(%this, %elapsed) { $onUpdates = $onUpdates SPC %elapsed; }");
      // The function exists but the callback is not enabled yet, so this tick must not call it.
      tick();
      EXPECT_EQ(variable("$onUpdates"), "");
      run("Thing.enableUpdateCallback();");
      // Only these two of the four ticks may be heard, each with its length of 0.032 seconds.
      tick(2);
      run("Thing.disableUpdateCallback();");
      tick();
      EXPECT_EQ(variable("$onUpdates"), " 0.032000 0.032000");
   }

   TEST_F(ObjectTimersAndControls, ASizedControlCoversTheObjectAndAnotherIsCentredAndShifted)
   {
      // The last argument, true, asks for the control to take the object's size. Its own extent of
      // 4 by 4 is lost.
      run("new GuiControl(Cover) { Position = \"1 1\"; Extent = \"4 4\"; };"
          "new GuiControl(Label) { Position = \"1 1\"; Extent = \"30 10\"; };"
          "Thing.attachGui(Cover, View, true);");
      GuiControl* cover = control("Cover");
      ASSERT_NE(cover, nullptr);
      EXPECT_EQ(cover->getGroup(), mWindow.getObject());
      EXPECT_EQ(cover->getAttachedSceneObject(), mThing.getObject());
      // The control is placed over the object during the tick.
      tick();
      // (-5, -5) to (5, 5) is (90, 65) to (110, 85) in the window.
      EXPECT_EQ(boundsText(cover), "90 65 20 20");

      // Without the last argument the label keeps its 30 by 10. Setting the offset places it at
      // once, so no tick is needed before the check.
      run("Thing.detachGui(); Thing.attachGui(Label, View); Thing.setGuiOffset(3, 4);");
      EXPECT_EQ(cover->getGroup(), nullptr);
      EXPECT_EQ(cover->getAttachedSceneObject(), nullptr);
      // The centre (100, 75), less half the size (15, 5), plus the offset.
      EXPECT_EQ(boundsText(control("Label")), "88 74 30 10");
      // Ten world units are 20 pixels, so x goes from 88 to 108. Moving the object does not move
      // the control until the next tick.
      run("Thing.setPosition(10, 0);");
      tick();
      EXPECT_EQ(boundsText(control("Label")), "108 74 30 10");
      // A detached control belongs to no one until a script places it again.
      cover->deleteObject();
   }

   TEST_F(ObjectTimersAndControls, AttachingToAnUnknownControlOrWindowChangesNothing)
   {
      run("new GuiControl(Label);");
      // Remembered to show that a failed attach does not take the control out of its group.
      SimGroup* parent = control("Label")->getGroup();
      EXPECT_EQ(messages("Thing.attachGui(Nothing, View);"),
                std::vector<std::string>{"o2dSceneObject::attachGui() - Couldn't find GuiControl Nothing!"});
      // Thing exists but is not a scene window, which is reported just like a name that is not
      // found.
      EXPECT_EQ(messages("Thing.attachGui(Label, Thing);"),
                std::vector<std::string>{"o2dSceneObject::attachGui() - Couldn't find o2dSceneWindow Thing!"});
      EXPECT_EQ(mThing->getAttachedGui(), nullptr);
      EXPECT_EQ(control("Label")->getGroup(), parent);
   }

   TEST_F(ObjectTimersAndControls, TheAttachmentEndsWithTheWindowsSceneTheControlOrTheObject)
   {
      // The window is given another scene while the label is attached. The object notices this
      // only in its next tick, which ends the attachment with a message.
      run("new GuiControl(Label) { Extent = \"30 10\"; }; Thing.attachGui(Label, View);"
          "new o2dSceneGraph(OtherScene); View.setSceneGraph(OtherScene);");
      ConsoleCapture capture;
      tick();
      EXPECT_EQ(capture.texts(), std::vector<std::string>{"o2dSceneObject::updateAttachedGui() - o2dSceneWindow is "
                                                          "not attached to my o2dSceneGraph!"});
      EXPECT_EQ(mThing->getAttachedGui(), nullptr);
      EXPECT_EQ(mThing->getAttachedWindow(), nullptr);
      EXPECT_EQ(control("Label")->getGroup(), nullptr);

      // Deleting the control clears both pointers at once. The tick that follows shows that the
      // object no longer reaches for it.
      run("View.setSceneGraph(Scene); Thing.attachGui(Label, View); Label.delete();");
      EXPECT_EQ(mThing->getAttachedGui(), nullptr);
      EXPECT_EQ(mThing->getAttachedWindow(), nullptr);
      tick();

      // Here the object goes first. The control outlives it but is left without a group, so the
      // test deletes it itself.
      run("new GuiControl(Other); Thing.attachGui(Other, View); Thing.delete();");
      GuiControl* other = control("Other");
      ASSERT_NE(other, nullptr);
      EXPECT_EQ(other->getAttachedSceneObject(), nullptr);
      EXPECT_EQ(other->getGroup(), nullptr);
      other->deleteObject();
   }

   TEST_F(ObjectTimersAndControls, BehavioursAreFoundByTemplateNameWithoutRegardToCase)
   {
      // Two instances come from Mover, so the lookup has to choose, and it gives the one added
      // first.
      run("new BehaviorTemplate(Spinner); new BehaviorTemplate(Mover);"
          "$spin = Spinner.createInstance(); $move = Mover.createInstance(); $second = Mover.createInstance();"
          "Thing.addBehavior($spin); Thing.addBehavior($move); Thing.addBehavior($second);");
      EXPECT_EQ(run("return Thing.behavior(\"mover\") == $move;"), "1");
      EXPECT_EQ(run("return Thing.behavior(SPINNER) == $spin;"), "1");
      // A name without a behaviour gives 0 and not an error.
      EXPECT_EQ(run("return Thing.behavior(Jumper);"), "0");
   }

   TEST_F(ObjectTimersAndControls, TheMouseSwitchesAreReadBack)
   {
      // By default the mouse events are off and clicking is on. Each is then set to its opposite,
      // so neither answer can be a constant.
      EXPECT_EQ(run("return Thing.getUseMouseEvents() SPC Thing.isClickable();"), "0 1");
      run("Thing.setUseMouseEvents(true); Thing.setClickable(false);");
      EXPECT_EQ(run("return Thing.getUseMouseEvents() SPC Thing.isClickable();"), "1 0");
   }
}
