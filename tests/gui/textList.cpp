// The text list: rows with ids added, inserted, replaced and removed from script, the selection
// kept sound as rows change, text and numeric sorts by column, keys that move the selection
// without "onSelect", cells sized by the font, fields drawn at their column offsets, and a scrolled
// list drawing only the rows it shows.
#include "support/guiTestFixture.h"

#include "gui/controls/guiScrollCtrl.h"
#include "gui/controls/guiTextListCtrl.h"

namespace
{
   // The list is made by script and mostly driven by script, as a user of it would do. Its
   // onSelect callback leaves a trace in $selected and $selects, so a test can tell a selection
   // that was announced from one that changed silently.
   class TextList : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // The reds 1, 4, 7 and 10 separate normal, selected and inactive text and the highlight
         // box. fitParentWidth is off so that the rows themselves decide the cell width until a
         // test asks otherwise.
         run("new GuiControlProfile(ListProfile) { modal = true; fontType = \"Arial\"; fontSize = 14;"
             " fontColor = \"1 2 3\"; fontColorHL = \"4 5 6\"; fontColorNA = \"7 8 9\";"
             " fillColorHL = \"10 11 12\"; borderColorHL = \"13 14 15\"; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);"
             "new GuiTextListCtrl(List) { profile = ListProfile; position = \"10 20\"; fitParentWidth = "
             "false; };"
             "Content.add(List);"
             "function List::onSelect(%this, %id, %text) { $selected = %id @ \":\" @ %text; $selects++; }"
             "$selects = 0;");
         mList = control<GuiTextListCtrl>("List");
      }

      // The rows' texts in order, joined by "|".
      std::string rows() const
      {
         std::string joined;
         for (U32 i = 0; i < mList->getRowCount(); i++)
         {
            joined += (i ? "|" : "") + mList->getRow(i).text;
         }
         return joined;
      }

      static GuiEventInfo key(U8 keyCode)
      {
         GuiEventInfo event;
         event.keyCode = keyCode;
         return event;
      }

      // Points at the list made in SetUp. The list belongs to the GUI tree, so the fixture must
      // not delete it, and the pointer stays good when a test moves the list to another parent.
      GuiTextListCtrl* mList = nullptr;
   };

   TEST_F(TextList, AddRowReturnsTheCountBeforeAndInsertsAtItsIndex)
   {
      // The result is the number of rows before the call and not the place of the new row: "c"
      // goes in at 0 but returns 2. The order grows from "a|b" to "c|a|b", then "d" is appended
      // and "e" goes to the front.
      EXPECT_EQ(run("return List.addRow(10, \"a\");"), "0");
      EXPECT_EQ(run("return List.addRow(11, \"b\");"), "1");
      EXPECT_EQ(run("return List.addRow(12, \"c\", 0);"), "2");
      EXPECT_EQ(run("return List.addRow(13, \"d\", 99);"), "3") << "past the end appends";
      EXPECT_EQ(run("return List.addRow(14, \"e\", -5);"), "4") << "a negative index counts as 0";
      EXPECT_EQ(rows(), "e|c|a|b|d");
      EXPECT_EQ(mList->getGridSize(), Point2I(1, 5));
      EXPECT_EQ(mList->getCellSize().y, S32(FakePlatformFont::Height) + 2);
      // The extent follows the rows, at one cell height each, so a scrolling parent knows how far
      // it can go.
      EXPECT_EQ(mList->getExtent().y, 5 * mList->getCellSize().y);

      EXPECT_EQ(run("return List.getRowId(1);"), "12");
      // Rows outside 0 to 4 give an id of -1 or an empty text instead of reading past the rows.
      EXPECT_EQ(run("return List.getRowId(-1);"), "-1");
      EXPECT_EQ(run("return List.getRowId(5);"), "-1");
      EXPECT_EQ(run("return List.getRowText(2);"), "a");
      EXPECT_EQ(run("return List.getRowText(-1);"), "");
      EXPECT_EQ(run("return List.getRowTextById(13);"), "d");
      EXPECT_EQ(run("return List.getRowTextById(99);"), "");
      EXPECT_EQ(run("return List.getRowNumById(11);"), "3");
      // The search ignores case: "B" finds "b" in row 3.
      EXPECT_EQ(run("return List.findTextIndex(\"B\");"), "3");
      EXPECT_EQ(run("return List.findTextIndex(\"z\");"), "-1");
      EXPECT_EQ(run("return List.rowCount();"), "5");

      // A known id has its text replaced where it stands, while the unknown id 20 is added as a
      // new last row.
      run("List.setRowById(11, \"bee\"); List.setRowById(20, \"new\");");
      EXPECT_EQ(rows(), "e|c|a|bee|d|new");
      // Six rows are numbered 0 to 5, so row 7 is as unknown as id 99.
      run("List.removeRowById(99); List.removeRow(7);");
      EXPECT_EQ(run("return List.rowCount();"), "6") << "unknown ids and rows change nothing";
      run("List.clear();");
      EXPECT_EQ(run("return List.rowCount();"), "0");
      EXPECT_EQ(run("return List.getSelectedId();"), "-1");
   }

   TEST_F(TextList, SelectionSendsTheIdAndTextAndRunsCommandWithoutThisControl)
   {
      // The list runs its command without setting $ThisControl. The marker placed in that variable
      // is therefore what the command copies into $ran.
      run("List.addRow(7, \"seven\"); List.addRow(8, \"eight\"); List.command = \"$ran = $ThisControl;\";"
          "$ThisControl = \"untouched\";");
      run("List.setSelectedById(8);");
      EXPECT_EQ(variable("$selected"), "8:eight");
      EXPECT_EQ(variable("$ran"), "untouched");
      EXPECT_EQ(run("return List.getSelectedId();"), "8");
      EXPECT_EQ(run("return List.getSelectedRow();"), "1");
      EXPECT_EQ(run("return List.getValue();"), "eight");

      // An unknown id leaves the selection as it was, whereas setValue with a text that no row
      // has, further down, clears it.
      run("List.setSelectedById(99);");
      EXPECT_EQ(run("return List.getSelectedRow();"), "1") << "an unknown id changes nothing";
      run("List.setValue(\"SEVEN\");");
      EXPECT_EQ(run("return List.getSelectedId();"), "7");
      run("List.setValue(\"none\");");
      EXPECT_EQ(run("return List.getSelectedRow();"), "-1");
      run("List.setSelectedRow(1); List.clearSelection();");
      EXPECT_EQ(run("return List.getSelectedRow();"), "-1");
      // The three are id 8, the value "SEVEN" and row 1. The unknown id, the unmatched value and
      // the clearing add nothing.
      EXPECT_EQ(variable("$selects"), "3") << "clearing sends nothing";
   }

   TEST_F(TextList, DeactivatingOrRemovingRowsKeepsTheSelectionSound)
   {
      run("List.addRow(1, \"a\"); List.addRow(2, \"b\"); List.addRow(3, \"c\"); List.setSelectedRow(1);");
      // Rows are flagged by id and not by position: id 3 is the last row, while the selected row 1
      // has id 2.
      run("List.setRowActive(3, false);");
      EXPECT_EQ(run("return List.getSelectedId();"), "2") << "another row's flag keeps the selection";
      EXPECT_EQ(run("return List.isRowActive(3);"), "0");
      EXPECT_EQ(run("return List.isRowActive(42);"), "0");
      // This time the flag hits the selected row itself, and the selection is dropped because an
      // inactive row may not stay selected.
      run("List.setRowActive(2, false);");
      EXPECT_EQ(run("return List.getSelectedId();"), "-1");

      // The removed row is behind the selected one, so row 0 would not even have moved, and still
      // the selection is cleared.
      run("List.setSelectedRow(0); List.removeRowById(3);");
      EXPECT_EQ(run("return List.getSelectedId();"), "-1") << "removing any row clears the selection";
      // The two calls that selected a row are counted; losing the selection by a flag or a removal
      // is not announced.
      EXPECT_EQ(variable("$selects"), "2");
   }

   TEST_F(TextList, RowsSortByTextOrNumberFromTheirColumn)
   {
      // The expected text holds the rows before and after the sort, with " -> " between them and a
      // bar between rows.
      struct Case
      {
         const char* script;
         const char* expected;
      };
      // As text "100" comes before "9", as numbers after it. A second argument of false or 0 turns
      // the order round. Column 1 begins after the first tab, and a row without that column sorts
      // as empty, so "y" leads. In the numeric sort "nan" lands between -1 and 2.5, where a 0
      // would stand.
      const Case cases[] = {
         {"List.sortNumerical(0);", "10|9|100 -> 9|10|100"},
         {"List.sort(0);", "10|9|100 -> 10|100|9"},
         {"List.sortNumerical(0, false);", "10|9|100 -> 100|10|9"},
         {"List.sort(1);", "x\tb|y|z\ta -> y|z\ta|x\tb"},
         {"List.sort(0, 0);", "b|A|c -> c|b|A"},
         {"List.sortNumerical(1);", "p\t2.5|q\tnan|r\t-1 -> r\t-1|q\tnan|p\t2.5"},
      };
      for (const Case& sortCase : cases)
      {
         const std::string text = sortCase.expected;
         const std::string input = text.substr(0, text.find(" -> "));
         run("List.clear();");
         std::size_t start = 0;
         for (S32 id = 0;; id++)
         {
            // For the last row no bar is found and the length becomes very large, which substr
            // cuts to the end of the text. That row must still be added before the loop stops.
            const std::size_t bar = input.find('|', start);
            // Passing the row in a variable brings its tabs to addRow unchanged.
            Con::setVariable("$row", input.substr(start, bar - start).c_str());
            run("List.addRow(" + std::to_string(id) + ", $row);");
            if (bar == std::string::npos)
            {
               break;
            }
            start = bar + 1;
         }
         run(sortCase.script);
         EXPECT_EQ(rows(), text.substr(text.find(" -> ") + 4)) << sortCase.script;
      }
      // A single row has nothing to be compared with and must come through the sort unharmed.
      run("List.clear(); List.addRow(5, \"only\"); List.sort(0);");
      EXPECT_EQ(rows(), "only");
   }

   TEST_F(TextList, KeysMoveTheSelectionWithoutOnSelectAndScrollTheParent)
   {
      // Adding the list to the scroll control takes it out of Content. The scroll area is just 50
      // pixels high, so ten rows cannot fit and the keys have to scroll.
      run("new GuiScrollCtrl(Scroller) { profile = ListProfile; extent = \"200 50\"; hScrollBar = "
          "\"alwaysOff\";"
          " vScrollBar = \"alwaysOff\"; }; Content.add(Scroller); Scroller.add(List);");
      for (S32 i = 0; i < 10; i++)
      {
         run("List.addRow(" + std::to_string(i) + ", \"row " + std::to_string(i) + "\");");
      }
      GuiScrollCtrl* scroller = control<GuiScrollCtrl>("Scroller");
      // "row 0" has four letters and digits and one space, and the cell adds 8 pixels to their
      // widths.
      EXPECT_EQ(mList->getCellSize().x, 8 + 4 * FakePlatformFont::Advance + FakePlatformFont::SpaceAdvance)
         << "the widest row decides the width without fitParentWidth";

      EXPECT_TRUE(mList->onKeyDown(key(KEY_END)));
      EXPECT_EQ(mList->getSelectedCell(), Point2I(0, 9));
      EXPECT_GT(scroller->getScrollPosition().y, 0);
      // At the last row Down has nowhere to go. The key still counts as handled, so it is not
      // passed on.
      EXPECT_TRUE(mList->onKeyDown(key(KEY_DOWN)));
      EXPECT_EQ(mList->getSelectedCell(), Point2I(0, 9));
      EXPECT_TRUE(mList->onKeyDown(key(KEY_UP)));
      EXPECT_EQ(mList->getSelectedCell(), Point2I(0, 8));
      EXPECT_TRUE(mList->onKeyDown(key(KEY_HOME)));
      EXPECT_EQ(mList->getSelectedCell(), Point2I(0, 0));
      EXPECT_EQ(scroller->getScrollPosition().y, 0);
      // End, Down, Up and Home changed the selected cell three times without one callback.
      EXPECT_EQ(variable("$selects"), "0");

      // The callback receives the id of the selected row. Home left row 0 selected, so Down makes
      // it row 1, whose id is also 1.
      run("function List::onDeleteKey(%this, %id) { $deleted = %id; }"
          "List.altCommand = \"$returned = 1;\";");
      mList->onKeyDown(key(KEY_DOWN));
      mList->onKeyDown(key(KEY_DELETE));
      EXPECT_EQ(variable("$deleted"), "1");
      mList->onKeyDown(key(KEY_RETURN));
      EXPECT_EQ(variable("$returned"), "1");
      EXPECT_TRUE(mList->onKeyDown(key(KEY_PAGE_DOWN))) << "other keys go to the grid";
      EXPECT_EQ(variable("$selects"), "1");
   }

   TEST_F(TextList, AnEmptyListSortsAndMovesNothing)
   {
      // Sorting no rows has to return quietly, and End must not turn a row count of 0 into a row
      // number.
      run("List.sort(0); List.sortNumerical(0);");
      EXPECT_TRUE(mList->onKeyDown(key(KEY_END)));
      EXPECT_TRUE(mList->onKeyDown(key(KEY_HOME)));
      EXPECT_EQ(mList->getSelectedCell(), Point2I(-1, -1));
      EXPECT_EQ(run("return List.getSelectedId();"), "-1");
   }

   TEST_F(TextList, InsideAScrollControlTheCellsTakeItsWidth)
   {
      // The list asks for the parent's width before it is added, so the single short row "a" does
      // not decide the cell width as it would otherwise.
      run("new GuiScrollCtrl(Scroller) { profile = ListProfile; extent = \"200 50\"; hScrollBar = "
          "\"alwaysOff\";"
          " vScrollBar = \"alwaysOff\"; }; Content.add(Scroller);"
          "List.fitParentWidth = true; Scroller.add(List); List.addRow(1, \"a\");");
      EXPECT_EQ(mList->getCellSize().x, control<GuiScrollCtrl>("Scroller")->getContentExtent().x);
   }

   TEST_F(TextList, AScrolledListDrawsTheRowsThatMeetTheUpdateArea)
   {
      // Row i shows i % 7 + 1 letters, so the glyph counts tell the rows apart.
      for (S32 i = 0; i < 100; i++)
      {
         mList->addEntry(i, std::string(std::size_t(i % 7 + 1), 'x').c_str());
      }
      const S32 rowHeight = mList->getCellSize().y;
      // With a height of 0 the scroll position and the update area below would collapse and the
      // test would say nothing.
      ASSERT_GT(rowHeight, 0);
      // Scrolled 5 pixels into row 40, with room for three rows: rows 40 to 43 show.
      const S32 top = 40 * rowHeight + 5;
      // The reader returns the shapes recorded so far, so the count taken here lets the test look
      // at just what this one call draws.
      const std::size_t before = DrawingReader::shapes().size();
      // The list's origin lies above the area by the scrolled distance. The area spans 40 rows and
      // 5 pixels to 43 rows and 5 pixels of the list, so it cuts rows 40 and 43 and needs four
      // rows, not three.
      mList->onRender(Point2I(0, -top), RectI(0, 0, 200, 3 * rowHeight));
      const std::vector<DrawnShape> all = DrawingReader::shapes();
      const std::vector<DrawnShape> texts =
         only(std::vector<DrawnShape>(all.begin() + std::ptrdiff_t(before), all.end()), DrawnShape::TextRun);
      ASSERT_EQ(texts.size(), 4u);
      for (std::size_t k = 0; k < texts.size(); k++)
      {
         // The expected counts are 6, 7, 1 and 2 for rows 40 to 43, so drawing a wrong neighbour
         // would show.
         EXPECT_EQ(texts[k].glyphCount(), (40 + k) % 7 + 1) << "row " << 40 + k;
      }
   }

   TEST_F(TextList, FieldsAreDrawnAtTheirColumnsInTheRowsColours)
   {
      // An offset of -1 hides a column, so "two" is not drawn. One row is selected and the other
      // inactive, to see both special colours in a single frame.
      run("List.columns = \"0 -1\"; List.addRow(1, \"one\ttwo\"); List.addRow(2, \"off\"); "
          "List.setRowActive(2, false);"
          "List.setSelectedRow(0);");
      const Point2I origin = mList->getPosition();
      std::vector<DrawnShape> shapes = render(mList);
      std::vector<DrawnShape> texts = only(shapes, DrawnShape::TextRun);
      ASSERT_EQ(texts.size(), 2u) << "the hidden column draws nothing";
      EXPECT_EQ(texts[0].glyphCount(), 3u);
      EXPECT_EQ(texts[0].vertices[0].red, 4u) << "the selected row in the highlight colour";
      EXPECT_EQ(texts[1].vertices[0].red, 7u) << "an inactive row";
      const std::vector<DrawnShape> fills = only(shapes, DrawnShape::RectFill);
      ASSERT_FALSE(fills.empty());
      EXPECT_EQ(fills[0].color[0], 10u) << "the highlight box";
      EXPECT_EQ(fills[0].corners[0], origin.x + 1);

      run(
         "List.clear(); List.columns = \"0 100\"; List.clipColumnText = true; List.addRow(1, \"one\ttwo\");");
      // The recorded GL calls pile up over the test, so the search for the clip starts with those
      // of this frame.
      const std::size_t callsBefore = mGL.calls.size();
      shapes = render(mList);
      texts = only(shapes, DrawnShape::TextRun);
      ASSERT_EQ(texts.size(), 2u);
      // Clearing the rows dropped the earlier selection, so the text is back to the normal colour.
      EXPECT_EQ(texts[0].vertices[0].red, 1u);
      // The first field is clipped to 96 pixels from its start, then the clip is given back.
      std::vector<std::string> orthos;
      std::copy_if(mGL.calls.begin() + std::ptrdiff_t(callsBefore), mGL.calls.end(),
                   std::back_inserter(orthos),
                   [](const std::string& call) { return call.starts_with("glOrtho("); });
      // Fields start 4 pixels inside the cell and the next column is 100 further on, so a width of
      // 96 ends the first field 4 pixels before the second. With the list at x 10 this looks for
      // "glOrtho(14, 110, ".
      const std::string clipped =
         "glOrtho(" + std::to_string(origin.x + 4) + ", " + std::to_string(origin.x + 4 + 96) + ", ";
      // Matching the beginning leaves the vertical limits open. Other projections are set in the
      // same frame, so one match among them is enough.
      EXPECT_TRUE(std::any_of(orthos.begin(), orthos.end(),
                              [&clipped](const std::string& call) { return call.starts_with(clipped); }))
         << testing::PrintToString(orthos);
   }
}
