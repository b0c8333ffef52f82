// The list box: items and their selection from script with the callbacks each change sends,
// single and multiple selection by mouse with Ctrl and Shift, double clicks, sizing by the
// string-manager texts of the keys, swatches, and the warnings of bad indices and colours.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"
#include "support/scratchHome.h"

#include "game/stringManager.h"
#include "gui/controls/guiListBoxCtrl.h"

#include <filesystem>
#include <fstream>

namespace
{
   // Fills a list box with five items and checks how selection, insertion, deletion, clicks,
   // sizing and drawing treat them. The script callbacks onSelect and onUnSelect append to $log,
   // and log() returns that text and empties it, so a check sees only what happened since the last
   // one. Clicks are built as events and handed straight to onMouseDown, with the row turned into
   // a canvas position. Tests that need string texts load them from a scratch directory, which
   // TearDown leaves after resetting the string manager.
   class ListBox : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         run("new GuiControlProfile(ListProfile) { fontType = \"Arial\"; fontSize = 14; fontColor = \"1 2 3\";"
             " fillColor = \"10 11 12\"; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);"
             "new GuiListBoxCtrl(Box) { profile = ListProfile; position = \"10 20\"; extent = \"100 100\"; };"
             "Content.add(Box);"
             "function Box::onSelect(%this, %index, %text) { $log = $log @ \"select \" @ %index @ \" \" @ %text @ \";\"; }"
             "function Box::onUnSelect(%this, %index, %text) { $log = $log @ \"unselect \" @ %index @ \";\"; }"
             "$log = \"\";");
         mBox = control<GuiListBoxCtrl>("Box");
         for (const char* item : {"zero", "one", "two", "three", "four"})
         {
            run(std::string("Box.addItem(\"") + item + "\");");
         }
      }

      void TearDown() override
      {
         // The string manager is a shared instance, so its texts would otherwise carry over into
         // the next test. It is reset before the directory its file came from is left.
         StringManager::getInstance().resetForTests();
         // An empty root means loadStrings was not called, and then there is no scratch home to
         // leave.
         if (!mTexts.mRoot.empty())
         {
            mTexts.leave();
         }
         GuiCanvasTest::TearDown();
      }

      // A press on a row, in canvas coordinates.
      void click(S32 row, U8 modifier = 0, U8 clicks = 1)
      {
         GuiEventInfo event;
         event.modifier = modifier;
         event.mouseClickCount = clicks;
         // The box's top left corner is at 10, 20, so x 15 lies inside it and the extra 3 puts y
         // within the row. With rows 22 high, row 1 gives 20 + 22 + 3 = 45.
         event.mousePoint = Point2I(15, 20 + row * rowHeight() + 3);
         mBox->onMouseDown(event);
      }

      // A row is the font's height plus 2.
      static S32 rowHeight() { return S32(FakePlatformFont::Height) + 2; }

      // Loads a string file of these lines as the level's texts.
      void loadStrings(const std::string& lines)
      {
         // The scratch home is entered before the file is written there and loaded through the
         // relative path texts/. A failed assertion leaves only this helper, not the test that
         // called it.
         ASSERT_TRUE(mTexts.enter("orbrix-list-strings"));
         std::filesystem::create_directories(mTexts.path("texts"));
         // The stream is a temporary and closes at the end of the statement, so the file is
         // complete before it is loaded.
         std::ofstream(mTexts.path("texts/level.txt"), std::ios::binary) << lines;
         run("StringManagerSetPath(\"texts/\");");
         ASSERT_EQ(run("return StringManagerLoad(\"level.txt\", false);"), "1");
      }

      ScratchHome mTexts;

      std::string log()
      {
         const std::string text = variable("$log");
         Con::setVariable("$log", "");
         return text;
      }

      GuiListBoxCtrl* mBox = nullptr;
   };

   TEST_F(ListBox, ScriptSelectionReportsIndicesInListOrder)
   {
      // With nothing selected the answer is -1, not an empty string.
      EXPECT_EQ(run("return Box.getSelectedItems();"), "-1");
      run("Box.setSelected(3); Box.setSelected(1);");
      EXPECT_EQ(log(), "select 3 three;select 1 one;");
      // The items come in list order although 3 was selected first. Several indices end in a
      // blank, while a single one, as further down, has none.
      EXPECT_EQ(run("return Box.getSelectedItems();"), "1 3 ");
      EXPECT_EQ(run("return Box.getSelCount();"), "2");
      EXPECT_EQ(run("return Box.getSelectedItem();"), "1");
      run("Box.setSelected(1, false);");
      EXPECT_EQ(log(), "unselect 1;");
      EXPECT_EQ(run("return Box.getSelectedItems();"), "3");
      run("Box.setSelected(3);");
      EXPECT_EQ(log(), "") << "an item already selected sends nothing";

      // Without a second argument the range runs to the last item.
      run("Box.clearSelection(); Box.setCurSelRange(2);");
      EXPECT_EQ(run("return Box.getSelectedItems();"), "2 3 4 ");
      // The ends may come in either order: -5 is held to 0, and the range from 3 down to it
      // selects 0 to 3.
      run("Box.clearSelection(); Box.setCurSelRange(3, -5);");
      EXPECT_EQ(run("return Box.getSelectedItems();"), "0 1 2 3 ") << "both ends are held to the items";
      // Here -1 clears the selection, whereas -2 draws the out of range warning in the table
      // further down.
      run("Box.setCurSel(-1);");
      EXPECT_EQ(run("return Box.getSelCount();"), "0");

      run("Box.setMultipleSelection(false); $log = \"\"; Box.setCurSel(1); Box.setCurSel(4);");
      EXPECT_EQ(log(), "select 1 one;select 4 four;") << "a single selection is replaced without onUnSelect";
      EXPECT_EQ(run("return Box.getSelectedItems();"), "4");
   }

   TEST_F(ListBox, ItemsAreInsertedFoundAndDeletedByIndex)
   {
      // From five items, first goes to index 0, last is asked for at 99 and lands at 6, and below
      // lands at 7.
      run("Box.insertItem(\"first\", 0); Box.insertItem(\"last\", 99); Box.insertItem(\"below\", -3);");
      EXPECT_EQ(run("return Box.getItemCount();"), "8");
      EXPECT_EQ(run("return Box.getItemText(0);"), "first");
      EXPECT_EQ(run("return Box.getItemText(6);"), "last");
      EXPECT_EQ(run("return Box.getItemText(7);"), "below") << "a negative index is out of range and appends";
      // The search ignores case unless the second argument is true. The item two stands at 3
      // because first was put before it.
      EXPECT_EQ(run("return Box.findItemText(\"TWO\");"), "3");
      EXPECT_EQ(run("return Box.findItemText(\"TWO\", true);"), "-1");
      run("Box.setItemText(3, \"deux\");");
      EXPECT_EQ(run("return Box.getItemText(3);"), "deux");

      // Items 2 and 5 are selected; deleting 2 drops it from the selection and moves the other
      // from 5 to 4.
      run("Box.setSelected(2); Box.setSelected(5); Box.deleteItem(2);");
      EXPECT_EQ(run("return Box.getSelectedItems();"), "4") << "the deleted item leaves the selection";
      const S32 height = mBox->getExtent().y;
      run("Box.deleteItem(0);");
      EXPECT_EQ(mBox->getExtent().y, height) << "deleting does not resize";
      run("Box.clearItems();");
      EXPECT_EQ(run("return Box.getItemCount();"), "0");
      EXPECT_EQ(run("return Box.getSelCount();"), "0");
   }

   TEST_F(ListBox, SelectionAndTheLastClickFollowTheirItemsAsOthersComeAndGo)
   {
      // The selected 3 and 1 become 4 and 2 after the insertion at 0, and the one at 3 moves only
      // the 4, to 5. The two deletions below take them back to 3 and 1 by way of 4 and 1.
      run("Box.setSelected(3); Box.setSelected(1); Box.insertItem(\"new\", 0); Box.insertItem(\"mid\", 3);");
      EXPECT_EQ(run("return Box.getSelectedItems();"), "2 5 ");
      run("Box.deleteItem(0); Box.deleteItem(3);");
      EXPECT_EQ(run("return Box.getSelectedItems();"), "1 3 ");
      log();
      run("Box.setMultipleSelection(false); Box.setCurSel(1);");
      EXPECT_EQ(log(), "") << "the most recently selected item is still the first of the selection";

      run("Box.setMultipleSelection(true); Box.clearSelection();");
      click(3);
      // The last click was on row 3. Two insertions at the top move that item to 5, so the Shift
      // click on row 1 must select 1 to 5.
      run("Box.insertItem(\"new\", 0); Box.insertItem(\"new\", 0);");
      log();
      click(1, 1);
      EXPECT_EQ(run("return Box.getSelectedItems();"), "1 2 3 4 5 ") << "Shift extends from the moved item";
   }

   TEST_F(ListBox, ACallbackThatTakesTheClickedItemAwayEndsTheClick)
   {
      run("function Box::onSelect(%this, %index, %text) { %this.insertItem(\"before\", 0); }"
          "function Box::onMouseDown(%this, %modifier, %point, %clicks) { $down = %clicks; }");
      // onSelect inserts an item at the top while the click is still being handled, which moves
      // the clicked item from 2 to 3. onMouseDown must follow all the same.
      click(2);
      EXPECT_EQ(variable("$down"), "1") << "an item moved by the callback is still clicked";
      run("function Box::onSelect(%this, %index, %text) { %this.deleteItem(%index); } $down = \"\";");
      click(4);
      EXPECT_EQ(variable("$down"), "") << "a deleted item ends the click";
      // Five items, one inserted by the first click and one deleted by the second, leave five.
      EXPECT_EQ(run("return Box.getItemCount();"), "5");
   }

   TEST_F(ListBox, BadIndicesAndColoursWarn)
   {
      struct Case
      {
         const char* script;
         const char* warning;
      };
      // Index 5 is the first one past the five items. The texts are compared word for word,
      // including those that carry another method's name, such as clearItemColor reporting as
      // setItemColor.
      const Case cases[] = {
         {"Box.setCurSel(5);", "GuiListBoxCtrl::setCurSel - index out of range!"},
         {"Box.setCurSel(-2);", "GuiListBoxCtrl::setCurSel - index out of range!"},
         {"Box.deleteItem(5);", "GuiListBoxCtrl::deleteItem - index out of range!"},
         {"Box.setItemColor(9, \"1 0 0\");", "GuiListBoxCtrl::setItemColor - invalid index"},
         {"Box.clearItemColor(-1);", "GuiListBoxCtrl::setItemColor - invalid index"},
         {"Box.findItemText(\"\");", "GuiListBoxCtrl::findItemText - No Text Specified!"},
         {"Box.setSelected(5);", "GuiListBoxCtrl::addSelection- index out of range!"},
         {"Box.setSelected(5, false);", "GuiListBoxCtrl::removeSelection - index out of range!"},
         {"Box.getItemText(5);", "GuiListBoxCtrl::getItemText - index out of range!"},
         {"Box.setItemText(-1, \"x\");", "GuiListBoxCtrl::getItemText - index out of range!"},
         {"Box.addItem(\"red\", \"1 0\");", "GuiListBoxCtrl::addItem() - Invalid number of parameters for the color!"},
         {"Box.setItemColor(0, \"1 0 0 1\");",
          "GuiListBoxCtrl::addItem() - Invalid number of parameters for the color!"},
         {"Box.addItem(\"none\", \"-1 -1 -1\");", "GuiListBoxCtrl::insertItem - cannot add NULL color"},
      };
      for (const Case& warningCase : cases)
      {
         // A new capture for each case keeps its count at exactly one line.
         ConsoleCapture capture;
         run(warningCase.script);
         ASSERT_EQ(capture.lines().size(), 1u) << warningCase.script;
         EXPECT_EQ(capture.lines()[0].level, 1) << warningCase.script;
         EXPECT_EQ(capture.lines()[0].text, warningCase.warning) << warningCase.script;
      }
      EXPECT_EQ(run("return Box.getItemCount();"), "5") << "refused items are not added";
   }

   TEST_F(ListBox, SingleSelectionClicksSelectAndDoubleClicksRunAltCommand)
   {
      run("$doubles = 0; $alt = 0; Box.setMultipleSelection(false); Box.altCommand = \"$alt++;\";"
          "function Box::onDoubleClick(%this) { $doubles++; }");
      click(2);
      click(4);
      EXPECT_EQ(log(), "select 2 two;select 4 four;");
      click(4);
      EXPECT_EQ(log(), "") << "clicking the selected row again sends nothing";
      // The double click must run both the onDoubleClick callback and altCommand, each once.
      click(4, 0, 2);
      EXPECT_EQ(variable("$doubles"), "1");
      EXPECT_EQ(variable("$alt"), "1");
      // Row 9 would be at y 221, below the five rows that end at 130.
      click(9);
      EXPECT_EQ(run("return Box.getSelectedItems();"), "4") << "a click below the items does nothing";
   }

   TEST_F(ListBox, MultipleSelectionClicksToggleWithCtrlAndExtendWithShift)
   {
      run("function Box::onMouseDown(%this, %modifier, %point, %clicks) { $down = %modifier @ \"|\" @ %point @ \"|\" @ %clicks; }");
      click(1);
      EXPECT_EQ(variable("$down"), "0|15.000000 45.000000|1");
      // Modifier values 4 and 8 both act as Ctrl in this test, and 1 acts as Shift.
      click(3, 4);
      EXPECT_EQ(run("return Box.getSelectedItems();"), "1 3 ");
      log();
      click(3, 8);
      EXPECT_EQ(log(), "unselect 3;") << "Ctrl on a selected row deselects it";
      // Row 1 is still selected, so this click sends nothing, but it makes row 1 the start of the
      // next Shift range. The click before it was on row 3.
      click(1);
      click(4, 1);
      EXPECT_EQ(run("return Box.getSelectedItems();"), "1 2 3 4 ");
      EXPECT_EQ(log(), "select 2 two;select 3 three;select 4 four;") << "rows already selected send nothing";
      click(0);
      EXPECT_EQ(run("return Box.getSelectedItems();"), "0") << "a plain click starts again";
   }

   TEST_F(ListBox, KeysShowAndSizeByTheirStringManagerText)
   {
      loadStrings("four = a much longer text\n");
      run("Box.setUseInternalBounds(false);");
      mBox->updateSize();
      // The text has 15 letters and 3 blanks. With letters 9 and blanks 5 wide that is 6 + 135 +
      // 15 = 156, and five rows of 22 make the height 110.
      const S32 width = 6 + 15 * FakePlatformFont::Advance + 3 * FakePlatformFont::SpaceAdvance;
      EXPECT_EQ(mBox->getExtent(), Point2I(width, 5 * rowHeight()));
      EXPECT_EQ(run("return Box.findItemText(\"four\");"), "4") << "the key is found, not the text";

      const std::vector<DrawnShape> texts = only(render(mBox), DrawnShape::TextRun);
      ASSERT_EQ(texts.size(), 5u);
      // Blanks draw no glyph, so only the 15 letters count.
      EXPECT_EQ(texts[4].glyphCount(), 15u);
   }

   TEST_F(ListBox, SizesToTheWidestTextAsItemsAndTextsChange)
   {
      run("Box.setUseInternalBounds(false);");
      mBox->updateSize();
      const S32 advance = FakePlatformFont::Advance;
      const S32 space = FakePlatformFont::SpaceAdvance;
      // Takes off the fixed 6 that the box adds to its widest text.
      auto width = [&] { return mBox->getExtent().x - 6; };
      EXPECT_EQ(width(), 5 * advance) << "three";

      run("Box.addItem(\"a longer one\");");
      EXPECT_EQ(width(), 10 * advance + 2 * space);
      // Each change below leaves a widest text that adding a short item must find again.
      run("Box.deleteItem(5); Box.addItem(\"x\");");
      EXPECT_EQ(width(), 5 * advance) << "the deleted item no longer counts";
      run("Box.setItemText(2, \"abcdefgh\"); Box.addItem(\"yy\");");
      EXPECT_EQ(width(), 8 * advance) << "a replaced text counts";
      // The item yy is already in the list. Only its text grows, so a width remembered from when
      // it was added would be too small.
      loadStrings("yy = a much longer text\n");
      run("Box.addItem(\"z\");");
      EXPECT_EQ(width(), 15 * advance + 3 * space) << "a key's new text counts";
      run("Box.clearItems(); Box.addItem(\"ab\");");
      EXPECT_EQ(width(), 2 * advance);
      EXPECT_EQ(run("return Box.getItemCount();"), "1");
   }

   TEST_F(ListBox, SwatchesAndSelectionFillsAreDrawnBeforeTheTexts)
   {
      run("Box.clearItems(); Box.addItem(\"red\", \"1 0 0\"); Box.addItem(\"plain\"); Box.setSelected(1);"
          "Box.setSelectColor(40, 50, 60, 255);");
      const std::vector<DrawnShape> fills = only(render(mBox), DrawnShape::RectFill);
      // The red item gives two fills, outline and swatch, and the selected row gives the third.
      // The item without a colour adds no swatch.
      ASSERT_EQ(fills.size(), 3u);
      EXPECT_EQ(fills[0].color[0], 0u) << "the swatch's black outline";
      EXPECT_EQ(fills[0].corners[2] - fills[0].corners[0], 7);
      // The item's colour is given from 0 to 1 and drawn as 0 to 255, while setSelectColor above
      // takes 0 to 255 directly.
      EXPECT_EQ(fills[1].color[0], 255u) << "the swatch";
      EXPECT_EQ(fills[2].color[0], 40u) << "the selected row in the select colour";
   }
}
