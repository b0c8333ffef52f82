// The console's controls: the log view keeps a row per line of the log buffer (which fills only
// while $Con::logBufferEnabled is set), coloured by level and following new lines only while it
// shows the last one; the input line completes names with Tab and sends page keys to the log's
// scroll control; the expression box shows its expression's value every frame.
#include "support/guiTestFixture.h"

#include "gui/controls/guiConsole.h"
#include "gui/controls/guiConsoleEditCtrl.h"
#include "gui/controls/guiConsoleTextCtrl.h"
#include "gui/controls/guiScrollCtrl.h"

namespace
{
   // The fixture puts a log view inside a scroll control, as both the following of new lines and
   // the page keys work through that parent.
   class ConsoleControls : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // The log buffer is shared by the whole process, so it is emptied before the view is
         // made. The three font colours differ just in red, 1, 2 and 3, so the red of a drawn
         // vertex tells which colour was chosen. With both scroll bars off, the visible area keeps
         // its size however many lines there are.
         run("cls();"
             "new GuiControlProfile(ConsoleProfile) { modal = true; canKeyFocus = true; fontType = \"Arial\";"
             " fontSize = 14; fontColor = \"1 0 0\"; fontColorHL = \"2 0 0\"; fontColorNA = \"3 0 0\"; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);"
             "new GuiScrollCtrl(LogScroll) { profile = ConsoleProfile; extent = \"300 100\";"
             " hScrollBar = \"alwaysOff\"; vScrollBar = \"alwaysOff\"; }; Content.add(LogScroll);"
             "new GuiConsole(Log) { profile = ConsoleProfile; }; LogScroll.add(Log);");
         mLog = control<GuiConsole>("Log");
      }

      void TearDown() override
      {
         // Logging is switched off before the buffer is cleared, so nothing printed later in the
         // teardown can fill it again for the next test.
         run("$Con::logBufferEnabled = false; cls();");
         GuiCanvasTest::TearDown();
      }

      // Prints lines into the buffer, then lets the view follow.
      void print(S32 count, const char* prefix = "line")
      {
         // The buffer is enabled just around the loop, so other console output adds no rows and a
         // test can count on exactly count new ones. The numbers in the text start at 0 again on
         // each call.
         run("$Con::logBufferEnabled = true;");
         for (S32 i = 0; i < count; i++)
         {
            Con::print("%s %d", prefix, i);
         }
         run("$Con::logBufferEnabled = false;");
         // The view takes in new lines here and not as they are printed. One call picks up the
         // whole batch.
         mLog->onPreRender();
      }

      GuiConsole* mLog = nullptr;
   };

   TEST_F(ConsoleControls, TheLogViewKeepsARowPerLineColouredByLevel)
   {
      mLog->onPreRender();
      EXPECT_EQ(mLog->getGridSize(), Point2I(1, 0)) << "an empty log";
      // Logging is off at this point, so the line reaches the console but leaves no row.
      Con::print("not kept");
      mLog->onPreRender();
      EXPECT_EQ(mLog->getGridSize().y, 0) << "the buffer fills only while enabled";

      run("$Con::logBufferEnabled = true;");
      Con::print("plain");
      Con::warn("warned");
      Con::error("failed");
      run("$Con::logBufferEnabled = false;");
      mLog->onPreRender();
      EXPECT_EQ(mLog->getGridSize(), Point2I(1, 3));
      EXPECT_EQ(mLog->getCellSize().y, S32(FakePlatformFont::Height));
      const S32 narrow = mLog->getCellSize().x;
      // The row range includes both ends. With three rows, 0 to 2 is the whole log; a start of -1,
      // an end of 3 or a start after the end each give width 0.
      EXPECT_EQ(narrow, mLog->getMaxWidth(0, 2));
      EXPECT_EQ(mLog->getMaxWidth(-1, 2), 0);
      EXPECT_EQ(mLog->getMaxWidth(0, 3), 0);
      EXPECT_EQ(mLog->getMaxWidth(2, 1), 0);

      const Point2I origin = mLog->localToGlobalCoord(Point2I(0, 0));
      // The drawing list keeps the shapes drawn earlier. Its length before the render marks where
      // the log's own shapes begin.
      const std::size_t before = DrawingReader::shapes().size();
      mLog->onRender(origin, RectI(origin, mLog->getExtent()));
      const std::vector<DrawnShape> all = DrawingReader::shapes();
      const std::vector<DrawnShape> texts =
         only(std::vector<DrawnShape>(all.begin() + std::ptrdiff_t(before), all.end()), DrawnShape::TextRun);
      ASSERT_EQ(texts.size(), 3u);
      // Plain text uses fontColor (red 1), a warning fontColorHL (red 2) and an error fontColorNA
      // (red 3), so the red expected is the row number plus one.
      for (unsigned level = 0; level < 3; level++)
      {
         EXPECT_EQ(texts[level].vertices[0].red, level + 1) << level;
      }

      print(1, "a much longer line than the others");
      EXPECT_GT(mLog->getCellSize().x, narrow) << "a long line widens every row";
      // Clearing the buffer does not reach the view at once; the rows go at the next onPreRender.
      run("cls();");
      mLog->onPreRender();
      EXPECT_EQ(mLog->getGridSize().y, 0);
   }

   TEST_F(ConsoleControls, NewLinesMoveTheViewOnlyWhileItShowsTheLastLine)
   {
      GuiScrollCtrl* scroller = control<GuiScrollCtrl>("LogScroll");
      print(10);
      // The lowest scroll position is the height of ten rows less the visible height. Being there
      // means the last line is in view, so the next two lines move the view down by exactly two
      // rows.
      const S32 bottom = 10 * mLog->getCellSize().y - scroller->getContentExtent().y;
      EXPECT_EQ(scroller->getScrollPosition().y, bottom);
      print(2);
      EXPECT_EQ(scroller->getScrollPosition().y, bottom + 2 * mLog->getCellSize().y);
      // At the top the last line is out of view, so the three lines printed next must leave the
      // position at 0.
      scroller->scrollTo(0, 0);
      print(3);
      EXPECT_EQ(scroller->getScrollPosition().y, 0) << "scrolled up, the view stays";
   }

   TEST_F(ConsoleControls, PageKeysInTheInputLineScrollTheLogNextToIt)
   {
      // The input line is added to Content, which makes it a sibling of LogScroll; that is where
      // it looks for something to scroll.
      run("new GuiConsoleEditCtrl(Input) { profile = ConsoleProfile; position = \"0 120\"; extent = \"300 "
          "20\"; };"
          "Content.add(Input);");
      GuiConsoleEditCtrl* input = control<GuiConsoleEditCtrl>("Input");
      GuiScrollCtrl* scroller = control<GuiScrollCtrl>("LogScroll");
      print(20);
      // Printing left the view at the bottom, where a page down could not move it, so it is put
      // back at the top first.
      scroller->scrollTo(0, 0);
      GuiEventInfo page;
      page.keyCode = KEY_PAGE_DOWN;
      EXPECT_TRUE(input->onKeyDown(page));
      EXPECT_GT(scroller->getScrollPosition().y, 0);

      // The log sits inside the scroll control that is deleted here, so mLog is not used after
      // this point.
      run("LogScroll.delete(); Input.setText(\"ab\");");
      EXPECT_TRUE(input->onKeyDown(page)) << "the line sinks every key";
      EXPECT_EQ(run("return Input.useSiblingScroller;"), "0") << "without a scroll control it stops looking";
      EXPECT_EQ(run("return Input.getText();"), "ab");
   }

   TEST_F(ConsoleControls, TabCompletesScriptNamesForwardAndShiftTabGoesBack)
   {
      // The two functions share a prefix, so Tab has a known list to walk: zzqAlpha, then zzqBeta.
      run("function zzqAlpha() {} function zzqBeta() {}"
          "new GuiConsoleEditCtrl(Input) { profile = ConsoleProfile; extent = \"300 20\"; }; "
          "Content.add(Input);"
          "Input.setText(\"zzq\");");
      GuiConsoleEditCtrl* input = control<GuiConsoleEditCtrl>("Input");
      GuiEventInfo tab;
      tab.keyCode = KEY_TAB;
      input->onKeyDown(tab);
      EXPECT_EQ(run("return Input.getText();"), "zzqAlpha");
      // The cursor goes to the end of the completed name, and zzqAlpha has 8 letters.
      EXPECT_EQ(input->getCursorPos(), 8);
      // The second Tab goes on from the typed prefix "zzq". If it searched for the completed text
      // instead, zzqBeta could not match.
      input->onKeyDown(tab);
      EXPECT_EQ(run("return Input.getText();"), "zzqBeta");
      tab.modifier = SI_LSHIFT;
      input->onKeyDown(tab);
      EXPECT_EQ(run("return Input.getText();"), "zzqAlpha");
   }

   TEST_F(ConsoleControls, TheExpressionBoxShowsItsValueEveryFrame)
   {
      run("new GuiConsoleTextCtrl(Sum) { profile = ConsoleProfile; extent = \"100 30\"; expression = "
          "\"1+2\"; };"
          "Content.add(Sum);");
      GuiConsoleTextCtrl* sum = control<GuiConsoleTextCtrl>("Sum");
      sum->onPreRender();
      EXPECT_EQ(sum->getResult(), "3");
      // Evaluating the expression also leaves its result in the script global $temp, so a script
      // that uses that name would find it overwritten.
      EXPECT_EQ(variable("$temp"), "3");
      // The control's value is the expression as written; the result can be had just through
      // getResult.
      EXPECT_EQ(run("return Sum.getValue();"), "1+2");

      run("$x = 5; Sum.setValue(\"$x * 2\"); ConsoleProfile.autoSizeWidth = true;"
          "ConsoleProfile.autoSizeHeight = true;");
      sum->onPreRender();
      EXPECT_EQ(sum->getResult(), "10");
      // Both autosize flags are on, so the box shrinks from 100 x 30 to fit its result. "10" is
      // two digits of width 9 plus 4, which is 22, and the height is one font line plus 4.
      EXPECT_EQ(sum->getExtent(), Point2I(2 * 9 + 4, S32(FakePlatformFont::Height) + 4));

      const std::vector<DrawnShape> shapes = render(sum);
      const std::vector<DrawnShape> texts = only(shapes, DrawnShape::TextRun);
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0].glyphCount(), 2u);
      EXPECT_EQ(only(shapes, DrawnShape::RectFill).size(), 1u);
   }
}
