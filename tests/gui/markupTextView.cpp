// The markup view on screen and from script: runs drawn in their colours with shadows, links
// underlined, the selection filled, div lines and clipped runs; a nine-frame image map tiled
// behind the text, growing the control for taller text; links followed only when released on
// them; drags selecting characters; and the script methods with their warnings.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"
#include "support/imageMapFiles.h"

#include "gui/controls/guiMLTextCtrl.h"
#include "gui/controls/guiScrollCtrl.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace
{
   // Each test loads markup through show(), which lays it out at once. It then either renders the
   // view and examines the recorded shapes by kind, or sends mouse input through the canvas and
   // reads the selection or a script variable that a callback has set. The view sits at (100,
   // 100), so expected canvas positions are 100 plus a sum of letter and blank widths. Shapes are
   // picked by index, so the tests also fix the order in which they are drawn.
   class MarkupTextView : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // The fake font: 20 high, baseline 16, letters 9 and blanks 5 wide.
         run("new GuiControlProfile(ViewProfile) { modal = true; fontType = \"Arial\"; fontSize = 14;"
             " fontColor = \"10 20 30\"; fontColorHL = \"40 50 60\"; fontColorLink = \"0 0 200\";"
             " fontColorLinkHL = \"200 0 200\"; fillColorHL = \"1 2 3\"; cursorColor = \"7 8 9\"; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);"
             "new GuiMLTextCtrl(View) { profile = ViewProfile; position = \"100 100\"; extent = \"200 100\"; "
             "};"
             "Content.add(View);");
         mView = control<GuiMLTextCtrl>("View");
      }

      void show(const char* text)
      {
         // Reflowing here gives the mouse tests a current layout to hit without rendering first.
         mView->setTextContent(U32(std::strlen(text)), text);
         mView->reflowIfDirty();
      }

      static std::vector<unsigned> colorOf(const DrawnShape& shape)
      {
         return {shape.color[0], shape.color[1], shape.color[2], shape.color[3]};
      }

      void click(S32 x, S32 y)
      {
         moveTo(x, y);
         mouseButton(KEY_BUTTON0, SI_MAKE);
         mouseButton(KEY_BUTTON0, SI_BREAK);
      }

      // A valid image map named Frames, nine frames of 10 x 5 texels.
      o2dImageMapDatablock* nineFrames()
      {
         // A page of 90 x 5 texels cut into cells of 10 x 5 gives exactly nine frames. The check
         // for validity makes a bad map fail here and not later as missing tiles.
         o2dImageMapDatablock* map = makeImageMap("Frames", mImages.writeFilledImage("framePage", 90, 5),
                                                  "imageMode = CELL; cellWidth = 10; cellHeight = 5;");
         EXPECT_TRUE(o2dBaseDatablock::isValid(map));
         return map;
      }

      ImageMapFolder mImages;

      GuiMLTextCtrl* mView = nullptr;
   };

   TEST_F(MarkupTextView, ColouredRunsShadowsAndLinksAreDrawnInTheirColours)
   {
      show("<color:FF0000>ab<color:00FF00><shadow:2:3><shadowcolor:00000080>cd<a:x>ef</a>");
      const std::vector<DrawnShape> shapes = render(mView);
      const std::vector<DrawnShape> runs = only(shapes, DrawnShape::TextRun);
      // One run for ab, then a shadow and a text run each for cd and ef, since the shadow tag also
      // covers the link.
      ASSERT_EQ(runs.size(), 5u);
      EXPECT_EQ(colorOf(runs[0]), (std::vector<unsigned>{255, 0, 0, 255}));
      EXPECT_EQ(colorOf(runs[1]), (std::vector<unsigned>{0, 0, 0, 128})) << "the shadow first";
      EXPECT_EQ(runs[1].box()[0], runs[2].box()[0] + 2);
      EXPECT_EQ(runs[1].box()[1], runs[2].box()[1] + 3);
      EXPECT_EQ(colorOf(runs[2]), (std::vector<unsigned>{0, 255, 0, 255}));
      EXPECT_EQ(colorOf(runs[4]), (std::vector<unsigned>{0, 0, 200, 255})) << "links in the link colour";
      const std::vector<DrawnShape> lines = only(shapes, DrawnShape::Line);
      ASSERT_EQ(lines.size(), 1u) << "the link is underlined";
      // The view's top at 100, the baseline at 16, two pixels below it and the half pixel make
      // 118.5. The link's two letters give the length of 18.
      EXPECT_EQ(lines[0].vertices[0].y, 100 + 16 + 2 + 0.5f) << "lines run through pixel centres";
      EXPECT_EQ(lines[0].vertices[1].x - lines[0].vertices[0].x, 18);
   }

   TEST_F(MarkupTextView, TheMarkupAlphaScalesTheTextButNotTheFadeAlpha)
   {
      show("ab");
      run("View.setAlpha(0.5);");
      EXPECT_EQ(mView->getAlphaValue(), 1.0f);
      const std::vector<DrawnShape> runs = only(render(mView), DrawnShape::TextRun);
      ASSERT_EQ(runs.size(), 1u);
      // 255 * 0.5 is 127.5, which is cut down to 127.
      EXPECT_EQ(runs[0].color[3], 127u);
   }

   TEST_F(MarkupTextView, ADragSelectsTheCharactersBetweenPressAndReleaseAndDrawsThemHighlighted)
   {
      show("abcdef");
      // The press is one pixel into character 2 and the release one pixel into character 5. The
      // selection includes both its start and its end, so it runs from 2 to 4, while the cursor
      // goes to 5.
      moveTo(100 + 2 * 9 + 1, 105);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      moveTo(100 + 5 * 9 + 1, 105);
      mouseButton(KEY_BUTTON0, SI_BREAK);
      ASSERT_TRUE(mView->isSelectionActive());
      EXPECT_EQ(mView->getSelectionStart(), 2);
      EXPECT_EQ(mView->getSelectionEnd(), 4);
      EXPECT_EQ(mView->getCursorPosition(), 5);

      const std::vector<DrawnShape> shapes = render(mView);
      const std::vector<DrawnShape> fills = only(shapes, DrawnShape::RectFill);
      ASSERT_EQ(fills.size(), 1u);
      EXPECT_EQ(colorOf(fills[0]), (std::vector<unsigned>{1, 2, 3, 255}));
      EXPECT_EQ(fills[0].corners[0], 100 + 18);
      // Three letters make 27 pixels, and the fill ends one pixel further, at 146.
      EXPECT_EQ(fills[0].corners[2], 100 + 18 + 27 + 1);
      const std::vector<DrawnShape> runs = only(shapes, DrawnShape::TextRun);
      // The selection splits the single run in three for drawing: ab, the highlighted cde, and f.
      ASSERT_EQ(runs.size(), 3u);
      EXPECT_EQ(colorOf(runs[0]), (std::vector<unsigned>{10, 20, 30, 255}));
      EXPECT_EQ(colorOf(runs[1]), (std::vector<unsigned>{40, 50, 60, 255}));
      EXPECT_EQ(runs[1].glyphCount(), 3u);
      EXPECT_EQ(colorOf(runs[2]), (std::vector<unsigned>{10, 20, 30, 255}));

      click(100 + 1, 105);
      EXPECT_FALSE(mView->isSelectionActive()) << "a click without moving clears the selection";
      EXPECT_EQ(mView->getCursorPosition(), 0);
      GuiEventInfo copy;
      copy.modifier = SI_LCTRL;
      copy.keyCode = KEY_A + 2;
      EXPECT_TRUE(mView->onKeyDown(copy)) << "Ctrl+C is taken with nothing to copy too";
   }

   TEST_F(MarkupTextView, ALinkSendsItsTargetOnlyWhenReleasedOnIt)
   {
      // Appending with brackets makes repeated calls visible: a link sent twice would read
      // [target][target].
      run("function View::onURL(%this, %url) { $url = $url @ \"[\" @ %url @ \"]\"; } $url = \"\";");
      // "go " is 23 pixels wide: the link runs from x 123 to 159 on the canvas.
      show("go <a:target>link</a> more");
      click(130, 105);
      EXPECT_EQ(variable("$url"), "[target]");

      run("$url = \"\";");
      moveTo(130, 105);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      moveTo(105, 105);
      mouseButton(KEY_BUTTON0, SI_BREAK);
      EXPECT_EQ(variable("$url"), "") << "released on plain text";

      moveTo(130, 105);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      moveTo(105, 105);
      moveTo(140, 105);
      mouseButton(KEY_BUTTON0, SI_BREAK);
      EXPECT_EQ(variable("$url"), "[target]") << "dragged off and back on";
   }

   TEST_F(MarkupTextView, AURLCallbackMayDeleteTheView)
   {
      run("function View::onURL(%this, %url) { %this.delete(); }");
      show("<a:x>link</a>");
      click(105, 105);
      // mView points to a deleted control by now, so the view is looked up by name instead.
      EXPECT_EQ(control("View"), nullptr);
   }

   TEST_F(MarkupTextView, ANineFrameImageMapIsTiledBehindTheText)
   {
      nineFrames();
      // The capture starts after the map is made, so that only what setImageMap prints is
      // compared.
      ConsoleCapture console;
      run("View.setImageMap(Nothing);");
      EXPECT_EQ(console.texts(),
                std::vector<std::string>{
                   "GuiTextEditCtrl:: - o2dImageMapDatablock Datablock is invalid! (Nothing)"});
      run("View.extent = \"205 103\"; View.setImageMap(Frames);");
      // Frames are 10 x 5, so the width of 205 goes down to 200 and the height of 103 to 100.
      EXPECT_EQ(mView->getExtent(), Point2I(200, 100)) << "snapped down to whole frames";
      show("<div:1>a");
      const std::vector<DrawnShape> shapes = render(mView);
      const std::vector<DrawnShape> tiles = only(shapes, DrawnShape::Bitmap);
      // Four corners, 18 tiles along each edge and 18 x 18 in the centre.
      ASSERT_EQ(tiles.size(), 4u + 4u * 18u + 18u * 18u);
      // The view is 20 tiles wide and 20 high, 400 in all. The corners are drawn first, then the
      // four edges, then the centre, which therefore begins at index 4 + 4 * 18 = 76.
      EXPECT_EQ(tiles[0].box(), (std::array<float, 4>{100, 100, 110, 105}));
      EXPECT_EQ(tiles[3].box(), (std::array<float, 4>{290, 195, 300, 200}));
      EXPECT_EQ(tiles[4].box(), (std::array<float, 4>{110, 100, 120, 105})) << "the top edge";
      EXPECT_EQ(tiles[4 + 4 * 18].box(), (std::array<float, 4>{110, 105, 120, 110})) << "the centre";
      EXPECT_TRUE(only(shapes, DrawnShape::RectFill).empty()) << "no div fill over the image map";
   }

   TEST_F(MarkupTextView, TallerTextGrowsAnImageMappedViewAndReportsTheNewSize)
   {
      nineFrames();
      run(
         "function View::onResize(%this, %width, %height) { $resized = %width SPC %height; } $resized = \"\";"
         "View.setImageMap(Frames);");
      // Eight lines of 20 pixels need 160, more than the view's 100, so the height grows while the
      // width stays. 160 is also a whole number of 5-pixel frames.
      show("a\nb\nc\nd\ne\nf\ng\nh");
      EXPECT_EQ(variable("$resized"), "200 160");
      EXPECT_EQ(mView->getExtent(), Point2I(200, 160));
      show("a");
      EXPECT_EQ(mView->getExtent(), Point2I(200, 160)) << "shorter text leaves the size";
   }

   TEST_F(MarkupTextView, DivLinesAreFilledAndClippedRunsEndInAnEllipsis)
   {
      // The fill covers the first line only, from y 100 to 120. In the second line, 40 pixels less
      // 27 for the ellipsis hold one letter. The ellipsis is drawn as a run of its own, so the
      // three runs are a, b and the dots.
      show("<div:1>a\n<clip:40>bbbbbbbb");
      const std::vector<DrawnShape> shapes = render(mView);
      const std::vector<DrawnShape> fills = only(shapes, DrawnShape::RectFill);
      ASSERT_EQ(fills.size(), 1u);
      EXPECT_EQ(colorOf(fills[0]), (std::vector<unsigned>{1, 2, 3, 255}));
      EXPECT_EQ(fills[0].corners[1], 100);
      EXPECT_EQ(fills[0].corners[3], 120);
      const std::vector<DrawnShape> runs = only(shapes, DrawnShape::TextRun);
      ASSERT_EQ(runs.size(), 3u);
      EXPECT_EQ(runs[2].glyphCount(), 3u) << "the ellipsis";
   }

   TEST_F(MarkupTextView, ScriptMethodsSetAndClampTheTextAndCursor)
   {
      run("View.setText(\"abc\");");
      // The return value tells a position at the end or below 0 from one inside the text: with
      // three characters, 3 and -1 give 1, and 2 gives 0. A negative position puts the cursor at
      // 0.
      EXPECT_EQ(run("return View.setCursorPosition(3);"), "1");
      EXPECT_EQ(mView->getCursorPosition(), 3);
      EXPECT_EQ(run("return View.setCursorPosition(2);"), "0");
      EXPECT_EQ(run("return View.setCursorPosition(-1);"), "1");
      EXPECT_EQ(mView->getCursorPosition(), 0);

      run("View.maxChars = 5; View.setText(\"abcdefgh\");");
      EXPECT_EQ(run("return View.getText();"), "abcde");
      // The limit of 5 is held against the added text alone: five more characters are refused, but
      // two are let in and the text ends up seven long.
      run("View.addText(\"abcde\", false);");
      EXPECT_EQ(run("return View.getText();"), "abcde") << "an addition as long as the limit is dropped";
      run("View.addText(\"xy\", false);");
      EXPECT_EQ(run("return View.getText();"), "abcdexy") << "only the added length is compared";

      run("View.maxChars = -1;");
      // The second character takes two bytes, and a length of 2 ends between them.
      mView->setTextContent(2, "a\xC3\xA9");
      EXPECT_EQ(run("return View.getText();"), "a") << "a length inside a character leaves it out";
      // Position 2 lies within the tag, so cursor positions count the characters of the markup and
      // not the visible ones. Text added at the end leaves the cursor where it was.
      run("View.setText(\"<b>x\"); View.setCursorPosition(2); View.addText(\"y\", false);");
      EXPECT_EQ(mView->getCursorPosition(), 2);
      EXPECT_EQ(run("return View.getValue();"), "<b>xy");
   }

   TEST_F(MarkupTextView, ScriptMethodsReportWhatTheyCannotDo)
   {
      ConsoleCapture console;
      // Sleeper is never added to a parent, so it is not on the canvas and its forceReflow is
      // refused. Scrolled is on the canvas, and its reflow comes before scrollToTag so that the
      // tagged line has its place: tag 3 is on the seventh line, 120 pixels down in a scroller 50
      // high.
      run(
         "new GuiMLTextCtrl(Sleeper); Sleeper.forceReflow(); Sleeper.delete();"
         "new GuiScrollCtrl(Scroller) { profile = ViewProfile; extent = \"200 50\"; }; Content.add(Scroller);"
         "new GuiMLTextCtrl(Scrolled) { profile = ViewProfile; extent = \"180 400\"; }; "
         "Scroller.add(Scrolled);"
         "Scrolled.setText(\"a\\nb\\nc\\nd\\ne\\nf\\n<tag:3>g\"); Scrolled.forceReflow(); "
         "Scrolled.scrollToTag(7);");
      EXPECT_EQ(console.texts(), (std::vector<std::string>{
                                    "GuiMLTextCtrl::forceReflow can only be called on visible controls.",
                                    "GuiMLTextCtrl::scrollToTag - tag id 7 not found!"}));
      run("Scrolled.scrollToTag(3);");
      EXPECT_GT(control<GuiScrollCtrl>("Scroller")->getScrollPosition().y, 0);
   }
}
