// Tab books under the canvas: tabs laid out on four sides with wrapping and stretched rows, pages
// placed under them, selection by index, name and click with "onTabSelected", only pages kept as
// children, pages made by addPage, and tabbing that wraps inside a page.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"

#include "gui/controls/guiButtonBaseCtrl.h"
#include "gui/controls/guiTabBookCtrl.h"
#include "gui/controls/guiTabPageCtrl.h"
#include "gui/editor/guiEditCtrl.h"

#include <string>
#include <vector>

namespace
{
   // Drives one tab book, placed under a canvas, through script calls, mouse input and direct
   // method calls, then checks tab rectangles, page rectangles, visibility, the active page and
   // the recorded callbacks. The setup makes a book of 400 by 300 with no pages, and most tests
   // first add pages, each of which becomes active as it arrives. Rendering tests read a list of
   // drawn shapes that keeps growing, so they note its length first and look only at what was
   // added.
   class TabBook : public GuiCanvasTest
   {
   protected:
      // The red values are 1 for the fill, 2 for the highlight, 3 for the inactive fill and 4 for
      // text, which the drawing tests rely on. The script callback appends every title and a space
      // to $selected, so that variable records the number and the order of selections.
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // The fake font advances 9 pixels a character and is 20 high. Colours told apart by
         // their red channel.
         run("new GuiControlProfile(TabProfile) { modal = true; fontType = \"Arial\"; fontSize = 12;"
             " fillColor = \"1 0 0\"; fillColorHL = \"2 0 0\"; fillColorNA = \"3 0 0\"; fontColor = \"4 0 0\"; };"
             "new GuiControlProfile(GuiTabPageProfile) { tab = true; canKeyFocus = true; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);"
             "new GuiTabBookCtrl(Book) { profile = TabProfile; };"
             "Content.add(Book); $selected = \"\";"
             "function Book::onTabSelected(%this, %title) { $selected = $selected @ %title @ \" \"; }");
         // The lookup by name works only once the script above has made the book.
         mBook = control<GuiTabBookCtrl>("Book");
      }

      // Pages are named Page0, Page1 and so on, with titles P0, P1. Numbering starts at 0 on every
      // call, so a second call on the same book would reuse the names.
      void addPages(U32 count)
      {
         for (U32 i = 0; i < count; ++i)
         {
            run("Book.add(new GuiTabPageCtrl(Page" + std::to_string(i) + ") { text = \"P" + std::to_string(i) +
                "\"; });");
         }
      }

      // Only x is read, so a tab that starts a new row shows up as a return to 0.
      std::vector<S32> tabLeftEdges() const
      {
         std::vector<S32> edges;
         for (U32 i = 0; i < mBook->getTabCount(); ++i)
         {
            edges.push_back(mBook->getTabBounds(i).point.x);
         }
         return edges;
      }

      // One digit a page in tab order, "010" meaning that only the second is visible. The child
      // index serves as the tab index, which holds because the book keeps nothing but pages as
      // children.
      std::string visiblePages() const
      {
         std::string result;
         for (U32 i = 0; i < mBook->getTabCount(); ++i)
         {
            result += static_cast<GuiControl*>(mBook->at(i))->isVisible() ? '1' : '0';
         }
         return result;
      }

