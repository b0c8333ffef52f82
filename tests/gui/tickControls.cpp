// Tick controls: fades and scalings over stepped time, their callbacks, the alpha and scale
// methods, and a callback that deletes its own control.
#include "support/guiTestFixture.h"

#include "gui/core/guiTickCtrl.h"

namespace
{
   using TickControls = GuiTest;

   // The fade runs from alpha 1 to alpha 0 over one second. The capture is cleared before time
   // moves, so the printed list holds only what the callback echoes.
   TEST_F(TickControls, AFadeStepsTheAlphaAndCallsBackOnceAtTheEnd)
   {
      run("function Fader::onFadeOverTime(%this) { echo(\"faded\" SPC %this.getAlpha(0)); }"
          "new GuiTickCtrl(Fader); Fader.fadeOverTime(0, 1, 1);");
      GuiTickCtrl* fader = control<GuiTickCtrl>("Fader");
      mCapture.clear();
      fader->advanceTime(0.5f);
      EXPECT_FLOAT_EQ(fader->getAlphaValue(), 0.5f);
      // The script method gives the alpha on a 0 to 255 scale as a whole number: 0.5 * 255 is
      // 127.5 and reads as 127.
      EXPECT_EQ(run("return Fader.getAlpha(0);"), "127");
      EXPECT_TRUE(printed().empty());
      fader->advanceTime(0.75f);
      EXPECT_FLOAT_EQ(fader->getAlphaValue(), 0.0f) << "an overshoot lands on the target";
      // This step falls after the fade has ended. A callback that ran again here would add a
      // second line to the capture.
      fader->advanceTime(0.5f);
      EXPECT_EQ(printed(), std::vector<std::string>{"faded 0"});
   }

   TEST_F(TickControls, AlphaIsHeldBetweenZeroAndOne)
   {
      // 300 and -5 lie outside the 0 to 255 range of the script methods, and the stored alpha
      // stops at the nearer end.
      run("new GuiTickCtrl(T); T.setAlpha(300);");
      EXPECT_EQ(run("return T.getAlpha(0);"), "255");
      run("T.setAlpha(-5);");
      EXPECT_EQ(run("return T.getAlpha(0);"), "0");
      // Halfway from 0 to a target of 4 the plain sum would be 2, so the limit must also hold
      // while a fade is running, not just in setAlpha.
      run("T.fadeOverTime(4, 1, 0);");
      control<GuiTickCtrl>("T")->advanceTime(0.5f);
      EXPECT_FLOAT_EQ(control<GuiTickCtrl>("T")->getAlphaValue(), 1.0f);
      mCapture.clear();
      run("T.getAlpha();");
      EXPECT_FALSE(printed().empty()) << "getAlpha takes one ignored argument";
   }

   TEST_F(TickControls, ScalingsRunOverTimeAndSetScaleReadsOneOrTwoArguments)
   {
      // Both axes start at 1 and take two seconds to reach 3 and 5. After one second they have
      // gone half the way, to 2 and 3.
      run("function S::onScaleOverTime(%this) { echo(\"scaled\" SPC %this.getScale()); }"
          "new GuiTickCtrl(S); S.scaleOverTime(3, 5, 2, 1);");
      GuiTickCtrl* s = control<GuiTickCtrl>("S");
      mCapture.clear();
      s->advanceTime(1.0f);
      EXPECT_FLOAT_EQ(s->getScaleX(), 2.0f);
      EXPECT_FLOAT_EQ(s->getScaleY(), 3.0f);
      s->advanceTime(1.0f);
      EXPECT_EQ(printed(), std::vector<std::string>{"scaled 3.000000 5.000000"});
      run("S.setScale(\"2 3\");");
      EXPECT_EQ(run("return S.getXScale() SPC S.getYScale() SPC S.getUniformScale();"), "2 3 2.5");
      run("S.setScale(4, 6);");
      EXPECT_EQ(run("return S.getScale();"), "4.000000 6.000000");
      mCapture.clear();
      // One lone number and a pair followed by a further argument are both refused, so the scale
      // set just above must survive them.
      run("S.setScale(2); S.setScale(\"1 2\", 3);");
      EXPECT_EQ(printed(), (std::vector<std::string>{"o2dSceneObject::setScale() - Invalid number of parameters!",
                                                    "o2dSceneObject::setScale() - Invalid number of parameters!"}));
      EXPECT_EQ(run("return S.getScale();"), "4.000000 6.000000");
      run("S.scaleXOverTime(8, 0, 1);");
      s->advanceTime(1.0f);
      EXPECT_FLOAT_EQ(s->getScaleX(), 4.0f) << "a duration of 0 runs nothing";
   }

   TEST_F(TickControls, AFadeCallbackThatDeletesItsControlEndsTheStep)
   {
      // Both runs take 0.5, so they end within the same step. Once the fade's callback has deleted
      // the control, the scaling must not go on to its own callback, which would print.
      run("function Gone::onFadeOverTime(%this) { %this.delete(); }"
          "function Gone::onScaleOverTime(%this) { echo(\"never\"); }"
          "new GuiTickCtrl(Gone); Gone.fadeOverTime(0, 0.5, 1); Gone.scaleUniformOverTime(2, 0.5, 1);");
      mCapture.clear();
      ITickable::advanceTimeAll(1000);
      EXPECT_EQ(run("return isObject(Gone);"), "0");
      EXPECT_TRUE(printed().empty());
   }

   TEST_F(TickControls, TicksCanBeSwitchedOff)
   {
      run("new GuiTickCtrl(T); T.setProcessTicks(0);");
      EXPECT_FALSE(control<GuiTickCtrl>("T")->isProcessingTicks());
      // Without an argument the method switches ticks on, which undoes the 0 passed above.
      run("T.setProcessTicks();");
      EXPECT_TRUE(control<GuiTickCtrl>("T")->isProcessingTicks());
   }
}
