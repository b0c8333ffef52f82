// The effect canvas over a recording GL table: it presents every frame, captures the frame and
// draws it back through the grid once the effect is started, recaptures once per tick for 101
// ticks and then shows the live controls again.
#include "support/guiTestFixture.h"

#include "gui/shiny/guiEffectCanvas.h"
#include "platform/video.h"

namespace
{
   // Presents through the GL table, so the recording counts the frames shown.
   class PresentingDevice : public DisplayDevice
   {
   public:
      // The constructor runs this class's own initDevice, and the name it sets is the one SetUp
      // hands to Video::setDevice.
      PresentingDevice() { initDevice(); }
      void initDevice() override { mDeviceName = "Presenting"; }
      bool activate(U32, U32, U32, bool) override { return true; }
      void shutdown() override {}
      bool setScreenMode(U32, U32, U32, bool, bool, bool) override { return true; }
      // Frame::swaps counts this call, so a frame that is not presented shows up as a count of 0.
      void swapBuffers() override { wglSwapBuffers(nullptr); }
      const char* getDriverInfo() override { return ""; }
      bool getGammaCorrection(F32&) override { return false; }
      bool setGammaCorrection(F32) override { return false; }
      bool setVerticalSync(bool) override { return false; }
   };

   class EffectCanvas : public GuiTest
   {
   protected:
      // The window gets its size before the device takes the same mode. 1024 x 768 is also the
      // base of the texture fractions the tests expect, such as 768 / 1024 = 0.75.
      void SetUp() override
      {
         GuiTest::SetUp();
         Platform::setWindowSize(1024, 768);
         Video::installDevice(new PresentingDevice());
         ASSERT_TRUE(Video::setDevice("Presenting", 1024, 768, 32, false));
         mCanvas = new GuiEffectCanvas();
         ASSERT_TRUE(mCanvas->registerObjectNamed("Canvas"));
         run("new GuiControlProfile(Opaque) { opaque = true; fillColor = \"0 200 0\"; };"
             "new GuiControl(Content) { profile = Opaque; };"
             "Canvas.setContent(Content);");
      }

      // The canvas goes while the device is still installed; then the video state, the base
      // fixture and the window size are put back for the next test.
      void TearDown() override
      {
         mCanvas->deleteObject();
         Video::resetForTests();
         GuiTest::TearDown();
         Platform::setWindowSize(0, 0);
      }

      // Draws a frame; what it did, counted from the recording.
      struct Frame
      {
         size_t swaps;
         size_t captures;
         size_t strips;
      };

      // Clears the recording first, so the counts belong to this one frame. The calls stay in mGL
      // afterwards, and several tests read their arguments there once render or start has
      // returned.
      Frame render(bool preRenderOnly = false)
      {
         mGL.calls.clear();
         mCanvas->renderFrame(preRenderOnly, true);
         return {mGL.callsTo("wglSwapBuffers").size(), mGL.callsTo("glCopyTexSubImage2D").size(),
                 mGL.callsTo("glDrawElements").size()};
      }

      // The effect started and its first capture drawn.
      void start()
      {
         // The first capture comes with the next frame, without a tick in between. A failed ASSERT
         // leaves only this helper, not the test that called it.
         mCanvas->requestEffectStart();
         const Frame first = render();
         ASSERT_EQ(first.captures, 1u);
         ASSERT_EQ(first.strips, 11u);
         ASSERT_TRUE(mCanvas->isEffectActive());
      }

      GuiEffectCanvas* mCanvas = nullptr;
   };

   TEST_F(EffectCanvas, EveryFramePresentsItselfThePreRenderOnlyOnesToo)
   {
      const Frame preRender = render(true);
      EXPECT_EQ(preRender.swaps, 1u);
      EXPECT_TRUE(mGL.callsTo("glClear").empty()) << "only the pre-render step ran";

      // render passes true as the second argument, so this frame is drawn by hand and needs its
      // own clear.
      mGL.calls.clear();
      mCanvas->renderFrame(false, false);
      EXPECT_EQ(mGL.callsTo("wglSwapBuffers").size(), 1u) << "the swap argument is not used";
   }

   TEST_F(EffectCanvas, WhileIdleAFrameIsTheOrdinaryCanvasFrame)
   {
      for (int i = 0; i < 3; i++)
      {
         mCanvas->processTick();
         const Frame frame = render();
         EXPECT_EQ(frame.captures, 0u);
         EXPECT_EQ(frame.strips, 0u);
         EXPECT_EQ(frame.swaps, 1u);
      }
      EXPECT_FALSE(mCanvas->isEffectActive());
   }

