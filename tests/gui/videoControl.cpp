// The video control without a window, over the recording GL table: the background before, after
// and without a video, setFile's done state, and a new file from the editor.
#include "support/guiTestFixture.h"
#include "support/scratchHome.h"
#include "support/steppedVideoClock.h"

#include "core/resManager.h"
#include "gui/shiny/guiTheoraCtrl.h"

#include <cstdlib>
#include <filesystem>

namespace
{
   class VideoControlDrawing : public GuiTest, protected ScratchHome
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         ASSERT_TRUE(enter("orbrix-video"));
         std::filesystem::copy_file(std::string(std::getenv("ORBRIX_TEST_DATA")) + "/video/grey64x48.ogv",
                                    path("grey64x48.ogv"));
         gResourceManager->addPath(mRoot.c_str(), true);
         run("$doneCount = 0; function onVideoDone() { $doneCount++; }"
             "new GuiControlProfile(GuiDefaultProfile) {};"
             "new GuiTheoraCtrl(Video) { extent = \"40 30\"; backgroundColor = \"0 0 255 255\"; };"
             "Video.setCallbackOnDone(true);");
      }

      void TearDown() override
      {
         GuiTest::TearDown();
         leave();
      }

      // The fills of one render of the control at (5, 5).
      static std::vector<DrawnShape> fills()
      {
         const size_t before = DrawingReader::shapesOf(DrawnShape::RectFill).size();
         control<GuiTheoraCtrl>("Video")->onRender(Point2I(5, 5), RectI(5, 5, 40, 30));
         const std::vector<DrawnShape> all = DrawingReader::shapesOf(DrawnShape::RectFill);
         return std::vector<DrawnShape>(all.begin() + std::ptrdiff_t(before), all.end());
      }
   };

   TEST_F(VideoControlDrawing, WithoutAVideoTheBackgroundIsDrawnAndNothingIsDone)
   {
      std::vector<DrawnShape> drawn = fills();
      ASSERT_EQ(drawn.size(), 1u);
      EXPECT_EQ((std::vector<unsigned>(drawn[0].color, drawn[0].color + 4)), (std::vector<unsigned>{0, 0, 255, 255}));

      // A file that does not load leaves the background and done false.
      run("Video.done = true; Video.setFile(\"missing.ogv\");");
      EXPECT_EQ(run("return Video.done;"), "0");
      EXPECT_EQ(fills().size(), 1u);
      EXPECT_EQ(run("return Video.done;"), "0");
      // An empty name only clears done.
      run("Video.done = true; Video.setFile(\"\");");
      EXPECT_EQ(run("return Video.done;"), "0");
      EXPECT_EQ(variable("$doneCount"), "0");
   }

   TEST_F(VideoControlDrawing, ANewFileFromTheEditorStopsTheVideoWithItsCallbackAndPlaysTheNewOne)
   {
      SteppedVideoClock clock(true);
      run(std::string("Video.setFile(\"") + path("grey64x48.ogv") + "\");");
      clock.nextWait();
      // While playing the picture is drawn, not the background.
      EXPECT_TRUE(fills().empty());

      GuiTheoraCtrl* video = control<GuiTheoraCtrl>("Video");
      run(std::string("Video.theoraFile = \"") + path("grey64x48.ogv") + "\";");
      video->inspectPostApply();
      EXPECT_EQ(variable("$doneCount"), "1");
      EXPECT_EQ(run("return Video.done;"), "0");
      EXPECT_TRUE(video->isPlaying());
      clock.nextWait();
      run("Video.stop();");
      EXPECT_EQ(variable("$doneCount"), "2");
   }
}
