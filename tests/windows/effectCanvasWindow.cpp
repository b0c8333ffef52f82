// createEffectCanvas in a started game of its own: it claims the program's own single-instance
// name, allows one canvas, and on a real window (Xvfb and Mesa in the tests) opens it without the
// canvas layers; a started effect shows the frame moved left until it ends.
#include "support/startedGame.h"

#include "gui/shiny/guiEffectCanvas.h"
#include "host/hostDisplay.h"
#include "host/hostInstanceLock.h"
#include "windows/glFunctions.h"
#include "windows/winPlatformState.h"

namespace
{
   // Must agree with the height in windowedRes below, because redAt turns its rows over with it.
   constexpr S32 WindowHeight = 768;

   class EffectCanvasWindow : public StartedGameTest
   {
   protected:

      // The red of the frame just presented at a point of the window: the software driver keeps
      // the back buffer across the swap.
      static std::string redAt(S32 x, S32 y)
      {
         U8 rgba[4] = {};
         glFinish();
         glReadBuffer(GL_BACK);
         // OpenGL counts rows from the bottom, so y is turned over: a point at y 400 is read from
         // row 768 - 1 - 400 = 367.
         glReadPixels(x, WindowHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
         return std::to_string(rgba[0]);
      }
   };

   TEST_F(EffectCanvasWindow, TheEffectCanvasOpensTheWindowWithoutLayersAndItsEffectMovesTheFrameLeft)
   {
      if (!Host::hasDisplay())
      {
         GTEST_SKIP() << "no display";
      }
      const LifeRecord life = liveStarted(
         []
         {
            // The window settings have to be in place before createEffectCanvas opens the window.
            // At 1024x768 the window's pixels match the positions of the controls below.
            Con::setVariable("$pref::Video::windowedRes", "1024 768 32");
            Con::setVariable("$pref::Video::fullScreen", "0");
            observe("created " + call({"createEffectCanvas", "Effects"}));
            observe(std::string("layers [") + Con::evaluate("return Canvas.getAllLayers();") + "]");
            // The left half is black and the right half red, with the edge at x 512. Points close
            // to that edge change colour when the frame moves by a few pixels.
            Con::evaluate("new GuiControlProfile(Black) { opaque = true; fillColor = \"0 0 0\"; };"
                          "new GuiControlProfile(Red) { opaque = true; fillColor = \"255 0 0\"; };"
                          "new GuiControl(Content) { profile = Black;"
                          "   new GuiControl() { profile = Red; position = \"512 0\"; extent = \"512 768\"; }; };"
                          "Canvas.setContent(Content);");
            // With no effect canvas the body ends here, and the expectations on the lines it did
            // not observe fail in place of a crash on a null pointer.
            GuiEffectCanvas* canvas = dynamic_cast<GuiEffectCanvas*>(Canvas);
            if (canvas == nullptr)
            {
               return;
            }
            // A frame before the effect gives the baseline: 505 lies left of the edge and is
            // black, 600 lies right of it and is red.
            canvas->renderFrame(false, true);
            observe("live " + redAt(505, 400) + " " + redAt(600, 400));
            canvas->requestEffectStart();
            canvas->renderFrame(false, true);
            // With a shift of about ten, 505 shows what stood near 515, which is red, while 495
            // shows what stood near 505, still black. The two points together bound the distance.
            observe("started " + redAt(505, 400) + " " + redAt(495, 400));
            // Renders after each tick as a running game would. The effect must be over within
            // these 102 ticks, as 505 is then expected to be black again.
            for (int tick = 0; tick < 102; tick++)
            {
               canvas->processTick();
               canvas->renderFrame(false, true);
            }
            observe("ended " + redAt(505, 400));
         });
      ASSERT_TRUE(life.exited) << life.err;
      EXPECT_EQ(life.exitCode, 0) << life.err;
      EXPECT_TRUE(life.has("created 1"));
      EXPECT_TRUE(life.has("layers []"));
      EXPECT_TRUE(life.has("live 0 255"));
      EXPECT_TRUE(life.has("started 255 0")) << "the frame is sampled about ten texels further right";
      EXPECT_TRUE(life.has("ended 0"));
   }

   TEST_F(EffectCanvasWindow, ASecondCopyOfTheProgramGetsFalseAndNoWindow)
   {
      // This test holds the program's name itself and so plays the first copy; the game started
      // below is the second.
      const S32 lock = Host::claimInstanceLock("OrbrixTest");
      ASSERT_GE(lock, 0);
      const LifeRecord life = liveStarted(
         []
         {
            observe("created " + call({"createEffectCanvas", "Second"}));
            observe(Canvas == nullptr ? "no canvas" : "a canvas");
            observe(winState.windowExists ? "a window" : "no window");
         });
      // Released before the assertions, since a failing ASSERT leaves the test at once and would
      // keep the name claimed.
      Host::releaseInstanceLock(lock);
      ASSERT_TRUE(life.exited) << life.err;
      EXPECT_EQ(life.exitCode, 0);
      EXPECT_TRUE(life.has("created 0"));
      EXPECT_TRUE(life.has("no canvas"));
      EXPECT_TRUE(life.has("no window"));
      // The refusal comes before video is started, so not even its first console line appears.
      EXPECT_FALSE(life.has("[console] Video Init:"));
   }

   TEST_F(EffectCanvasWindow, ASecondCanvasInOneProgramRaisesTheAssertion)
   {
      const LifeRecord life = liveStarted(
         []
         {
            // Any canvas already in place is enough to raise the assertion, so an ordinary one is
            // set by hand and no window is needed.
            Canvas = new GuiCanvas();
            call({"createEffectCanvas", "Second"});
            observe("still running");
         });
      ASSERT_TRUE(life.exited) << life.err;
      // The assertion ends the program with code 1 in the middle of the call, which is why the
      // line after it is never observed.
      EXPECT_EQ(life.exitCode, 1);
      EXPECT_FALSE(life.has("still running"));
      const auto found = std::find_if(life.trace.begin(), life.trace.end(), [](const std::string& line)
                                      { return line.find("createEffectCanvas: canvas has already been instantiated") !=
                                                   std::string::npos; });
      EXPECT_NE(found, life.trace.end());
   }
}
