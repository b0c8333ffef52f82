// Rollouts open and close by half the distance per 32 ms tick and report when done; panes
// collapse to their caption bar at once and come back to the size they had. Both are clicked in
// their header, may be deleted by their callbacks, and draw their skins.
#include "support/guiTestFixture.h"
#include "support/skinBitmap.h"

#include "core/iTickable.h"
#include "gui/controls/guiPaneControl.h"
#include "gui/controls/guiRolloutCtrl.h"
#include "gui/controls/guiScrollCtrl.h"
#include "platform/platformTime.h"

#include <string>
#include <vector>

namespace
{
   // Nothing moves here unless a test moves it: tick drives the animations and advanceTime the
   // platform clock. The script callbacks write to $log, so the heights and the reports can be
   // compared as one string.
   class RolloutAndPane : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // Rollout skin: a header of three pieces 18 high, then a nine-piece frame of 4 x 4 pieces.
         std::vector<Point2I> rollout(3, Point2I(4, 18));
         // The pieces are listed in the order the skin is cut, so the header's three must come
         // before the frame's nine.
         rollout.insert(rollout.end(), 9, Point2I(4, 4));
         keepRowsBitmap("rolloutSkin", skinRows(rollout));
         // Pane skin: arrows 12 x 14 and 16 x 10, then the bar's ends and middle, 6 high.
         keepRowsBitmap("paneSkin", skinRows({{12, 14}, {16, 10}, {3, 6}, {5, 6}, {4, 6}}));
         // RolloutSkin and PaneSkin are created from Clickable and copy its modal flag and font,
         // so they differ from it by bitmap and colours. Controls with Clickable itself have no
         // skin, and their headers are 20 high.
         run("new GuiControlProfile(Clickable) { modal = true; fontType = \"Arial\"; fontSize = 12; };"
             "new GuiControlProfile(RolloutSkin : Clickable) { bitmap = \"rolloutSkin\"; fontColor = \"9 8 7\"; };"
             "new GuiControlProfile(PaneSkin : Clickable) { bitmap = \"paneSkin\"; fontColor = \"1 2 3\";"
             " fontColorHL = \"4 5 6\"; };"
             "new GuiControl(Content) { profile = Clickable; extent = \"1024 768\"; }; Canvas.setContent(Content);"
             "$log = \"\";");
      }

      // One fixed tick for every tickable.
      static void tick() { ITickable::advanceTimeAll(ITickable::TickMs); }

      // Heights after each tick until the animation stops, with the callbacks in between.
      static std::string animate(GuiRolloutCtrl* rollout)
      {
         std::string heights;
         // The limit of 10 ticks keeps an animation that never ends from hanging the test. The
         // rollout is read again after each tick, so this must not be used where a callback
         // deletes it.
         for (int i = 0; i < 10 && rollout->isAnimating(); i++)
         {
            tick();
            heights += std::to_string(rollout->getExtent().y) + " ";
         }
         // The log goes after the last height, and each height is followed by a space. Without
         // callbacks the result therefore ends in a space, as in "20 20 ".
         return heights + variable("$log");
      }

      void click(S32 x, S32 y)
      {
         moveTo(x, y);
         mouseButton(KEY_BUTTON0, SI_MAKE);
         mouseButton(KEY_BUTTON0, SI_BREAK);
         // The clock moves on by a second so that the next click, often at the same point, comes
         // well apart in time from this one.
         Platform::advanceTime(1000);
      }

      // The destination rectangles of the bitmaps drawn, as "x y w h".
      static std::vector<std::string> bitmapPlaces()
      {
         std::vector<std::string> places;
         for (const DrawnShape& shape : DrawingReader::shapesOf(DrawnShape::Bitmap))
         {
            // The start values are far outside any coordinate, so the first vertex replaces all
            // four. Taking the smallest and largest values makes the result independent of the
            // order of the corners.
            float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
            for (const DrawnVertex& v : shape.vertices)
            {
               left = std::min(left, v.x);
               top = std::min(top, v.y);
               right = std::max(right, v.x);
               bottom = std::max(bottom, v.y);
            }
            places.push_back(std::to_string(int(left)) + " " + std::to_string(int(top)) + " " +
                             std::to_string(int(right - left)) + " " + std::to_string(int(bottom - top)));
         }
         return places;
      }
   };

   TEST_F(RolloutAndPane, ARolloutMovesHalfTheStartingDistancePerTickAndReportsOnTheTickThatLandsIt)
   {
      // The open height is the 20 of the header plus the DefaultHeight, 20 + 81 = 101. The
      // callbacks log the height they see, which shows that the final size is in place before they
      // run.
      run("new GuiRolloutCtrl(Roll) { DefaultHeight = 81; };"
          "function Roll::onCollapsed(%this) { $log = $log @ \"collapsed \" @ %this.getExtent().y; }"
          "function Roll::onExpanded(%this) { $log = $log @ \"expanded \" @ %this.getExtent().y; }"
          "Roll.resize(0, 0, 200, 100); Roll.collapse();");
      GuiRolloutCtrl* rollout = control<GuiRolloutCtrl>("Roll");
      // From 100 to 20 is 80, so each tick moves 40: 60, then 20. One more tick finds the rollout
      // at its goal and calls back.
      EXPECT_EQ(animate(rollout), "60 20 20 collapsed 20");
      EXPECT_EQ(run("return Roll.isExpanded() SPC Roll.Collapsed;"), "0 1");

      run("$log = \"\"; Roll.expand();");
      // From 20 to 101 is 81, and half of it in whole pixels is 40: 60, then 100. The third step
      // would overshoot, so it stops at 101 and calls back in the same tick.
      EXPECT_EQ(animate(rollout), "60 100 101 expanded 101");
      EXPECT_EQ(run("return Roll.isExpanded() SPC Roll.Collapsed;"), "1 0");
   }

   TEST_F(RolloutAndPane, ARolloutGrowingInsideAScrolledColumnIsScrolledIntoView)
   {
      // The view is 200 high and the rollout sits at 700 in a column of 1000, so it starts out of
      // sight. It is collapsed by the field first, so that expand has something to animate.
      run("new GuiScrollCtrl(Scroll) { extent = \"200 200\"; hScrollBar = alwaysOff; vScrollBar = alwaysOff; };"
          "new GuiControl(Column) { extent = \"200 1000\"; }; Scroll.add(Column); Content.add(Scroll);"
          "new GuiRolloutCtrl(Roll) { DefaultHeight = 81; }; Column.add(Roll);"
          "Roll.resize(0, 700, 200, 20); Roll.Collapsed = 1; Roll.expand();");
      animate(control<GuiRolloutCtrl>("Roll"));
      const std::string scrolled = run("return Roll.extent SPC Scroll.getScrollPositionY();");
      // The expected position comes from the scroll control itself: it goes back to the top and is
      // asked to show the rollout's final rectangle, 200 by 101 at 0,700. The last check rules out
      // that both positions agree merely because neither scrolled.
      run("Scroll.scrollToTop();");
      control<GuiScrollCtrl>("Scroll")->scrollRectIntoView(0, 700, 200, 101);
      EXPECT_EQ(scrolled, "200 101 " + run("return Scroll.getScrollPositionY();"));
      EXPECT_NE(run("return Scroll.getScrollPositionY();"), "0");
   }

   TEST_F(RolloutAndPane, ARequestDuringAnAnimationIsIgnored)
   {
      run("new GuiRolloutCtrl(Roll); Roll.resize(0, 0, 200, 100); Roll.collapse();");
      GuiRolloutCtrl* rollout = control<GuiRolloutCtrl>("Roll");
      // This tick takes the height from 100 to 60, so the request to expand arrives halfway.
      tick();
      run("Roll.expand();");
      EXPECT_EQ(animate(rollout), "20 20 ") << "the collapse went on";
   }

   TEST_F(RolloutAndPane, WritingCollapsedSnapsAtOnceWithoutCallbacks)
   {
      // The heights are 20 when collapsed and 20 + 50 = 70 when open, and both are in place
      // without a tick in between.
      run("new GuiRolloutCtrl(Roll) { DefaultHeight = 50; };"
          "function Roll::onCollapsed(%this) { $log = \"called\"; } function Roll::onExpanded(%this) { $log = \"called\"; }"
          "Roll.Collapsed = 1;");
      EXPECT_EQ(run("return Roll.extent SPC Roll.isExpanded();"), "200 20 0");
      run("Roll.Collapsed = 0;");
      EXPECT_EQ(run("return Roll.extent SPC Roll.isExpanded();"), "200 70 1");
      // A tick is run before the log is read, to catch a callback that was merely put off.
      tick();
      EXPECT_EQ(variable("$log"), "");
   }

   TEST_F(RolloutAndPane, ARolloutFitsItsFirstChildWithTheMarginsOrItsHeaderWithoutChildren)
   {
      run("new GuiRolloutCtrl(Roll) { profile = RolloutSkin; }; Content.add(Roll);");
      EXPECT_EQ(run("return Roll.extent SPC Roll.isExpanded();"), "200 18 0") << "the skin's header height";
      // The rollout opens by itself when its first child arrives. The child's width becomes 200 -
      // 2 - 2 = 196, its height 50 - 4 = 46, and its top 18 + 2 = 20.
      run("Roll.add(new GuiControl(Inside) { extent = \"50 50\"; });");
      // The child is laid out inside the margins below the header, and loses the margins.
      EXPECT_EQ(run("return Roll.extent SPC Roll.isExpanded() SPC Inside.position SPC Inside.extent;"),
                "200 62 1 2 20 196 46");
      // Removing the child does not have to shrink the rollout, so the test asks for a new fit.
      // Without children it goes back to the header's 18.
      run("Roll.remove(Inside); Inside.delete(); Roll.sizeToContents();");
      EXPECT_EQ(run("return Roll.extent SPC Roll.isExpanded();"), "200 18 0");
   }

   TEST_F(RolloutAndPane, ARolloutCollapsedTwiceStillOpensOnAHeaderClick)
   {
      // The second request finds the rollout collapsed already. It must neither start an animation
      // nor spoil the state, or the click below would not open it.
      run("new GuiRolloutCtrl(Roll) { profile = Clickable; position = \"100 100\"; DefaultHeight = 30; };"
          "Content.add(Roll); Roll.Collapsed = 1; Roll.collapse();");
      GuiRolloutCtrl* rollout = control<GuiRolloutCtrl>("Roll");
      EXPECT_FALSE(rollout->isExpanded());
      EXPECT_FALSE(rollout->isAnimating());
      click(110, 105);
      EXPECT_TRUE(rollout->isAnimating());
      // The way from 20 to 20 + 30 = 50 is covered in steps of 15: 35, then 50, then the tick that
      // ends the animation.
      EXPECT_EQ(animate(rollout), "35 50 50 ");
      EXPECT_TRUE(rollout->isExpanded());

      // The open rollout covers 100 to 150 down and its header ends at 120, so y = 140 is on the
      // control but not on the header.
      click(110, 140);
      EXPECT_FALSE(rollout->isAnimating()) << "below the header";
      run("Roll.ClickCollapse = false;");
      click(110, 105);
      EXPECT_FALSE(rollout->isAnimating());
      // A press that is ignored must not leave the mouse locked to the rollout, or other controls
      // would stop getting mouse events.
      EXPECT_EQ(mCanvas->getMouseLockedControl(), nullptr);
   }

   TEST_F(RolloutAndPane, ACallbackMayDeleteTheRolloutOrItsParent)
   {
      // The first pass deletes the rollout itself and the second its parent, which takes the
      // rollout with it. In both cases the object is gone while its own tick is still running.
      for (const char* victim : {"%this", "Holder"})
      {
         run(std::string("new GuiControl(Holder) { new GuiRolloutCtrl(Roll); };"
                         "function Roll::onCollapsed(%this) { ") +
             victim + ".delete(); } Roll.resize(0, 0, 200, 30); Roll.collapse();");
         // From 30 to 20 takes steps of 5, so the callback comes by the third tick, and a fourth
         // runs with the rollout gone. The loop uses no pointer to the rollout, which animate
         // would.
         for (int i = 0; i < 4; i++)
         {
            tick();
         }
         EXPECT_EQ(run("return isObject(Roll);"), "0") << victim;
         // After the first pass Holder is still there and has to go before the next pass creates
         // another with the same name.
         run("if (isObject(Holder)) Holder.delete();");
      }
   }

   TEST_F(RolloutAndPane, ARolloutDrawsItsFrameAndCaptionAndHidesItsChildWhileCollapsed)
   {
      run("new GuiRolloutCtrl(Roll) { profile = RolloutSkin; Caption = \"Tools\";"
          " new GuiControl(Inside) { extent = \"50 50\"; }; }; Content.add(Roll);");
      GuiRolloutCtrl* rollout = control<GuiRolloutCtrl>("Roll");
      // The recorded calls are emptied before each drawing, so the shapes read afterwards come
      // from that drawing alone.
      RecordingGL::current()->calls.clear();
      rollout->onRender(Point2I(0, 0), RectI(0, 0, 1024, 768));
      std::vector<std::string> places = bitmapPlaces();
      EXPECT_EQ(places.size(), 9u) << "the nine-piece frame";
      EXPECT_EQ(DrawingReader::shapesOf(DrawnShape::TextRun).size(), 1u);
      EXPECT_TRUE(control("Inside")->isVisible());

      run("Roll.Collapsed = 1;");
      RecordingGL::current()->calls.clear();
      rollout->onRender(Point2I(0, 0), RectI(0, 0, 1024, 768));
      places = bitmapPlaces();
      // The two ends keep their width of 4, and the middle is stretched over the remaining 200 - 4
      // - 4 = 192. It is drawn last, and the frame pieces are not drawn at all.
      EXPECT_EQ(places, (std::vector<std::string>{"0 0 4 18", "196 0 4 18", "4 0 192 18"}));
      const std::vector<DrawnShape> caption = DrawingReader::shapesOf(DrawnShape::TextRun);
      ASSERT_EQ(caption.size(), 1u);
      EXPECT_EQ((std::vector<unsigned>{caption[0].color[0], caption[0].color[1], caption[0].color[2]}),
                (std::vector<unsigned>{9, 8, 7}));
      EXPECT_FALSE(control("Inside")->isVisible());

      // This profile has a font but no bitmap, and without the skin even the caption is left out.
      run("Roll.profile = Clickable;");
      RecordingGL::current()->calls.clear();
      rollout->onRender(Point2I(0, 0), RectI(0, 0, 1024, 768));
      EXPECT_TRUE(DrawingReader::shapes().empty()) << "no skin, nothing drawn";
   }

   TEST_F(RolloutAndPane, APaneCollapsesToItsHeaderAndComesBackToItsSizeWithTheLatestWidth)
   {
      run("new GuiPaneControl(Pane) { extent = \"200 150\"; new GuiControl(Inside); }; Content.add(Pane);");
      GuiPaneControl* pane = control<GuiPaneControl>("Pane");
      EXPECT_EQ(run("return Inside.position SPC Inside.extent;"), "0 0 64 64") << "not laid out before a resize";
      run("Pane.setCollapsed(true);");
      EXPECT_TRUE(pane->isCollapsed());
      EXPECT_EQ(run("return Pane.extent SPC Inside.isVisible();"), "200 20 0");
      // The second request to collapse must change nothing: if it stored the current height as the
      // one to come back to, the pane would reopen 20 high. Only the width set meanwhile is taken
      // over, giving 300 by 150, with 150 - 20 = 130 left for the child.
      run("Pane.resize(0, 0, 300, 20); Pane.setCollapsed(true); Pane.setCollapsed(false);");
      EXPECT_EQ(run("return Pane.extent SPC Inside.isVisible() SPC Inside.position SPC Inside.extent;"),
                "300 150 1 0 20 300 130");

      run("Pane.collapsable = false; Pane.setCollapsed(true);");
      EXPECT_FALSE(pane->isCollapsed());
      // A pane without a child refuses to collapse, which is why the other panes here are given
      // one.
      run("new GuiPaneControl(Empty); Empty.setCollapsed(true);");
      EXPECT_FALSE(control<GuiPaneControl>("Empty")->isCollapsed()) << "nothing to collapse";
   }

   TEST_F(RolloutAndPane, APaneTogglesOnAClickInItsHeaderUnlessItCannotCollapse)
   {
      run("new GuiPaneControl(Pane) { profile = Clickable; position = \"100 100\"; extent = \"200 150\";"
          " new GuiControl(Inside); }; Content.add(Pane);");
      GuiPaneControl* pane = control<GuiPaneControl>("Pane");
      // The press and release are sent one by one here, so that the hover and pressed states can
      // be seen before the toggle.
      moveTo(110, 105);
      EXPECT_TRUE(pane->isMouseOver());
      mouseButton(KEY_BUTTON0, SI_MAKE);
      EXPECT_TRUE(pane->isDepressed());
      mouseButton(KEY_BUTTON0, SI_BREAK);
      Platform::advanceTime(1000);
      EXPECT_TRUE(pane->isCollapsed());
      // The collapsed pane still has its header at 100 to 120, so the same point opens it again.
      click(110, 105);
      EXPECT_FALSE(pane->isCollapsed());

      // The open pane reaches down to 250, so y = 200 is inside it but outside the header.
      click(110, 200);
      EXPECT_FALSE(pane->isCollapsed()) << "below the header";

      run("Pane.collapsable = false;");
      click(110, 105);
      EXPECT_FALSE(pane->isCollapsed());
      EXPECT_EQ(mCanvas->getMouseLockedControl(), nullptr);
   }

   TEST_F(RolloutAndPane, APaneMeasuresItsHeaderFromItsArrowsAndDrawsTheBarAfterTheCaption)
   {
      run("new GuiPaneControl(Pane) { profile = PaneSkin; extent = \"200 150\"; caption = \"Hi\";"
          " captionID = \"$missing\"; barBehindText = false; }; Content.add(Pane);");
      GuiPaneControl* pane = control<GuiPaneControl>("Pane");
      EXPECT_EQ(std::string(pane->getCaption()), "Hi") << "a missing variable leaves the caption";
      const S32 fontHeight = S32(control<GuiPaneControl>("Pane")->getControlProfile()->getFont()->getHeight());
      // The header takes the taller of the arrows and the font. The arrows are 14 and 10 high, so
      // it is at least 14, even while the lower arrow is the one drawn.
      EXPECT_EQ(pane->getHeaderHeight(), std::max(14, fontHeight));

      RecordingGL::current()->calls.clear();
      pane->onRender(Point2I(0, 0), RectI(0, 0, 1024, 768));
      const std::vector<DrawnShape> caption = DrawingReader::shapesOf(DrawnShape::TextRun);
      ASSERT_EQ(caption.size(), 1u);
      const S32 textWidth = S32(pane->getControlProfile()->getFont()->getTextWidth(reinterpret_cast<const UTF8*>("Hi")));
      // The bar pieces are 6 high, so taking 3 from the middle of the header centres them: a
      // header of 14 puts them at y = 4.
      const S32 barY = pane->getHeaderHeight() / 2 - 3;
      const std::vector<std::string> places = bitmapPlaces();
      ASSERT_EQ(places.size(), 4u);
      EXPECT_EQ(places[0], "0 0 16 10") << "the expanded arrow";
      // With barBehindText off, the bar starts where the 16 wide arrow and the caption end.
      const S32 x0 = 16 + textWidth;
      EXPECT_EQ(places[1], std::to_string(x0) + " " + std::to_string(barY) + " 3 6");
      // The middle fills the gap between the ends. With a caption 10 wide, x0 is 26, so the middle
      // starts at 29 and is 200 - 4 - 26 - 3 = 167 wide, ending at 196, where the right end
      // begins.
      EXPECT_EQ(places[2], std::to_string(x0 + 3) + " " + std::to_string(barY) + " " + std::to_string(200 - 4 - x0 - 3) + " 6");
      EXPECT_EQ(places[3], "196 " + std::to_string(barY) + " 4 6");
   }
}