      // Not owned. It dangles once script deletes the book, so a test doing that must fetch it
      // again or stop using it.
      GuiTabBookCtrl* mBook = nullptr;
   };

   TEST_F(TabBook, ThreeShortTabsSitInOneRowAboveThePageArea)
   {
      addPages(3);
      // Two characters need 2 * 9 + 14 = 32 pixels, less than the smallest tab width of 64, so the
      // tabs stand 64 apart.
      EXPECT_EQ(tabLeftEdges(), (std::vector<S32>{0, 64, 128}));
      EXPECT_EQ(mBook->getTabBounds(2), RectI(128, 0, 64, 24));
      EXPECT_EQ(mBook->getTabRect(), RectI(0, 0, 400, 24));
      // The strip's 24 pixels come off the book's height of 300.
      EXPECT_EQ(mBook->getPageRect(), RectI(0, 24, 400, 276));
      EXPECT_EQ(control("Page0")->getBounds(), RectI(0, 24, 400, 276));
      EXPECT_EQ(mBook->getActivePage(), control("Page2")) << "a new page is selected";
      EXPECT_EQ(visiblePages(), "001");
      EXPECT_EQ(variable("$selected"), "P0 P1 P2 ");
   }

   TEST_F(TabBook, TabsThatDoNotFitWrapAndEveryFullRowIsStretched)
   {
      addPages(7);
      // Six tabs of 64 take 384 and a seventh would pass 400. The 16 pixels left are shared as
      // whole numbers, 2 for each tab, so the first row's tabs are 66 wide and end at 396.
      EXPECT_EQ(tabLeftEdges(), (std::vector<S32>{0, 66, 132, 198, 264, 330, 0}));
      EXPECT_EQ(mBook->getTabBounds(5), RectI(330, 0, 66, 24)) << "4 pixels are left over";
      EXPECT_EQ(mBook->getTabBounds(6), RectI(0, 24, 64, 24)) << "the last row is not stretched";
      EXPECT_EQ(mBook->getTabRect(), RectI(0, 0, 400, 48));
      EXPECT_EQ(mBook->getPageRect(), RectI(0, 48, 400, 252));
   }

   TEST_F(TabBook, AFirstTabWiderThanTheBookStartsOnTheSecondRow)
   {
      run("Book.add(new GuiTabPageCtrl(Wide) { text = \"" + std::string(50, 'w') + "\"; });");
      // The text and its margin make 464 pixels, more than 400, so the tab wraps although nothing
      // stands before it. The empty first row still counts in the strip's height.
      EXPECT_EQ(mBook->getTabBounds(0), RectI(0, 24, 50 * 9 + 14, 24));
      EXPECT_EQ(mBook->getTabRect(), RectI(0, 0, 400, 48));
   }

   TEST_F(TabBook, TabsGoOnEachSideAfterAChangeFromScriptBeforeTheNextFrame)
   {
      struct Case
      {
         const char* position;
         // The second tab is compared because its offset of 64 shows whether the tabs run across
         // or down.
         RectI secondTab;
         RectI strip;
         RectI pages;
      };
      // At the sides a tab is 24 wide and 64 high, and the strip takes its 24 pixels from the
      // width: 400 - 24 = 376. Top comes last so that the height check after the loop starts from
      // the usual layout.
      const Case cases[] = {
         {"Bottom", RectI(64, 276, 64, 24), RectI(0, 276, 400, 24), RectI(0, 0, 400, 276)},
         {"Left", RectI(0, 64, 24, 64), RectI(0, 0, 24, 300), RectI(24, 0, 376, 300)},
         {"Right", RectI(376, 64, 24, 64), RectI(376, 0, 24, 300), RectI(0, 0, 376, 300)},
         {"Top", RectI(64, 0, 64, 24), RectI(0, 0, 400, 24), RectI(0, 24, 400, 276)},
      };
      addPages(2);
      for (const Case& c : cases)
      {
         // The word goes in without quotes, since the script language takes a bare word as a
         // string.
         run(std::string("Book.TabPosition = ") + c.position + ";");
         // This does the work that comes before drawing a frame, and the rectangles are read only
         // after it.
         mCanvas->preRender();
         EXPECT_EQ(mBook->getTabBounds(1), c.secondTab) << c.position;
         EXPECT_EQ(mBook->getTabRect(), c.strip) << c.position;
         EXPECT_EQ(control("Page1")->getBounds(), c.pages) << c.position;
      }
      run("Book.TabHeight = 30;");
      mCanvas->preRender();
      EXPECT_EQ(control("Page1")->getBounds(), RectI(0, 30, 400, 270));
   }

   TEST_F(TabBook, ANewTitleLaysTheTabsOutAgain)
   {
      addPages(2);
      // Ten characters make the first tab 10 * 9 + 14 = 104 wide, which moves the second. No
      // preRender is needed for this change.
      run("Page0.setText(\"" + std::string(10, 'x') + "\");");
      EXPECT_EQ(tabLeftEdges(), (std::vector<S32>{0, 104}));
   }

   TEST_F(TabBook, OtherControlsMoveIntoTheActivePageOrWithoutOneToTheParent)
   {
      // The capture has to exist before the button is added, or the two warnings would be missed.
      ConsoleCapture console;
      run("Book.add(new GuiButtonCtrl(Early));");
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{
                   "GuiTabBookCtrl::onChildAdded - attempting to add NON GuiTabPageCtrl as child page",
                   "GuiTabBookCtrl::onChildAdded - unable to find active page to reassign ownership of new child "
                   "control to, placing on parent"}));
      EXPECT_EQ(control("Early")->getParentControl(), control("Content"));

      // Page1 was added last and is therefore active, so the next button lands in it and gets no
      // tab.
      addPages(2);
      run("Book.add(new GuiButtonCtrl(Late));");
      EXPECT_EQ(control("Late")->getParentControl(), control("Page1"));
      EXPECT_EQ(mBook->getTabCount(), 2u);
   }

   TEST_F(TabBook, PagesAreSelectedByIndexAndByNameIgnoringCase)
   {
      addPages(3);
      // Valid indices are 0 to 2. One past the end and a negative one are both ignored, without a
      // callback and without hiding the current page.
      run("$selected = \"\"; Book.selectPage(3); Book.selectPage(-1);");
      EXPECT_EQ(variable("$selected"), "");
      EXPECT_EQ(visiblePages(), "001");
      run("Book.selectPage(0); Book.selectPage(0);");
      EXPECT_EQ(variable("$selected"), "P0 P0 ") << "also when it was active";
      EXPECT_EQ(visiblePages(), "100");
      run("Book.selectPageName(\"p1\");");
      EXPECT_EQ(mBook->getActivePage(), control("Page1"));
      EXPECT_EQ(visiblePages(), "010");
      // A name that matches no page hides them all, while the active page stays the last one
      // selected.
      run("Book.selectPageName(\"nothing\");");
      EXPECT_EQ(visiblePages(), "000");
      EXPECT_EQ(mBook->getActivePage(), control("Page1"));
   }

   TEST_F(TabBook, APressOnATabSelectsItsPageAndTheHoveredTabIsRemembered)
   {
      addPages(3);
      run("$selected = \"\";");
      // The second tab covers x 64 to 127, so 70 lies inside it.
      moveTo(70, 10);
      EXPECT_EQ(mCanvas->getMouseOverControl(), mBook) << "the book takes the mouse over its tabs";
      EXPECT_EQ(mBook->getHoverPage(), control("Page1"));
      mouseButton(KEY_BUTTON0, SI_MAKE);
      mouseButton(KEY_BUTTON0, SI_BREAK);
      EXPECT_EQ(mBook->getActivePage(), control("Page1"));
      EXPECT_EQ(variable("$selected"), "P1 ");
      // These events go straight to the book instead of through the canvas; 300 is still within
      // the strip but beyond the third tab, which ends at 192.
      GuiEventInfo event;
      event.mousePoint = Point2I(300, 10);
      mBook->onMouseMove(event);
      EXPECT_EQ(mBook->getHoverPage(), nullptr) << "past the last tab";
      // The hover is set again first, so that leaving has something to clear.
      event.mousePoint = Point2I(70, 10);
      mBook->onMouseMove(event);
      mBook->onMouseLeave(event);
      EXPECT_EQ(mBook->getHoverPage(), nullptr);

      moveTo(300, 100);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      mouseButton(KEY_BUTTON0, SI_BREAK);
      EXPECT_EQ(mBook->getActivePage(), control("Page1")) << "the empty page lets the press through";
      // The third tab covers x 128 to 191 and y 0 to 23. Its far edges are exclusive, so 191 hits
      // and 192 does not.
      EXPECT_EQ(mBook->findHitTab(Point2I(191, 23)), control("Page2"));
      EXPECT_EQ(mBook->findHitTab(Point2I(192, 10)), nullptr);

      // As the canvas's content itself.
      run("Canvas.setContent(Book);");
      // The third tab is pressed because Page1 is active at this point, so a press that did
      // nothing would show.
      moveTo(140, 10);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      mouseButton(KEY_BUTTON0, SI_BREAK);
      EXPECT_EQ(mBook->getActivePage(), control("Page2"));
   }

   TEST_F(TabBook, InTheGuiEditorPressesSelectPagesAndTheEditorSelectsThem)
   {
      addPages(2);
      GuiEventInfo event;
      event.mousePoint = Point2I(10, 10);
      // Page1 was active after being added, so the change to Page0 comes from this press.
      EXPECT_TRUE(mBook->onMouseDownEditor(event, Point2I(0, 0))) << "without an editor too";
      EXPECT_EQ(mBook->getActivePage(), control("Page0"));

      run("new GuiEditCtrl(Editor); Content.add(Editor);");
      GuiEditCtrl* editor = control<GuiEditCtrl>("Editor");
      // Adding the edit control to the content is what turns the editor on; the checks below
      // depend on it.
      ASSERT_TRUE(sGuiEditorActive);
      editor->setCurrentAddSet(mBook);
      event.mousePoint = Point2I(70, 10);
      EXPECT_TRUE(mBook->onMouseDownEditor(event, Point2I(0, 0)));
      EXPECT_EQ(editor->getSelection(), std::vector<GuiControl*>{control("Page1")});
      // This point is below the tabs, so the book does not take the press and the editor's
      // selection stays as it was.
      event.mousePoint = Point2I(300, 100);
      editor->setCurrentAddSet(nullptr, false);
      EXPECT_FALSE(mBook->onMouseDownEditor(event, Point2I(0, 0)));
      EXPECT_EQ(editor->getSelection(), std::vector<GuiControl*>{control("Page1")});

      // The page answers false as well, yet it makes itself the editor's selection.
      EXPECT_FALSE(control("Page0")->onMouseDownEditor(event, Point2I(0, 0)));
      EXPECT_EQ(editor->getSelection(), std::vector<GuiControl*>{control("Page0")});
   }

   TEST_F(TabBook, APressOnAPageGoesToTheControlUnderIt)
   {
      addPages(1);
      run("Page0.add(new GuiButtonCtrl(Inside) { profile = TabProfile; position = \"10 10\"; });");
      GuiEventInfo event;
      // The page starts at y 24 and the button at 10 10 within it, so this point is 10 pixels
      // inside the button both ways.
      event.mousePoint = Point2I(20, 44);
      control("Page0")->onMouseDown(event);
      EXPECT_TRUE(control<GuiButtonBaseCtrl>("Inside")->isDepressed());
      // The button is released first, so the second press is judged from a button that is up.
      control("Inside")->onMouseUp(event);
      event.mousePoint = Point2I(300, 200);
      control("Page0")->onMouseDown(event);
      EXPECT_FALSE(control<GuiButtonBaseCtrl>("Inside")->isDepressed());
   }

   TEST_F(TabBook, APageThatGoesTakesItsTabAndTheFirstPageBecomesActive)
   {
      addPages(3);
      run("Page2.delete();");
      EXPECT_EQ(mBook->getTabCount(), 2u);
      EXPECT_EQ(mBook->getActivePage(), control("Page0"));
      EXPECT_EQ(visiblePages(), "00") << "made active without being shown";
      // Moving a page to another parent costs the book its tab just as deleting the page does.
      run("Content.add(Page1);");
      EXPECT_EQ(mBook->getTabCount(), 1u);
      run("Page1.delete(); Page0.delete();");
      EXPECT_EQ(mBook->getActivePage(), nullptr);
      EXPECT_EQ(mBook->findHitTab(Point2I(5, 5)), nullptr);
   }

   TEST_F(TabBook, AddPageNamesEveryPageWithTheBookIdAndZero)
   {
      run("Book.addPage(); Book.addPage();");
      ASSERT_EQ(mBook->getTabCount(), 2u);
      // The number at the end is 0 for both pages, so they share one name and the loop reaches
      // them by index instead of looking them up.
      const std::string name = "TabBookPage" + std::to_string(mBook->getId()) + "_0";
      for (U32 i = 0; i < 2; ++i)
      {
         GuiControl* page = static_cast<GuiControl*>(mBook->at(i));
         EXPECT_STREQ(page->getName(), name.c_str());
         EXPECT_EQ(page->getControlProfile(), control<GuiControlProfile>("GuiTabPageProfile"));
      }
   }

   TEST_F(TabBook, ACallbackThatDeletesTheBookEndsTheSelection)
   {
      addPages(2);
      // The callback is replaced only after the pages are added, because each addition selects a
      // page and would already delete the book. Afterwards mBook dangles, so the check goes by
      // name.
      run("function Book::onTabSelected(%this, %title) { %this.delete(); }  Book.selectPage(0);");
      EXPECT_EQ(control("Book"), nullptr);
   }

   TEST_F(TabBook, TabbingWrapsFromTheLastStopOfAPageToItsFirst)
   {
      addPages(1);
      // This profile has tab and canKeyFocus set, which makes the two text controls stops for
      // tabbing.
      run("Page0.add(new GuiTextCtrl(First) { profile = GuiTabPageProfile; });"
          "Page0.add(new GuiTextCtrl(Second) { profile = GuiTabPageProfile; });");
      for (const char* name : {"First", "Second"})
      {
         control(name)->setActiveState(true);
      }
      GuiTabPageCtrl* page = control<GuiTabPageCtrl>("Page0");
      // With two stops, next and previous both lead to the other one; going on from Second or back
      // from First is the wrapping case.
      EXPECT_EQ(page->findNextTabable(control("First")), control("Second"));
      EXPECT_EQ(page->findNextTabable(control("Second")), control("First"));
      EXPECT_EQ(page->findPrevTabable(control("First")), control("Second"));
      EXPECT_EQ(page->findPrevTabable(control("Second")), control("First"));
      EXPECT_EQ(page->findNextTabable(control("Content")), nullptr) << "not inside the page";
   }

   TEST_F(TabBook, ASkinOfNinePiecesDrawsTheTabsAsThreePieceFramesAndFillsTheBackground)
   {
      run("new GuiControlProfile(SkinnedTabs : TabProfile);");
      // The skin is put on the profile before a book uses it.
      keepSkin(control<GuiControlProfile>("SkinnedTabs"), "tabSkin", 9);
      run("Book.delete(); new GuiTabBookCtrl(Book) { profile = SkinnedTabs; }; Content.add(Book);");
      // The book from the setup is gone, so the pointer must be renewed before addPages and the
      // calls below.
      mBook = control<GuiTabBookCtrl>("Book");
      addPages(2);
      const std::size_t before = DrawingReader::shapes().size();
      mBook->onRender(Point2I(0, 0), mBook->getBounds());
      std::vector<DrawnShape> drawn = DrawingReader::shapes();
      std::size_t bitmaps = 0;
      std::vector<unsigned> fills;
      for (std::size_t i = before; i < drawn.size(); ++i)
      {
         bitmaps += drawn[i].kind == DrawnShape::Bitmap ? 1 : 0;
         if (drawn[i].kind == DrawnShape::RectFill)
         {
            // The red channel alone identifies the profile colour.
            fills.push_back(drawn[i].color[0]);
         }
      }
      EXPECT_EQ(bitmaps, 6u) << "three pieces a tab";
      EXPECT_EQ(fills, std::vector<unsigned>{1}) << "the background only";
   }

   TEST_F(TabBook, TabsAreFilledByStateWithTheirTitlesAcrossOrTurnedOnTheSides)
   {
      addPages(2);
      GuiEventInfo hover;
      hover.mousePoint = Point2I(10, 10);
      // The pointer is over the first tab while the second page is active, so the two states fall
      // on different tabs.
      mBook->onMouseMove(hover);
      const std::size_t before = DrawingReader::shapes().size();
      mBook->onRender(Point2I(0, 0), mBook->getBounds());
      std::vector<DrawnShape> drawn = DrawingReader::shapes();
      // Shapes from before this render are dropped, leaving only the book's own in drawing order.
      drawn.erase(drawn.begin(), drawn.begin() + std::ptrdiff_t(before));
      std::vector<unsigned> fills;
      std::vector<DrawnShape> titles;
      for (const DrawnShape& shape : drawn)
      {
         if (shape.kind == DrawnShape::RectFill)
         {
            fills.push_back(shape.color[0]);
         }
         else if (shape.kind == DrawnShape::TextRun)
         {
            titles.push_back(shape);
         }
      }
      // The active tab uses the plain fill colour, the same as the background; only the hovered
      // one differs.
      EXPECT_EQ(fills, (std::vector<unsigned>{1, 2, 1})) << "background, hovered tab, active tab";
      ASSERT_EQ(titles.size(), 2u);
      EXPECT_EQ(titles[1].color[0], 4u);
      EXPECT_FLOAT_EQ(titles[1].vertices[0].x - titles[0].vertices[0].x, 64.0f) << "left justified";

      run("Book.TabPosition = Left;");
      mCanvas->preRender();
      const std::size_t sideBefore = DrawingReader::shapes().size();
      mBook->onRender(Point2I(0, 0), mBook->getBounds());
      drawn = DrawingReader::shapes();
      drawn.erase(drawn.begin(), drawn.begin() + std::ptrdiff_t(sideBefore));
      for (const DrawnShape& shape : drawn)
      {
         if (shape.kind == DrawnShape::TextRun)
         {
            ASSERT_GE(shape.glyphCount(), 2u);
            // A glyph has four vertices, so index 4 is the second glyph's first corner. Equal x
            // with different y means the text runs along the side, which needs at least two glyphs
            // to see.
            EXPECT_FLOAT_EQ(shape.vertices[0].x, shape.vertices[4].x) << "glyphs follow each other up the tab";
            EXPECT_NE(shape.vertices[0].y, shape.vertices[4].y);
         }
      }
   }
}
