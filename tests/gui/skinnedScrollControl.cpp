// The game's skinned scroll control: five image maps placed by pixel offsets draw its background,
// bars, thumbs, arrow buttons and frame; arrows anywhere around the control take the mouse, step
// by fixed amounts at once or queued over time, and report "onMouseUp"; "onTick" on request.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"
#include "support/imageMapFiles.h"

#include "game/dirEzodiDezodaDizu.h"
#include "platform/platformTime.h"

#include <cmath>

namespace
{
   class SkinnedScrollControl : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         run("new GuiControlProfile(ScrollProfile) { modal = true; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);"
             "$heard = \"\";");
      }

      // A map of count frames of width x height texels in one row.
      o2dImageMapDatablock* frames(const char* name, U32 count, U32 width, U32 height)
      {
         o2dImageMapDatablock* map = makeImageMap(
            name, mImages.writeFilledImage(name, count * width, height),
            "imageMode = CELL; cellWidth = " + std::to_string(width) + "; cellHeight = " + std::to_string(height) +
               "; filterPad = false; preload = false;");
         EXPECT_TRUE(o2dBaseDatablock::isValid(map));
         return map;
      }

      // A 100 x 50 control at (100, 100) scrolling a 300-wide child sideways, its button skin of
      // 8 x 8 frames with the left button 10 pixels left of it and the right one 10 pixels right.
      DirEzodiDezodaDizu* scroller(const std::string& fields = "")
      {
         frames("ScrollButtons", 16, 8, 8);
         run("new DirEzodiDezodaDizu(Scroll) { profile = ScrollProfile; position = \"100 100\";"
             " extent = \"100 50\"; vScrollBar = \"alwaysOff\"; scrollButtonsImageMap = \"ScrollButtons\";"
             " leftButtonOffset = \"-18 10\"; rightButtonOffset = \"110 10\"; " +
             fields +
             " }; Content.add(Scroll);"
             "Scroll.add(new GuiControl(Strip) { extent = \"300 40\"; });");
         return control<DirEzodiDezodaDizu>("Scroll");
      }

      void click(S32 x, S32 y)
      {
         moveTo(x, y);
         mouseButton(KEY_BUTTON0, SI_MAKE);
         mouseButton(KEY_BUTTON0, SI_BREAK);
         Platform::advanceTime(1000);
      }

      void clickLeft() { click(100 - 18 + 4, 114); }
      void clickRight() { click(100 + 110 + 4, 114); }

      // The frames of the map drawn, in order, found by their texture coordinates and height (maps
      // of other frame sizes may share coordinates on their own pages).
      static std::vector<int> framesDrawn(GuiControl* drawn, const o2dImageMapDatablock* map)
      {
         std::vector<int> result;
         for (const DrawnShape& shape : only(render(drawn), DrawnShape::Bitmap))
         {
            float u = 1.0f;
            float v = 1.0f;
            for (const DrawnVertex& vertex : shape.vertices)
            {
               u = std::min(u, vertex.u);
               v = std::min(v, vertex.v);
            }
            for (U32 frame = 0; frame < map->getFrameCount(); ++frame)
            {
               const o2dImageMapDatablock::TexCoords coords = map->getFrameTexCoords(frame);
               const std::array<float, 4> box = shape.box();
               if (std::fabs(coords.left - u) < 1e-4f && std::fabs(coords.top - v) < 1e-4f &&
                   int(box[3] - box[1]) == map->getFrameArea(frame).extent.y)
               {
                  result.push_back(int(frame));
                  break;
               }
            }
         }
         return result;
      }

      ImageMapFolder mImages;
   };

   TEST_F(SkinnedScrollControl, StepsAndTimesStartAtTheirDefaults)
   {
      run("new DirEzodiDezodaDizu(Plain);");
      EXPECT_EQ(run("return Plain.scrollAmount SPC Plain.pageAmount SPC Plain.getScrollOverTime();"), "1 10 0");
      EXPECT_EQ(run("return Plain.getScrollOverTimeXAmount() SPC Plain.getScrollXTime();"), "0 0");
      run("Plain.setScrollOverTimeXAmount(32); Plain.setScrollOverTimeYAmount(8); Plain.setScrollYTime(0.5);"
          "Plain.setScrollSpeed(3); Plain.setPageSpeed(30); Plain.setScrollOverTime(true);");
      EXPECT_EQ(run("return Plain.getScrollOverTimeXAmount() SPC Plain.getScrollOverTimeYAmount() SPC "
                    "Plain.getScrollYTime() SPC Plain.scrollAmount SPC Plain.pageAmount SPC Plain.getScrollOverTime();"),
                "32 8 0.5 3 30 1");
   }

   TEST_F(SkinnedScrollControl, AnInvalidSkinWarnsAndKeepsTheOneHeld)
   {
      scroller();
      ConsoleCapture capture;
      run("Scroll.setScrollButtonsImageMap(Nope); Scroll.bgImageMap = \"AlsoNope\";");
      EXPECT_EQ(capture.texts(),
                (std::vector<std::string>{"DirEzodiDezodaDizu:: - o2dImageMapDatablock Datablock is invalid! (Nope)",
                                          "DirEzodiDezodaDizu:: - o2dImageMapDatablock Datablock is invalid! (AlsoNope)"}));
      EXPECT_EQ(run("return Scroll.scrollButtonsImageMap @ \"|\" @ Scroll.bgImageMap;"), "ScrollButtons|");
   }

   TEST_F(SkinnedScrollControl, TheThumbSkinSetsTheMinimumThumbAndTheBarThickness)
   {
      DirEzodiDezodaDizu* scroll = scroller();
      // Without a bar or thumb skin the track is 1 x 1.
      EXPECT_EQ(scroll->getHTrackRect(), RectI(0, 0, 1, 1));
      frames("Thumbs", 24, 4, 6);
      run("Scroll.setScrollBarImageMap(Thumbs); Scroll.setHorizontalBarOffset(0, 44);");
      // Frames 0 and 2 are 6 high: a thumb of at least 12 over a track as wide as the control.
      EXPECT_EQ(scroll->getHTrackRect(), RectI(0, 44, 100, 6));
      EXPECT_EQ(scroll->getHThumbSize(), 33);
      run("Strip.setExtent(3000, 40); Scroll.setScrollPosition(0, 0);");
      EXPECT_EQ(scroll->getHThumbSize(), 12);
      EXPECT_EQ(scroll->getScrollBarThickness(), 4);
   }

   TEST_F(SkinnedScrollControl, ARightButtonOutsideTheControlScrollsByTheStepAndReportsTheClick)
   {
      run("function Scroll::onMouseUp(%this, %modifier, %point, %clicks)"
          "{ $heard = $heard @ %modifier @ \"|\" @ %point @ \"|\" @ %clicks; }");
      DirEzodiDezodaDizu* scroll = scroller("scrollAmount = 5;");
      clickRight();
      EXPECT_EQ(scroll->getScrollPosition(), Point2I(5, 0));
      EXPECT_EQ(variable("$heard"), "0|214.000000 114.000000|1");
      EXPECT_EQ(run("return Strip.getPosition();"), "-5 0");
   }

   TEST_F(SkinnedScrollControl, AtTheLeftEndTheLeftButtonIsDisabledAndTakesNoClick)
   {
      run("function Scroll::onMouseUp(%this) { $heard = $heard @ \"up \"; }");
      DirEzodiDezodaDizu* scroll = scroller();
      const o2dImageMapDatablock* buttons = control<o2dImageMapDatablock>("ScrollButtons");
      scroll->advanceTime(0.0f);
      EXPECT_TRUE(scroll->isAtLeftEnd());
      EXPECT_EQ(framesDrawn(scroll, buttons), (std::vector<int>{3, 4}));
      clickLeft();
      EXPECT_EQ(variable("$heard"), "");
      EXPECT_EQ(scroll->getScrollPosition(), Point2I(0, 0));

      // Away from the end the left button is live; hovering the right one shows its hover frame.
      clickRight();
      scroll->advanceTime(0.0f);
      moveTo(500, 500);
      moveTo(214, 114);
      EXPECT_EQ(framesDrawn(scroll, buttons), (std::vector<int>{0, 5}));
      clickLeft();
      EXPECT_EQ(variable("$heard"), "up up ");
      EXPECT_EQ(scroll->getScrollPosition(), Point2I(0, 0));
   }

   TEST_F(SkinnedScrollControl, StepsOverTimeQueueUpAndTurnBack)
   {
      DirEzodiDezodaDizu* scroll = scroller("scrollAmount = 5;");
      run("Scroll.setScrollOverTime(true); Scroll.setScrollOverTimeXAmount(32); Scroll.setScrollXTime(1);");
      const auto advance = [scroll](int frames) {
         std::vector<int> positions;
         for (int i = 0; i < frames; ++i)
         {
            scroll->advanceTime(0.25f);
            positions.push_back(scroll->getScrollPosition().x);
         }
         return positions;
      };
      // Two quick clicks: twice the distance in twice the time, at the same speed.
      clickRight();
      clickRight();
      EXPECT_EQ(advance(9), (std::vector<int>{8, 16, 24, 32, 40, 48, 56, 64, 64}));

      // A left click during a step turns back over the part done.
      clickRight();
      EXPECT_EQ(advance(1), (std::vector<int>{72}));
      scroll->advanceTime(0.0f);
      clickLeft();
      EXPECT_EQ(advance(3), (std::vector<int>{64, 64, 64}));
   }

   TEST_F(SkinnedScrollControl, AStepWithNoTimeScrollsAtOnce)
   {
      DirEzodiDezodaDizu* scroll = scroller();
      run("Scroll.setScrollOverTime(true); Scroll.setScrollOverTimeXAmount(32);");
      clickRight();
      EXPECT_EQ(scroll->getScrollPosition(), Point2I(32, 0));
      scroll->advanceTime(0.25f);
      EXPECT_EQ(scroll->getScrollPosition(), Point2I(32, 0));
   }

   TEST_F(SkinnedScrollControl, OnTickIsSentEveryTickWhenAskedFor)
   {
      DirEzodiDezodaDizu* scroll = scroller();
      scroll->processTick();
      run("Scroll.setTickCallback(true);");
      scroll->processTick();
      run("function Scroll::onTick(%this) { $heard = $heard @ \"tick \"; }");
      scroll->processTick();
      scroll->processTick();
      EXPECT_EQ(variable("$heard"), "tick tick ");
   }

   TEST_F(SkinnedScrollControl, BarsThumbsAndButtonsAreDrawnFromTheirSkins)
   {
      DirEzodiDezodaDizu* scroll = scroller();
      const o2dImageMapDatablock* bars = frames("Bars", 6, 4, 6);
      const o2dImageMapDatablock* thumbs = frames("ThumbPieces", 24, 5, 7);
      run("Scroll.setScrollBarBGImageMap(Bars); Scroll.setScrollBarImageMap(ThumbPieces);");
      scroll->advanceTime(0.0f);
      EXPECT_EQ(framesDrawn(scroll, bars), (std::vector<int>{0, 1, 2}));
      EXPECT_EQ(framesDrawn(scroll, thumbs), (std::vector<int>{0, 1, 2}));
      // Neither bars nor thumbs are drawn while scrolling over time; buttons are.
      run("Scroll.setScrollOverTime(true);");
      EXPECT_TRUE(framesDrawn(scroll, bars).empty());
      EXPECT_TRUE(framesDrawn(scroll, thumbs).empty());
      EXPECT_EQ(framesDrawn(scroll, control<o2dImageMapDatablock>("ScrollButtons")), (std::vector<int>{3, 4}));
   }
}
