// The auto-scroll control: a tall child waits, rises at its speed until its bottom passes the
// bottom border, holds and jumps back; a child that fits never moves, not even a fade runs; the
// tick callback may delete the control.
#include "support/guiTestFixture.h"

#include "core/iTickable.h"
#include "gui/controls/guiAutoScrollCtrl.h"

namespace
{
   // Steps an auto-scroll control through time by hand and reads the position of its one child
   // after each step. A helper builds the control and the child from script, and the tests then
   // advance either that control alone, in seconds, or the tickable objects together, in
   // milliseconds. The border is 10 on each side, so a child in the 200 x 300 control is placed at
   // (10, 10) with width 180, and it scrolls only if it is too tall for the space left.
   class AutoScroll : public GuiTest
   {
   protected:
      // A 200 x 300 control holding Credits, childHeight high.
      GuiAutoScrollCtrl* make(S32 childHeight, const std::string& fields)
      {
         // The child is added after the control has its fields and extent, and its own width of 50
         // gives way to the control's. The names are fixed, so a test must be rid of the first
         // pair before it makes another.
         run("new GuiAutoScrollCtrl(Scroll) { extent = \"200 300\"; " + fields +
             " }; new GuiControl(Credits) { extent = \"50 " + std::to_string(childHeight) +
             "\"; }; Scroll.add(Credits);");
         return control<GuiAutoScrollCtrl>("Scroll");
      }

      // Looks the child up by name on each call, so it also works for a child made anew, but
      // Credits must exist.
      static S32 childY() { return control("Credits")->getPosition().y; }
   };

   TEST_F(AutoScroll, ATallChildWaitsRisesUntilItsBottomPassesTheBorderHoldsAndJumpsBack)
   {
      GuiAutoScrollCtrl* scroll = make(1000, "scrollSpeed = 100;");
      EXPECT_TRUE(scroll->isScrolling());
      EXPECT_EQ(control("Credits")->getBounds(), RectI(10, 10, 180, 1000));

      // Steps of half a second are exact in binary, so the delays end where the text says.
      F32 seconds = 0.0f;
      while (seconds < 2.5f)
      {
         scroll->advanceTime(0.5f);
         seconds += 0.5f;
      }
      EXPECT_EQ(childY(), 10) << "nothing moves during the start delay";
      scroll->advanceTime(0.5f);
      seconds += 0.5f;
      // Half a second at speed 100 is 50 units: 10 - 50 = -40.
      EXPECT_EQ(childY(), -40);

      // The bottom border is at 300 - 10 = 290, which a child 1000 high passes once its y is below
      // -710. From -40 at 3 seconds, steps of 50 reach -690 at 9.5 and -740 at 10. The limit on
      // seconds ends the loop if the child stops moving.
      while (childY() >= -710 && seconds < 100.0f)
      {
         scroll->advanceTime(0.5f);
         seconds += 0.5f;
      }
      EXPECT_EQ(childY(), -740);
      EXPECT_FLOAT_EQ(seconds, 10.0f);

      const F32 risen = seconds;
      while (childY() != 10 && seconds < 100.0f)
      {
         scroll->advanceTime(0.5f);
         seconds += 0.5f;
         if (childY() != 10)
         {
            EXPECT_EQ(childY(), -740) << "the child holds still until the reset";
         }
      }
      EXPECT_GE(seconds - risen, 5.0f);
      EXPECT_LE(seconds - risen, 6.0f);
      EXPECT_TRUE(scroll->isScrolling()) << "the cycle starts again";
      // Still within the new cycle's start delay, so the child has not left the top.
      scroll->advanceTime(2.5f);
      EXPECT_EQ(childY(), 10);
   }

   TEST_F(AutoScroll, ASpeedOfZeroNeverRisesAndNeverResets)
   {
      GuiAutoScrollCtrl* scroll = make(1000, "scrollSpeed = 0;");
      // 200 seconds, far longer than the whole cycle in the test above.
      for (int i = 0; i < 400; ++i)
      {
         scroll->advanceTime(0.5f);
      }
      EXPECT_EQ(childY(), 10);
      EXPECT_TRUE(scroll->isScrolling());
   }

   TEST_F(AutoScroll, AChildThatFitsNeverMovesAndNoFadeRuns)
   {
      GuiAutoScrollCtrl* scroll = make(200, "scrollSpeed = 100;");
      EXPECT_FALSE(scroll->isScrolling());
      run("Scroll.fadeOverTime(0, 1, 0);");
      for (int i = 0; i < 40; ++i)
      {
         scroll->advanceTime(0.5f);
      }
      EXPECT_EQ(childY(), 10);
      EXPECT_FLOAT_EQ(scroll->getAlphaValue(), 1.0f);
   }

   TEST_F(AutoScroll, DeletingTheChildStopsTheCycleAndAddingOneResetsIt)
   {
      GuiAutoScrollCtrl* scroll = make(1000, "scrollSpeed = 100;");
      run("Credits.delete();");
      EXPECT_FALSE(scroll->isScrolling());
      // The odd position and width show that adding places the child afresh, whatever bounds it
      // came with.
      run("new GuiControl(Credits) { position = \"40 -300\"; extent = \"50 1000\"; }; Scroll.add(Credits);");
      EXPECT_TRUE(scroll->isScrolling());
      EXPECT_EQ(control("Credits")->getBounds(), RectI(10, 10, 180, 1000));

      // The child now fits, as 10 + 1000 is less than 1200 - 10, and its width becomes 400 - 20 =
      // 380.
      run("Scroll.resize(0, 0, 400, 1200);");
      EXPECT_FALSE(scroll->isScrolling()) << "a resize places every child again";
      EXPECT_EQ(control("Credits")->getExtent().x, 380);
   }

   TEST_F(AutoScroll, TheTickCallbackRunsEveryTickAndMayDeleteTheControl)
   {
      make(1000, "tickCallback = true;");
      run("$ticks = 0; function Scroll::onTick(%this) { $ticks++; if ($ticks == 3) %this.delete(); }");
      // A tick is 32 ms, so time for five ticks passes; the count stays at 3 because the control
      // deletes itself in the third.
      ITickable::advanceTimeAll(32 * 5);
      EXPECT_EQ(variable("$ticks"), "3");
      EXPECT_EQ(control("Scroll"), nullptr);

      // The new control has the same name, so the onTick function defined above would still count
      // if it were called.
      make(1000, "");
      run("$ticks = 0;");
      ITickable::advanceTimeAll(32 * 2);
      EXPECT_EQ(variable("$ticks"), "0") << "without tickCallback nothing is sent";
   }
}
