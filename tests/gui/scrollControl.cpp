// The scroll control under the canvas: bar modes and the layout of the content window, scrolling
// by script, arrows, pages, thumb drags, held buttons, the wheel (nested too) and keys, and the
// bars drawn from a 37-piece skin or, with a shorter skin, as plain profile rectangles.
#include "support/guiTestFixture.h"

#include "gui/controls/guiScrollCtrl.h"
#include "platform/platformTime.h"

#include <string>
#include <vector>

namespace
{
   // Skin pieces are 16 x 16 texels, piece i at x = 17 i.
   constexpr U32 PieceStride = 17;

   // Builds one control named Scroll around one control named Child and reads back its position or
   // its drawing. Input goes through the canvas with press, drag and release, which exercises hit
   // testing and mouse locking, or straight to a handler such as onKeyDown or preRender. The names
   // are reused, so a test that needs a second control deletes the first one before calling
   // scroll() again.
   class ScrollControl : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // Colours told apart by their red channel.
         run("new GuiControlProfile(ScrollProfile) { modal = true; borderThickness = 0; fillColor = \"1 0 0\";"
             " fillColorHL = \"2 0 0\"; fillColorNA = \"3 0 0\"; borderColor = \"4 0 0\"; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);");
      }

      // A scroll control at (100, 100), 200 x 200 unless the fields say otherwise, whose content
      // is one control of the given extent.
      GuiScrollCtrl* scroll(const std::string& fields, const char* childExtent, const char* profile = "ScrollProfile")
      {
         // The child is nested in the declaration and Content.add comes last, so the control
         // already has its child when it joins the canvas and wakes.
         run(std::string("new GuiScrollCtrl(Scroll) { profile = ") + profile + "; position = \"100 100\"; " + fields +
             " new GuiTickCtrl(Child) { profile = ScrollProfile; extent = \"" + childExtent +
             "\"; }; }; Content.add(Scroll);");
         return control<GuiScrollCtrl>("Scroll");
      }

      // Both axes in one string, so each check also catches unwanted movement on the other axis.
      std::string position() { return run("return Scroll.getScrollPositionX() SPC Scroll.getScrollPositionY();"); }

      static GuiEventInfo key(U8 keyCode)
      {
         GuiEventInfo event;
         event.keyCode = keyCode;
         return event;
      }

      // Canvas points of a point in the scroll control at (100, 100).
      void press(S32 x, S32 y)
      {
         // The cursor must be moved first, since the canvas sends the button event to what lies
         // under it. The offset of 100 holds only for a control left at the position scroll()
         // gives it.
         moveTo(100 + x, 100 + y);
         mouseButton(KEY_BUTTON0, SI_MAKE);
      }

      // Only a mouse move; it acts as a drag because it comes between press and release.
      void drag(S32 x, S32 y) { moveTo(100 + x, 100 + y); }

      void release() { mouseButton(KEY_BUTTON0, SI_BREAK); }

      // 37 pieces (or count) of 16 x 16 texels in one band, for a new profile named profileName.
      void skin(const char* profileName, U32 count)
      {
         // Everything starts as the separator '#', then the 16 x 16 pieces are cleared to '.'.
         // Rows 0 and 17 and the last column of each 17 stay '#', so piece 2 covers columns 34 to
         // 49 and column 50 closes it.
         std::vector<std::string> rows(18, std::string(count * PieceStride, '#'));
         for (U32 row = 1; row <= 16; ++row)
         {
            for (U32 i = 0; i < count; ++i)
            {
               rows[row].replace(i * PieceStride, 16, std::string(16, '.'));
            }
         }
         const std::string texture = std::string(profileName) + "Texture";
         keepBitmap(texture.c_str(), rows);
         run(std::string("new GuiControlProfile(") + profileName +
             ") { modal = true; borderThickness = 0; fillColor = \"1 0 0\"; fillColorHL = \"2 0 0\";"
             " fillColorNA = \"3 0 0\"; borderColor = \"4 0 0\"; };");
         // The name is interned because the local string is gone when this returns. Tests call
         // skin() before scroll(), so the control is created with a profile that already names its
         // bitmap.
         control<GuiControlProfile>(profileName)->mBitmapName = StringTable::insert(texture.c_str());
      }

      // Draws the scroll control and keeps what this drawing added.
      std::vector<DrawnShape> render(GuiScrollCtrl* drawn)
      {
         // The shape record is never reset here, so the drawing is the part added after this
         // count.
         const std::size_t before = DrawingReader::shapes().size();
         drawn->onRender(drawn->getPosition(), drawn->getBounds());
         const std::vector<DrawnShape> all = DrawingReader::shapes();
         return std::vector<DrawnShape>(all.begin() + std::ptrdiff_t(before), all.end());
      }

      // The skin pieces drawn, in order.
      std::vector<U32> pieces(const std::vector<DrawnShape>& drawn, const char* profileName)
      {
         const F32 width = F32(control<GuiControlProfile>(profileName)->getTexture()->texWidth);
         std::vector<U32> result;
         for (const DrawnShape& shape : drawn)
         {
            if (shape.kind == DrawnShape::Bitmap)
            {
               // Turns the left texture coordinate back into a texel and divides by the stride:
               // piece 5 starts at texel 85, and 85 / 17 = 5. Without the added half, a product of
               // 84.999 would be cut to 84 and read as piece 4.
               result.push_back(U32(shape.vertices[0].u * width + 0.5f) / PieceStride);
            }
         }
         return result;
      }
   };

   // The vertical bar takes 16 of the 200 pixels of width, and with no horizontal bar the full
   // height remains. The end of the child meets the bottom of the window at 1000 - 200 = 800,
   // which puts the child itself at -800.
   TEST_F(ScrollControl, ScrollingToTheBottomOfATallChildStopsWhereItsEndFillsTheWindow)
   {
      GuiScrollCtrl* scrolled = scroll("hScrollBar = alwaysOff;", "100 1000");
      EXPECT_EQ(scrolled->getContentExtent(), Point2I(184, 200));
      run("Scroll.scrollToBottom();");
      EXPECT_EQ(position(), "0 800");
      EXPECT_EQ(control("Child")->getPosition(), Point2I(0, -800));
      run("Scroll.setScrollPosition(50, 300);");
      EXPECT_EQ(position(), "0 300") << "the child is narrower than the window";
      run("Scroll.scrollToTop();");
      EXPECT_EQ(position(), "0 0");
      // Text that is no number counts as 0, and the negative value is held at 0.
      run("Scroll.setScrollPosition(\"x\", -5);");
      EXPECT_EQ(position(), "0 0");
   }

   TEST_F(ScrollControl, AChildSmallerThanTheWindowIsPulledToItsTopLeftAndNeverScrolls)
   {
      run("new GuiControlProfile(Bordered : ScrollProfile) { borderThickness = 3; };");
      GuiScrollCtrl* scrolled = scroll("childMargin = \"2 4\";", "50 50", "Bordered");
      run("Child.position = \"40 60\"; Scroll.setExtent(200, 201);");
      // Border plus margin on each axis: 3 + 2 = 5 and 3 + 4 = 7. The resize lays the content out
      // again, which overrides the position set by script.
      EXPECT_EQ(control("Child")->getPosition(), Point2I(5, 7));
      // Enabled is not the same as shown: the default modes show both bars even here, but there is
      // nothing to scroll to.
      EXPECT_FALSE(scrolled->isVBarEnabled());
      EXPECT_FALSE(scrolled->isHBarEnabled());
      for (const char* request : {"Scroll.scrollToBottom();", "Scroll.setScrollPosition(10, 10);"})
      {
         run(request);
         EXPECT_EQ(position(), "0 0") << request;
      }
      scrolled->onKeyDown(key(KEY_PAGE_DOWN));
      scrolled->onKeyDown(key(KEY_RIGHT));
      EXPECT_EQ(position(), "0 0");
   }

   TEST_F(ScrollControl, BarModesDecideWhichBarsShowAndHowMuchWindowIsLeft)
   {
      struct Case
      {
         const char* fields;
         const char* child;
         bool vertical;
         bool horizontal;
         Point2I window;
      };
      // Each bar takes 16 pixels from the window. In the row with a 190 x 300 child and both modes
      // dynamic, 190 fits in 200, but the height overflows; the vertical bar then leaves 184,
      // which is less than 190, so the horizontal bar appears too. With 250 x 150 the horizontal
      // bar leaves a height of 184, and 150 still fits.
      const Case cases[] = {
         {"", "50 50", true, true, Point2I(184, 184)},
         {"hScrollBar = alwaysOff; vScrollBar = alwaysOff;", "500 500", false, false, Point2I(200, 200)},
         {"hScrollBar = dynamic; vScrollBar = dynamic;", "190 150", false, false, Point2I(200, 200)},
         {"hScrollBar = dynamic; vScrollBar = dynamic;", "250 150", false, true, Point2I(200, 184)},
         // Only the vertical overflow makes the horizontal one.
         {"hScrollBar = dynamic; vScrollBar = dynamic;", "190 300", true, true, Point2I(184, 184)},
         {"hScrollBar = alwaysOff; vScrollBar = dynamic;", "190 300", true, false, Point2I(184, 200)},
      };
      for (const Case& c : cases)
      {
         GuiScrollCtrl* scrolled = scroll(c.fields, c.child);
         EXPECT_EQ(scrolled->hasVScrollBar(), c.vertical) << c.fields << c.child;
         EXPECT_EQ(scrolled->hasHScrollBar(), c.horizontal) << c.fields << c.child;
         EXPECT_EQ(scrolled->getContentExtent(), c.window) << c.fields << c.child;
         // The next case creates a control of the same name, and lookups are by name.
         scrolled->deleteObject();
      }
   }

   TEST_F(ScrollControl, ArrowsStepALineAndPagesTheWindowLessALine)
   {
      GuiScrollCtrl* scrolled = scroll("hScrollBar = alwaysOff;", "100 1000");
      EXPECT_TRUE(scrolled->onKeyDown(key(KEY_PAGE_DOWN)));
      // A line is 30 pixels and a page is the window less one line: 200 - 30 = 170.
      EXPECT_EQ(position(), "0 170");
      EXPECT_TRUE(scrolled->onKeyDown(key(KEY_DOWN)));
      EXPECT_EQ(position(), "0 200");
      EXPECT_TRUE(scrolled->onKeyDown(key(KEY_UP)));
      EXPECT_TRUE(scrolled->onKeyDown(key(KEY_PAGE_UP)));
      EXPECT_EQ(position(), "0 0");
      // An unused key must be reported as not handled so that others can have it.
      EXPECT_FALSE(scrolled->onKeyDown(key(KEY_A)));
      scrolled->deleteObject();

      scroll("hScrollBar = alwaysOff; extent = \"200 20\";", "100 1000");
      run("Scroll.setScrollPosition(0, 5);");
      // The window less a line would be 20 - 30 = -10, a step backwards; the page is held at 1
      // instead, so 5 becomes 6.
      control<GuiScrollCtrl>("Scroll")->onKeyDown(key(KEY_PAGE_DOWN));
      EXPECT_EQ(position(), "0 6") << "a line does not fit: a page is one pixel";
   }

   TEST_F(ScrollControl, WithoutWillFirstRespondKeysGoToTheParent)
   {
      // The child overflows on both axes, so the refused keys are due to the flag and not to a
      // lack of room.
      GuiScrollCtrl* scrolled = scroll("willFirstRespond = false;", "1000 1000");
      EXPECT_FALSE(scrolled->onKeyDown(key(KEY_DOWN)));
      EXPECT_FALSE(scrolled->onKeyDown(key(KEY_RIGHT)));
      EXPECT_EQ(position(), "0 0");
   }

   TEST_F(ScrollControl, ScrollRectIntoViewMovesTheLeastAndTheTopLeftWins)
   {
      GuiScrollCtrl* scrolled = scroll("hScrollBar = alwaysOff;", "100 1000");
      scrolled->scrollRectIntoView(0, 500, 10, 40);
      // The rect ends at 540, so the window moves just far enough to show that end: 540 - 200 =
      // 340.
      EXPECT_EQ(position(), "0 340");
      scrolled->scrollRectIntoView(0, 400, 10, 40);
      EXPECT_EQ(position(), "0 340") << "already visible";
      scrolled->scrollRectIntoView(0, 100, 10, 10);
      EXPECT_EQ(position(), "0 100");
      scrolled->scrollRectIntoView(0, 300, 10, 500);
      // A rect 500 high cannot fit in 200. Lining up its end would give 800 - 200 = 600 and hide
      // its top, so the top is lined up at 300.
      EXPECT_EQ(position(), "0 300");
   }

   TEST_F(ScrollControl, ThumbsFollowTheScrollPositionAndConstantThumbsKeepTheirLength)
   {
      GuiScrollCtrl* scrolled = scroll("hScrollBar = alwaysOff;", "100 1000");
      // The arrows take 16 pixels at each end, leaving 200 - 32 = 168 for the track. The thumb
      // covers the visible share of it: 168 x 200 / 1000 = 33.6, cut to 33.
      EXPECT_EQ(scrolled->getVTrackRect(), RectI(184, 16, 16, 168));
      EXPECT_EQ(scrolled->getVThumbSize(), 33);
      EXPECT_EQ(scrolled->getVThumbPos(), 16);
      run("Scroll.scrollToBottom();");
      EXPECT_EQ(scrolled->getVThumbPos(), 16 + 168 - 33);
      scrolled->deleteObject();

      scrolled = scroll("hScrollBar = alwaysOff; constantThumbHeight = true;", "100 1000");
      EXPECT_EQ(scrolled->getVThumbSize(), 16);
   }

   TEST_F(ScrollControl, DraggingTheThumbScrollsAndFarFromTheTrackSnapsBack)
   {
      GuiScrollCtrl* scrolled = scroll("hScrollBar = alwaysOff;", "100 1000");
      // The thumb spans 16 to 49, so it is grabbed 4 pixels below its top. That distance is kept
      // while dragging, which is why a cursor at 65 puts the thumb's top at 61.
      press(190, 20);
      EXPECT_EQ(scrolled->hitTestRegion(Point2I(190, 20)), GuiScrollCtrl::VertThumb);
      drag(190, 65);
      EXPECT_EQ(position(), "0 266") << "800 x (61 - 16) / (168 - 33)";
      drag(340, 65);
      EXPECT_EQ(position(), "0 0") << "beyond the tolerance the content goes back";
      // The drag is still alive after the snap back: the cursor is now 129 pixels right of the
      // bar's edge instead of 140, and the position follows it again.
      drag(329, 65);
      EXPECT_EQ(position(), "0 266");
      release();
      // The press locks the mouse to the control, and the release must give it back.
      EXPECT_FALSE(scrolled->isMouseLocked());
      scrolled->deleteObject();

      // The horizontal bar lies one pixel above the bottom edge.
      scrolled = scroll("vScrollBar = alwaysOff;", "1000 100");
      EXPECT_EQ(scrolled->getHTrackRect(), RectI(16, 183, 168, 16));
      press(20, 190);
      drag(65, 190);
      EXPECT_EQ(position(), "266 0");
      release();
   }

   // The drag formula divides by the track length less the thumb length, which is 0 here, so this
   // case has to be handled before the division.
   TEST_F(ScrollControl, DraggingAThumbThatFillsItsTrackDoesNothing)
   {
      // The track is 48 - 2 x 16 = 16 long, as long as the smallest thumb.
      GuiScrollCtrl* scrolled = scroll("hScrollBar = alwaysOff; extent = \"200 48\";", "100 1000");
      ASSERT_EQ(scrolled->getVTrackRect().extent.y, scrolled->getVThumbSize());
      press(190, 20);
      drag(190, 40);
      drag(190, 10);
      EXPECT_EQ(position(), "0 0");
      release();
   }

   TEST_F(ScrollControl, AHeldArrowRepeatsAfterHalfASecondOnlyWhileTheCursorStaysOnIt)
   {
      GuiScrollCtrl* scrolled = scroll("hScrollBar = alwaysOff;", "100 1000");
      // The down arrow covers y from 184 to 200. The first step comes with the press itself; later
      // ones are made in preRender from the time passed.
      press(190, 190);
      EXPECT_EQ(position(), "0 30");
      Platform::advanceTime(520);
      scrolled->preRender();
      EXPECT_EQ(position(), "0 30");
      // The delay must be exceeded, not just reached: nothing happens at 520 ms, and the step
      // comes at 521. After that, 21 ms is enough for the next one.
      Platform::advanceTime(1);
      scrolled->preRender();
      EXPECT_EQ(position(), "0 60");
      Platform::advanceTime(21);
      scrolled->preRender();
      EXPECT_EQ(position(), "0 90");
      drag(190, 100);
      Platform::advanceTime(100);
      scrolled->preRender();
      EXPECT_EQ(position(), "0 90") << "off the arrow";
      // Coming back to the arrow resumes the steps at the next preRender, with no new half-second
      // delay.
      drag(190, 190);
      scrolled->preRender();
      EXPECT_EQ(position(), "0 120");
      release();
      Platform::advanceTime(100);
      scrolled->preRender();
      EXPECT_EQ(position(), "0 120");

      // At position 120 the thumb ends well above 100, so this hits the track and pages down: 120
      // + 170 = 290.
      press(190, 100);
      EXPECT_EQ(position(), "0 290") << "a page below the thumb";
      Platform::advanceTime(700);
      scrolled->preRender();
      EXPECT_EQ(position(), "0 290");
      // A held page waits longer than a held arrow, until 701 ms. At position 290 the thumb ends
      // at about 97, so the cursor at 100 is still below it and a second page follows.
      Platform::advanceTime(1);
      scrolled->preRender();
      EXPECT_EQ(position(), "0 460");
      release();
   }

   // The child is 1000 x 1000 and so reaches under both bars; only the clip to the 184 x 184
   // window makes the points at 190 belong to the scroll control.
   TEST_F(ScrollControl, TheBarsAndBorderBelongToTheScrollControlAndTheWindowToItsContent)
   {
      GuiScrollCtrl* scrolled = scroll("", "1000 1000");
      EXPECT_EQ(scrolled->findHitControlAt(Point2I(50, 50), Point2I(150, 150), -1), control("Child"));
      EXPECT_EQ(scrolled->findHitControlAt(Point2I(190, 50), Point2I(290, 150), -1), scrolled);
      EXPECT_EQ(scrolled->findHitControlAt(Point2I(50, 190), Point2I(150, 290), -1), scrolled);
   }

   TEST_F(ScrollControl, AWheelAtTheEndOfAnInnerScrollMovesTheOuterOne)
   {
      run("new GuiScrollCtrl(Outer) { profile = ScrollProfile; hScrollBar = alwaysOff;"
          "   new GuiControl(Page) { extent = \"184 1000\";"
          "     new GuiScrollCtrl(Inner) { profile = ScrollProfile; hScrollBar = alwaysOff; extent = \"150 150\";"
          "       new GuiTickCtrl(InnerChild) { extent = \"100 500\"; }; }; }; };"
          "Content.add(Outer); Outer.setScrollPosition(0, 100);");
      GuiScrollCtrl* inner = control<GuiScrollCtrl>("Inner");
      GuiEventInfo wheel;
      EXPECT_TRUE(inner->onMouseWheelUp(wheel));
      // The inner control is at its top and cannot go up, so the outer one takes the line: 100 -
      // 30 = 70. The next wheel down finds room inside and leaves the outer one alone.
      EXPECT_EQ(run("return Outer.getScrollPositionY() SPC Inner.getScrollPositionY();"), "70 0");
      EXPECT_TRUE(inner->onMouseWheelDown(wheel));
      EXPECT_EQ(run("return Outer.getScrollPositionY() SPC Inner.getScrollPositionY();"), "70 30");
      wheel.modifier = 8;
      EXPECT_TRUE(inner->onMouseWheelDown(wheel));
      // The inner window is 150 high, so its page is 150 - 30 = 120, and 30 becomes 150.
      EXPECT_EQ(run("return Outer.getScrollPositionY() SPC Inner.getScrollPositionY();"), "70 150")
         << "with Ctrl a page";
      run("Inner.setVisible(false);");
      EXPECT_FALSE(inner->onMouseWheelDown(wheel));
   }

   // The script deletes the control from inside its own onWake or onSleep, so neither method may
   // touch the object after its callback returns.
   TEST_F(ScrollControl, AScrollControlDeletedByItsOwnWakeOrSleepCallbackIsLeftAlone)
   {
      run("function Scroll::onWake(%this) { %this.delete(); }");
      scroll("", "50 50");
      EXPECT_EQ(control("Scroll"), nullptr);
      // The empty onWake replaces the deleting one, so that this control lives long enough to be
      // put to sleep by the remove.
      run("function Scroll::onWake(%this) {} function Scroll::onSleep(%this) { %this.delete(); }");
      scroll("", "50 50");
      run("Content.remove(Scroll);");
      EXPECT_EQ(control("Scroll"), nullptr);
   }

   // Adds nothing to the fixture; it groups the tests that install a skin.
   class ScrollSkin : public ScrollControl
   {
   };

   TEST_F(ScrollSkin, ASmallChildGreysBothBarsWithTheDisabledPieces)
   {
      skin("Skin37", 37);
      GuiScrollCtrl* scrolled = scroll("", "50 50", "Skin37");
      EXPECT_EQ(scrolled->getScrollBarThickness(), 16);
      // The first three are the vertical bar's disabled up arrow, track and down arrow. The next
      // three are the same parts of the horizontal bar, 18 pieces further on (2 + 18 = 20). Piece
      // 36 fills the corner, drawn only when both bars show.
      EXPECT_EQ(pieces(render(scrolled), "Skin37"), (std::vector<U32>{2, 17, 5, 20, 35, 23, 36}));
   }

   TEST_F(ScrollSkin, AnEnabledBarDrawsItsThumbAndPressedPiecesWhileHeld)
   {
      skin("Skin37", 37);
      GuiScrollCtrl* scrolled = scroll("hScrollBar = alwaysOff;", "100 1000", "Skin37");
      EXPECT_EQ(scrolled->getVThumbSize(), 33) << "never below the two caps";
      // Up arrow, the thumb's top, middle and bottom, the track below, down arrow. At position 0
      // the thumb touches the arrow, so no track is drawn above it.
      EXPECT_EQ(pieces(render(scrolled), "Skin37"), (std::vector<U32>{0, 6, 9, 12, 15, 3}));
      press(190, 20);
      // Holding the thumb moves its three pieces on by one, from 6, 9, 12 to 7, 10, 13; the arrows
      // and track keep theirs.
      EXPECT_EQ(pieces(render(scrolled), "Skin37"), (std::vector<U32>{0, 7, 10, 13, 15, 3}));
      release();
      press(190, 195);
      // The press has already scrolled a line, so the thumb has left the top and a second track
      // piece appears above it. Piece 4 is the pressed down arrow.
      EXPECT_EQ(pieces(render(scrolled), "Skin37"), (std::vector<U32>{0, 15, 6, 9, 12, 15, 4}));
      release();
   }

   TEST_F(ScrollSkin, AShortSkinDrawsPlainProfileRectangles)
   {
      // One piece short of a full skin, which is enough to give up the bitmap altogether and not
      // just the last piece.
      skin("Skin36", 36);
      GuiScrollCtrl* scrolled = scroll("hScrollBar = alwaysOff;", "50 50", "Skin36");
      std::vector<DrawnShape> drawn = render(scrolled);
      EXPECT_TRUE(pieces(drawn, "Skin36").empty());
      std::vector<unsigned> fills;
      for (const DrawnShape& shape : drawn)
      {
         if (shape.kind == DrawnShape::RectFill)
         {
            // The red channel tells the profile colours apart: 1 is the normal fill, 2 the
            // highlighted one and 3 the disabled one.
            fills.push_back(shape.color[0]);
         }
      }
      EXPECT_EQ(fills, (std::vector<unsigned>{3, 3, 3})) << "disabled arrows and track";
      scrolled->deleteObject();

      scrolled = scroll("hScrollBar = alwaysOff;", "100 1000", "Skin36");
      press(190, 20);
      drawn = render(scrolled);
      fills.clear();
      for (const DrawnShape& shape : drawn)
      {
         if (shape.kind == DrawnShape::RectFill)
         {
            fills.push_back(shape.color[0]);
         }
      }
      EXPECT_EQ(fills, (std::vector<unsigned>{1, 1, 2, 1})) << "arrow, the track below, pressed thumb, arrow";
      release();
   }
}