   TEST_F(EffectCanvas, AStartedEffectRecapturesFor101TicksThenShowsTheLiveControls)
   {
      render();
      start();
      // These are the calls of the frame drawn inside start: the capture fills the full width and
      // 768 / 1024 = 0.75 of the height.
      EXPECT_EQ(mGL.callsTo("gluOrtho2D"), std::vector<std::string>{"gluOrtho2D(0, 1, 0, 0.75)"})
         << "the grid spans the part of the texture the capture fills";
      // Ticks 0 to 100 are 101 ticks, each followed by one capture; the tick after the loop is the
      // 102nd and ends the effect.
      for (int tick = 0; tick <= 100; tick++)
      {
         mCanvas->processTick();
         const Frame frame = render();
         ASSERT_EQ(frame.captures, 1u) << "tick " << tick;
         ASSERT_EQ(frame.strips, 11u) << "tick " << tick;
      }
      mCanvas->processTick();
      EXPECT_FALSE(mCanvas->isEffectActive());
      const Frame live = render();
      EXPECT_EQ(live.captures, 0u);
      EXPECT_EQ(live.strips, 0u);
      EXPECT_EQ(live.swaps, 1u);
   }

   TEST_F(EffectCanvas, SeveralTicksBetweenTwoFramesGiveOneCapture)
   {
      start();
      // However many ticks pass, the next frame captures once. The frames after it, without a new
      // tick, draw the old capture again.
      for (int i = 0; i < 5; i++)
      {
         mCanvas->processTick();
      }
      EXPECT_EQ(render().captures, 1u);
      EXPECT_EQ(render().captures, 0u) << "no tick since";
      EXPECT_EQ(render().strips, 11u) << "the capture is still drawn";
   }

   TEST_F(EffectCanvas, NewContentRestartsTheCountOfTicks)
   {
      start();
      // 60 ticks before the new content and 101 after it make 161. Without the restart the effect
      // would have ended at the 102nd of them; with it, the 102nd tick after setContent is the
      // last.
      for (int i = 0; i < 60; i++)
      {
         mCanvas->processTick();
      }
      run("new GuiControl(Other) { profile = Opaque; }; Canvas.setContent(Other);");
      for (int i = 0; i < 101; i++)
      {
         mCanvas->processTick();
      }
      EXPECT_TRUE(mCanvas->isEffectActive());
      mCanvas->processTick();
      EXPECT_FALSE(mCanvas->isEffectActive());
   }

   TEST_F(EffectCanvas, AResizedWindowRefitsTheCaptureAndTheGridBeforeTheNextCapture)
   {
      start();
      // The texture stays as large as it was, so the new fractions are 800 / 1024 = 0.78125 and
      // 600 / 1024 = 0.5859375, recorded with six digits as 0.585938.
      Platform::setWindowSize(800, 600);
      mCanvas->processTick();
      render();
      EXPECT_EQ(mGL.callsTo("glCopyTexSubImage2D"),
                std::vector<std::string>{"glCopyTexSubImage2D(3553, 0, 0, 0, 0, 0, 800, 600)"});
      EXPECT_EQ(mGL.callsTo("gluOrtho2D"), std::vector<std::string>{"gluOrtho2D(0, 0.78125, 0, 0.585938)"});
      EXPECT_TRUE(mGL.callsTo("glTexImage2D").empty()) << "a smaller capture keeps its texture";
   }

   TEST_F(EffectCanvas, TheCaptureIsDrawnClampedAndModulatedWithTheGridShiftedRight)
   {
      start();
      // Only the last two calls are compared, so parameters set earlier in the same frame do not
      // matter.
      const std::vector<std::string> parameters = mGL.callsTo("glTexParameteri");
      EXPECT_EQ(std::vector<std::string>(parameters.end() - 2, parameters.end()),
                (std::vector<std::string>{"glTexParameteri(3553, 10242, 33071)", "glTexParameteri(3553, 10243, 33071)"}));
      EXPECT_EQ(mGL.callsTo("glTexEnvi").back(), "glTexEnvi(8960, 8704, 8448)");
      EXPECT_TRUE(mGL.callsTo("glPolygonMode").empty()) << "the grid is not shown";

      mCanvas->setShowGrid(true);
      render();
      EXPECT_FALSE(mGL.callsTo("glPolygonMode").empty());
   }
}
