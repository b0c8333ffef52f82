// The fade-in splash: over stepped real milliseconds its black cover fades out, holds off, fades
// back in and then the control reads as done, right across the millisecond counter's wrap; a
// fade-out of 0 leaves the picture showing; clicks and keys call "click"; a new wake starts over.
#include "support/guiTestFixture.h"

#include "gui/controls/guiFadeinBitmapCtrl.h"
#include "host/hostClock.h"

namespace
{
   // The lambda given to HostClock captures nothing, so it and the tests share the time through
   // this function.
   U64& steppedNow()
   {
      static U64 now = 0;
      return now;
   }

   class FadeInBitmap : public GuiCanvasTest
   {
   protected:
      // A thousand milliseconds before the 32-bit counter wraps.
      static constexpr U64 WakeTime = 0xFFFFFC18u;

      // The clock is set before a splash exists, because the control takes its start time when it
      // wakes, and splash wakes it by making it the canvas content.
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         steppedNow() = WakeTime;
         HostClock::setMillisecondSource([]() -> U64 { return steppedNow(); });
         run("new GuiControlProfile(Plain) { modal = true; };");
      }

      void TearDown() override
      {
         HostClock::setMillisecondSource(nullptr);
         GuiCanvasTest::TearDown();
      }

      GuiFadeinBitmapCtrl* splash(const char* fields = "")
      {
         run(std::string("new GuiFadeinBitmapCtrl(Splash) { extent = \"200 100\"; profile = Plain; ") +
             fields + " }; Canvas.setContent(Splash);");
         return control<GuiFadeinBitmapCtrl>("Splash");
      }

      // The cover's opacity elapsed milliseconds after the wake.
      static unsigned coverAt(GuiControl* drawn, U64 elapsed)
      {
         // WakeTime is 2^32 - 1000, so an elapsed time of 1000 gives 2^32, which a 32-bit counter
         // reads as 0. The cases from 1000 on therefore lie behind the wrap.
         steppedNow() = WakeTime + elapsed;
         drawn->onRender(Point2I(0, 0), drawn->getBounds());
         // The last fill recorded is the cover of the render just made. 999 lies outside the range
         // of a colour byte, so a missing fill cannot pass for an expected opacity.
         const std::vector<DrawnShape> fills = DrawingReader::shapesOf(DrawnShape::RectFill);
         EXPECT_FALSE(fills.empty());
         return fills.empty() ? 999 : fills.back().color[3];
      }
   };

   TEST_F(FadeInBitmap, ThePictureFadesInHoldsFadesOutAndIsThenDone)
   {
      GuiFadeinBitmapCtrl* fader = splash();
      // The times fit 1000 ms of fading in, 2000 of waiting and 1000 of fading out. At 500 the
      // cover is half of 255, cut to 127; at 3999 it is 254.7, cut to 254, and done turns true
      // only at 4000.
      const struct
      {
         U64 elapsed;
         unsigned cover;
         bool done;
      } cases[] = {{0, 255, false},   {500, 127, false}, {999, 0, false},    {1000, 0, false},
                   {2999, 0, false},  {3000, 0, false},  {3500, 127, false}, {3999, 254, false},
                   {4000, 255, true}, {90000, 255, true}};
      for (const auto& step : cases)
      {
         EXPECT_EQ(coverAt(fader, step.elapsed), step.cover) << step.elapsed << " ms";
         EXPECT_EQ(fader->isDone(), step.done) << step.elapsed << " ms";
      }
      EXPECT_EQ(run("return Splash.done;"), "1");
      const DrawnShape cover = DrawingReader::shapesOf(DrawnShape::RectFill).back();
      EXPECT_EQ(std::vector<int>(cover.corners, cover.corners + 4), (std::vector<int>{0, 0, 1024, 768}))
         << "the cover spans the control, which as the content fills the window";

      // The clock stands still across sleep and awaken, so the new fade starts at WakeTime +
      // 100000 and coverAt with 100000 reads its first moment.
      steppedNow() = WakeTime + 100000;
      fader->sleep();
      fader->awaken();
      EXPECT_FALSE(fader->isDone()) << "a new wake starts the fade again";
      EXPECT_EQ(coverAt(fader, 100000), 255u);
   }

   TEST_F(FadeInBitmap, WithoutAFadeOutThePictureStaysOnceDone)
   {
      GuiFadeinBitmapCtrl* fader = splash("fadeinTime = 200; waitTime = 300; fadeoutTime = 0;");
      // Half of the 200 ms gives 127 again. 200 + 300 = 500 ends the wait, and with no fade-out
      // the control is done at once with the cover still at 0.
      EXPECT_EQ(coverAt(fader, 100), 127u);
      EXPECT_FALSE(fader->isDone());
      EXPECT_EQ(coverAt(fader, 500), 0u);
      EXPECT_TRUE(fader->isDone());
   }

   TEST_F(FadeInBitmap, ClicksAndKeysCallClick)
   {
      GuiFadeinBitmapCtrl* fader = splash();
      run("$clicks = 0; function Splash::click(%this) { $clicks++; }");
      moveTo(10, 10);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      mouseButton(KEY_BUTTON0, SI_BREAK);
      EXPECT_EQ(variable("$clicks"), "1");
      EXPECT_TRUE(fader->onKeyDown(GuiEventInfo())) << "the key counts as handled";
      EXPECT_EQ(variable("$clicks"), "2");
   }
}
