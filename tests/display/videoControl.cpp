// The video control on a real window (Xvfb and Mesa), driven by script: the picture reaches the
// screen, "onVideoDone" comes once, stop cuts a long frame wait short, a device change keeps the
// video drawing, and a control deleted while it plays stops its thread first. The play thread's
// clock and waits are the stepped ones of SteppedVideoClock.
#include "support/canvasWindowFixture.h"
#include "support/steppedVideoClock.h"

#include "core/fileStream.h"
#include "dgl/gBitmap.h"
#include "gui/shiny/guiTheoraCtrl.h"
#include "sim/simManager.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace
{
   class VideoControl : public CanvasWindow
   {
   protected:
      void SetUp() override
      {
         CanvasWindow::SetUp();
         if (IsSkipped() || HasFatalFailure())
         {
            return;
         }
         const std::string data = std::string(std::getenv("ORBRIX_TEST_DATA")) + "/video/";
         for (const char* name : {"grey64x48.ogv", "white64x48.ogv", "slow.ogv"})
         {
            std::filesystem::copy_file(data + name, path(name));
         }
         gResourceManager->addPath(mRoot.c_str(), true);
         ASSERT_EQ(run("return createCanvas(\"Video\");"), "1");
      }

      // A video control over the whole content, with a blue background, playing file.
      void play(const char* file)
      {
         run("new GuiControlProfile(GuiDefaultProfile) {};"
             "$doneCount = 0; function onVideoDone() { $doneCount++; }"
             "new GuiControl(Content) { profile = GuiDefaultProfile; extent = \"1024 768\";"
             "   new GuiTheoraCtrl(Video) { profile = GuiDefaultProfile; extent = \"1024 768\";"
             "      backgroundColor = \"0 0 255 255\"; }; };"
             "Video.setCallbackOnDone(true);"
             "Video.theoraFile = \"" +
             path(file) + "\"; Canvas.setContent(Content);");
      }

      static GuiTheoraCtrl* video() { return dynamic_cast<GuiTheoraCtrl*>(Sim::findObject("Video")); }

      static std::array<U8, 4> drawnPixel()
      {
         Canvas->renderFrame(false, false);
         glFinish();
         return backPixel(500, 400);
      }

      // Without a hook for the end of a video, the test lets the thread finish on its own.
      static void waitForTheEnd()
      {
         while (video()->isPlaying())
         {
            std::this_thread::yield();
         }
      }
   };

   TEST_F(VideoControl, AWhitePictureShowsWhiteInAScreenShot)
   {
      SteppedVideoClock clock(true);
      play("white64x48.ogv");
      ASSERT_TRUE(video()->isPlaying());
      clock.nextWait();
      clock.resume();
      // The first picture is on show while the thread waits for the second.
      clock.nextWait();
      run("screenShot(\"shots/video.png\", \"PNG\");");

      FileStream png;
      ASSERT_TRUE(png.open(path("shots/video.png").c_str(), File::Read));
      GBitmap shot;
      ASSERT_TRUE(shot.readPNG(png));
      ColorI color;
      ASSERT_TRUE(shot.getColor(500, 400, color));
      EXPECT_EQ(color, ColorI(254, 254, 254, 255));
      run("Video.stop();");
   }

   TEST_F(VideoControl, OnVideoDoneIsCalledOnceWhenTheVideoEndsAndNotAgainOnStop)
   {
      SteppedVideoClock clock(false);
      play("grey64x48.ogv");
      waitForTheEnd();
      EXPECT_EQ(run("return Video.done;"), "0");
      EXPECT_EQ(drawnPixel(), (std::array<U8, 4>{0, 0, 255, 255}));
      EXPECT_EQ(variable("$doneCount"), "1");
      EXPECT_EQ(run("return Video.done;"), "1");
      drawnPixel();
      run("Video.stop();");
      EXPECT_EQ(variable("$doneCount"), "1");

      // Loading again clears done, and a stop while playing reports it once.
      SteppedVideoClock held(true);
      run(std::string("Video.setFile(\"") + path("grey64x48.ogv") + "\");");
      EXPECT_EQ(run("return Video.done;"), "0");
      held.nextWait();
      run("Video.stop(); Video.stop();");
      EXPECT_EQ(variable("$doneCount"), "2");
   }

   TEST_F(VideoControl, StopDuringATenSecondFrameWaitReturnsAtOnce)
   {
      SteppedVideoClock clock(false);
      SteppedVideoClock::useRealWaits();
      play("slow.ogv");
      EXPECT_GE(clock.nextWait(), 10000);
      run("Video.stop();");
      EXPECT_FALSE(video()->isPlaying());
      EXPECT_EQ(variable("$doneCount"), "1");
   }

   TEST_F(VideoControl, ADeviceChangeDuringPlayKeepsTheVideoDrawing)
   {
      SteppedVideoClock clock(true);
      play("white64x48.ogv");
      clock.nextWait();
      clock.resume();
      clock.nextWait();
      EXPECT_EQ(drawnPixel(), (std::array<U8, 4>{254, 254, 254, 255}));

      run("flushTextureCache();");
      EXPECT_TRUE(video()->isPlaying());
      EXPECT_EQ(drawnPixel(), (std::array<U8, 4>{254, 254, 254, 255}));
      clock.resume();
      clock.nextWait();
      EXPECT_EQ(drawnPixel(), (std::array<U8, 4>{254, 254, 254, 255}));
      EXPECT_EQ(variable("$doneCount"), "0");
      run("Video.stop();");
   }

   TEST_F(VideoControl, DeletingTheControlWhileItPlaysStopsItsThreadFirst)
   {
      SteppedVideoClock clock(true);
      play("white64x48.ogv");
      clock.nextWait();
      run("Video.delete();");
      EXPECT_EQ(Sim::findObject("Video"), nullptr);
      EXPECT_EQ(variable("$doneCount"), "1");
      EXPECT_EQ(drawnPixel()[3], 255);
   }
}
