// The debugger's file view: files come through the resource manager as rows (carriage returns
// dropped, tabs widened, a last line without a line feed kept), breakpoints are set by line
// number within the file, a click in the margin asks the script to set or remove one, the search
// walks on from its last hit, and the variable name under the mouse is reported.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"
#include "support/scratchHome.h"

#include "core/resManager.h"
#include "gui/controls/dbgFileView.h"

#include <fstream>

namespace
{
   // View sits inside Frame, a 400 by 100 window onto it, so scrolling shows up as a change of
   // View's position. Each test writes its own files into a scratch folder that lasts as long as
   // the test.
   class DebuggerFileView : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         ASSERT_TRUE(mFolder.enter("orbrix-file-view"));
         run("new GuiControlProfile(ViewProfile) { modal = true; canKeyFocus = true; fontType = \"Arial\";"
             " fontSize = 14; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);"
             "new GuiControl(Frame) { extent = \"400 100\"; }; Content.add(Frame);"
             "new DbgFileView(View) { profile = ViewProfile; }; Frame.add(View);");
         mView = control<DbgFileView>("View");
      }

      // Undoes SetUp in reverse: the canvas is torn down first and the scratch folder is left
      // last.
      void TearDown() override
      {
         GuiCanvasTest::TearDown();
         mFolder.leave();
      }

      std::string folder() const { return mFolder.mRoot; }

      // A file of the given bytes, known to the resource manager; its full name.
      std::string file(const char* name, const std::string& bytes)
      {
         const std::string path = mFolder.path(name);
         // Binary mode keeps "\r\n" as written on every platform. The temporary stream closes at
         // the end of this statement, so the bytes are on disk before addPath runs.
         std::ofstream(path, std::ios::binary) << bytes;
         gResourceManager->addPath(folder().c_str());
         return path;
      }

      // Joins the rows with '|', so "a" and "b" read "a|b". No rows and one empty row both read as
      // "", which is why the first test checks the line count as well.
      std::string rows() const
      {
         std::string joined;
         for (U32 i = 0; i < mView->getLineCount(); i++)
         {
            joined += (i ? "|" : "") + mView->getLine(i).text;
         }
         return joined;
      }

      // Builds a mouse event in global coordinates from an x inside the view and a row number. The
      // extra 2 pixels put the point just inside the row's top edge instead of on the boundary.
      GuiEventInfo at(S32 x, S32 row, U8 clicks = 1) const
      {
         GuiEventInfo event;
         event.mousePoint = mView->localToGlobalCoord(Point2I(x, row * mView->getCellSize().y + 2));
         event.mouseClickCount = clicks;
         return event;
      }

      ScratchHome mFolder;
      DbgFileView* mView = nullptr;
   };

   TEST_F(DebuggerFileView, FilesBecomeRowsWithoutCarriageReturnsAndWithWidenedTabs)
   {
      struct Case
      {
         std::string bytes;
         const char* rows;
         U32 count;
      };
      // The cases cover a last line without a line feed, an empty line in the middle, a tab
      // widened to three spaces and a lone line feed. A final line feed ends its row and starts no
      // new one, so "one\n\ntwo\n" gives 3 rows, not 4.
      const Case cases[] = {
         {"a\r\nb", "a|b", 2},
         {"one\n\ntwo\n", "one||two", 3},
         {"\tx = 1;\r\n", "   x = 1;", 1},
         {"\n", "", 1},
      };
      S32 index = 0;
      for (const Case& fileCase : cases)
      {
         // Every case gets a file name of its own, so no case can be answered with the contents of
         // an earlier one.
         const std::string name = file(("case" + std::to_string(index++) + ".cs").c_str(), fileCase.bytes);
         EXPECT_TRUE(mView->open(name.c_str())) << name;
         EXPECT_EQ(rows(), fileCase.rows) << name;
         EXPECT_EQ(mView->getLineCount(), fileCase.count) << name;
         EXPECT_EQ(mView->getGridSize(), Point2I(1, S32(fileCase.count)));
      }
      // The view still shows the last case, a single empty row. Its height is the font's height
      // plus 2.
      EXPECT_EQ(mView->getCellSize().y, S32(FakePlatformFont::Height) + 2);
      EXPECT_EQ(mView->getCellSize().x, DbgFileView::TextLeft) << "an empty line is the margin alone";

      ConsoleCapture console;
      EXPECT_EQ(run("return View.open(\"missing.cs\");"), "0");
      EXPECT_EQ(run("return View.open(\"\");"), "0");
      file("empty.cs", "");
      EXPECT_EQ(run("return View.open(\"" + mFolder.path("empty.cs") + "\");"), "0");
      EXPECT_EQ(console.texts().front(), "DbgFileView: unable to open file missing.cs.");
      // All three opens are refused with 0, yet only two messages are printed.
      EXPECT_EQ(console.texts().size(), 2u);
      EXPECT_EQ(rows(), "") << "the last file stays";
   }

   TEST_F(DebuggerFileView, BreakpointsAreSetByLineAndAMarginClickAsksForOne)
   {
      mView->open(file("view.cs", "a\nb\nc\n").c_str());
      run("View.setBreakPosition(2); View.setBreakPosition(3); View.setBreak(3);"
          "View.setBreak(0); View.setBreak(4); View.removeBreak(-1); View.setBreakPosition(99);");
      const bool breakable[] = {false, true, true};
      const bool breakSet[] = {false, false, true};
      for (U32 i = 0; i < 3; i++)
      {
         EXPECT_EQ(mView->getLine(i).breakable, breakable[i]) << i;
         EXPECT_EQ(mView->getLine(i).breakSet, breakSet[i]) << i;
      }

      run("function View::onSetBreakPoint(%this, %line) { $set = %line; }"
          "function View::onRemoveBreakPoint(%this, %line) { $removed = %line; }");
      mView->onMouseDown(at(5, 0));
      EXPECT_EQ(variable("$set"), "") << "not a breakable line";
      mView->onMouseDown(at(5, 1));
      EXPECT_EQ(variable("$set"), "2");
      mView->onMouseDown(at(5, 2));
      EXPECT_EQ(variable("$removed"), "3");
      EXPECT_EQ(mView->getSelectedCell(), Point2I(-1, -1)) << "the margin selects no row";

      // Clearing the break positions takes the breakable mark off row 1, which had it until now.
      run("View.removeBreak(3); View.clearBreakPositions();");
      EXPECT_FALSE(mView->getLine(1).breakable);
   }

   TEST_F(DebuggerFileView, TheSearchWalksOnFromItsLastHit)
   {
      mView->open(file("find.cs", "foo foo\nbar\nFOO\n").c_str());
      // Each entry is the row, the start and the exclusive end of a hit. The search goes on within
      // the same row first, from 0 to 4, then skips "bar" and matches "FOO" because case is
      // ignored.
      const S32 expected[][3] = {{0, 0, 3}, {0, 4, 7}, {2, 0, 3}};
      for (const auto& hit : expected)
      {
         EXPECT_EQ(run("return View.findString(\"foo\");"), "1");
         EXPECT_EQ(mView->getSelectedCell(), Point2I(0, hit[0]));
         EXPECT_EQ(mView->getSelectionStart(), hit[1]);
         EXPECT_EQ(mView->getSelectionEnd(), hit[2]);
      }
      // The fourth search runs off the end of the file. It drops the selection and resets the
      // starting point, so the next search hits row 0 again.
      EXPECT_EQ(run("return View.findString(\"foo\");"), "0");
      EXPECT_EQ(mView->getSelectedCell(), Point2I(-1, -1));
      EXPECT_EQ(run("return View.findString(\"FOO\");"), "1") << "a missed search starts again";
      EXPECT_EQ(mView->getSelectedCell(), Point2I(0, 0));
      EXPECT_EQ(run("return View.findString(\"bar\");"), "1");
      EXPECT_EQ(mView->getSelectedCell(), Point2I(0, 1));
      EXPECT_EQ(run("return View.findString(\"\");"), "0");
      // This text is far longer than any row. It goes in through a script variable and must simply
      // not be found.
      const std::string longText(400, 'q');
      Con::setVariable("$long", longText.c_str());
      EXPECT_EQ(run("return View.findString($long);"), "0");
   }

   TEST_F(DebuggerFileView, TheCurrentLineIsShownFourRowsBelowTheTop)
   {
      std::string text;
      for (int i = 1; i <= 40; i++)
      {
         text += "line " + std::to_string(i) + "\n";
      }
      mView->open(file("long.cs", text).c_str());
      run("View.setCurrentLine(30, true);");
      // The result is the full file name, a tab and the line number.
      EXPECT_EQ(run("return View.getCurrentLine();"), mFolder.path("long.cs") + "\t30");
      EXPECT_EQ(mView->getSelectedCell(), Point2I(0, 29));
      EXPECT_EQ(mView->getPosition().y, -(29 - 4) * mView->getCellSize().y);
      run("View.setCurrentLine(-1, true);");
      EXPECT_EQ(run("return View.getCurrentLine();"), mFolder.path("long.cs") + "\t-1");
      EXPECT_EQ(mView->getSelectedCell(), Point2I(0, 29)) << "a negative line only clears";
      // Row 1 minus four rows would be negative, so the position stops at 0 instead of pushing the
      // view down.
      run("View.setCurrentLine(2, false);");
      EXPECT_EQ(mView->getSelectedCell(), Point2I(0, 1));
      EXPECT_EQ(mView->getPosition().y, 0);
   }

   TEST_F(DebuggerFileView, TheNameUnderTheMouseIsReportedAndADoubleClickWatchesIt)
   {
      mView->open(file("watch.cs", "echo($player.name, %i);\n").c_str());
      run("function DbgSetCursorWatch(%name) { $watch = %name; $watches++; }"
          "function View::onSetWatch(%this, %name) { $watched = %name; }");
      const S32 textX = mView->localToGlobalCoord(Point2I(DbgFileView::TextLeft, 0)).x;
      // "echo(" is five characters of 9 pixels; the mouse over the 'l' of "$player".
      moveTo(textX + 9 * 7 + 2, mView->localToGlobalCoord(Point2I(0, 5)).y);
      // The lookup happens in onPreRender, which the test calls itself. The mouse is over
      // character 7, and the name is widened both ways from there: back to the '$' and forward to
      // the '.', which ends it.
      mView->onPreRender();
      EXPECT_EQ(variable("$watch"), "$player");
      mView->onPreRender();
      EXPECT_EQ(variable("$watches"), "1") << "the same name is reported once";

      mView->onMouseDown(at(60, 0));
      mView->onMouseUp(at(60, 0));
      // The second press carries a click count of 2, and that is what asks for the watch. It also
      // selects the name: "$player" starts at character 5 and has seven characters, so the
      // exclusive end is 12.
      mView->onMouseDown(at(60, 0, 2));
      EXPECT_EQ(variable("$watched"), "$player");
      EXPECT_EQ(mView->getSelectionStart(), 5);
      EXPECT_EQ(mView->getSelectionEnd(), 12);

      // The mouse is now over the 'e' of "echo", which is no variable. The change to an empty name
      // is reported too, so a script can drop its old watch, and the count rises to 2.
      moveTo(textX + 2, mView->localToGlobalCoord(Point2I(0, 5)).y);
      mView->onPreRender();
      EXPECT_EQ(variable("$watch"), "");
      EXPECT_EQ(variable("$watches"), "2");
   }
}
