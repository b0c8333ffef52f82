// Forms under the canvas: one content child (another goes to the parent), a caption shortened
// with "..." to fit the caption bar of the profile's skin, "onResize" after resizes, dragging a
// movable form inside its parent, and what the form draws.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"

#include "gui/controls/guiMenuBar.h"
#include "gui/controls/guiFormCtrl.h"

#include <string>
#include <vector>

namespace
{
   class FormControl : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // Pieces 0 and 1 are 20 x 20, the bar's ends 4 and 10 wide, its middle 6, all 20 high.
         std::vector<std::string> rows(22, std::string(65, '#'));
         // The skin is 65 columns by 22 rows of '#' with the pieces cut out as '.'. They start at
         // columns 0, 21, 42, 47 and 54, so one column of '#' stands between neighbours, and rows
         // 0 and 21 stay whole.
         for (U32 row = 1; row <= 20; ++row)
         {
            for (const auto& [x, width] : std::vector<std::pair<U32, U32>>{{0, 20}, {21, 20}, {42, 4}, {47, 6}, {54, 10}})
            {
               rows[row].replace(x, width, std::string(width, '.'));
            }
         }
         keepRowsBitmap("formSkin", rows);
         // The two font colours differ in red, 5 against 6, so the first colour component of a
         // drawn text tells which one it took.
         run("new GuiControlProfile(FormProfile) { modal = true; fontType = \"Arial\"; fontSize = 12;"
             " fontColor = \"5 0 0\"; fontColorHL = \"6 0 0\"; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);"
             "$resized = 0;");
         control<GuiControlProfile>("FormProfile")->mBitmapName = StringTable::insert("formSkin");
      }

      // The extra fields come after the defaults in the script, so a field given here wins: the
      // drag test widens the form with a second extent. The form is awake on return, since Content
      // is on the canvas.
      GuiFormCtrl* form(const std::string& fields)
      {
         run("new GuiFormCtrl(Form) { profile = FormProfile; position = \"100 100\"; extent = \"150 100\"; " + fields +
             " }; Content.add(Form);");
         return control<GuiFormCtrl>("Form");
      }

      GFont* font() { return control<GuiControlProfile>("FormProfile")->getFont(); }

      // Measured with the font of the form's profile and cut to whole pixels.
      S32 width(const std::string& text)
      {
         return S32(font()->getStrWidthPrecise(reinterpret_cast<const UTF8*>(text.c_str())));
      }

      static GuiEventInfo at(S32 x, S32 y)
      {
         GuiEventInfo event;
         event.mousePoint = Point2I(x, y);
         return event;
      }
   };

   TEST_F(FormControl, ASecondChildGoesToTheParentAndOnlyFormsAreSavedWithTheForm)
   {
      form("");
      ConsoleCapture console;
      // Inner takes the one place for a child, so Second lands in Content with a message. Saving
      // follows another rule: Inner stays savable because it is a form, while the plain control
      // Body, added to Inner below, does not.
      run("Form.add(new GuiFormCtrl(Inner)); Form.add(new GuiControl(Second));");
      EXPECT_EQ(console.texts(), std::vector<std::string>{
                                    "GuiFormCtrl::addObject - Forms may only have one *direct* child - Placing on Parent!"});
      EXPECT_EQ(control("Inner")->getParentControl(), control("Form"));
      EXPECT_TRUE(control("Inner")->getCanSave());
      EXPECT_EQ(control("Second")->getParentControl(), control("Content"));

      run("Form.add(Inner);");
      EXPECT_EQ(control("Inner")->getParentControl(), control("Form")) << "adding a member again keeps it";
      EXPECT_EQ(console.texts().size(), 1u);

      run("Inner.add(new GuiControl(Body));");
      EXPECT_FALSE(control("Body")->getCanSave());
      EXPECT_EQ(run("return Form.getMenuID();"), "0");
   }

   TEST_F(FormControl, AMenuFormMakesItsMenuBarFirstAndKeepsItWhenTheFormGoes)
   {
      // The profile must exist before the form, because the menu bar is made with the form and
      // takes this profile.
      run("new GuiControlProfile(GuiFormMenuBarProfile);");
      GuiFormCtrl* menuForm = form("hasMenu = true;");
      ASSERT_EQ(menuForm->size(), 1u);
      GuiControl* bar = static_cast<GuiControl*>(menuForm->at(0));
      EXPECT_STREQ(bar->getClassName(), "GuiMenuBar");
      EXPECT_EQ(run("return Form.getMenuID();"), std::to_string(bar->getId()));
      EXPECT_EQ(bar->getExtent(), Point2I(16, 16));
      EXPECT_EQ(bar->getControlProfile(), control<GuiControlProfile>("GuiFormMenuBarProfile"));
      EXPECT_TRUE(dynamic_cast<GuiMenuBar*>(bar)->isProcessingTicks());

      ConsoleCapture console;
      // The menu bar sits at index 0 but does not use up the place for content: Body still fits
      // and only Third goes to the parent.
      run("Form.add(new GuiControl(Body)); Form.add(new GuiControl(Third));");
      EXPECT_EQ(control("Body")->getParentControl(), control("Form"));
      EXPECT_EQ(control("Third")->getParentControl(), control("Content"));
      EXPECT_EQ(console.texts().size(), 1u);

      // An id can be looked up even if the object is gone. The surviving bar belongs to no group,
      // so the test deletes it itself.
      const SimObjectId barId = bar->getId();
      run("Form.delete();");
      SimObject* kept = Sim::findObjectById(barId);
      ASSERT_NE(kept, nullptr) << "the menu bar is not deleted with the form";
      EXPECT_EQ(kept->getGroup(), nullptr);
      kept->deleteObject();
   }

   TEST_F(FormControl, AFormWithOnlyItsMenuBarSaysNone)
   {
      GuiFormCtrl* menuForm = form("hasMenu = true;");
      // The recording runs on across renders, so only the shapes from this index on belong to the
      // render below.
      const std::size_t before = DrawingReader::shapes().size();
      menuForm->onRender(Point2I(100, 100), menuForm->getBounds());
      std::vector<DrawnShape> shapes = DrawingReader::shapes();
      std::vector<std::size_t> glyphs;
      for (std::size_t i = before; i < shapes.size(); ++i)
      {
         if (shapes[i].kind == DrawnShape::TextRun)
         {
            glyphs.push_back(shapes[i].glyphCount());
         }
      }
      EXPECT_EQ(glyphs, (std::vector<std::size_t>{6, 6})) << "[none] in the body, [none] as the caption";
      SimObjectId barId = static_cast<GuiControl*>(menuForm->at(0))->getId();
      menuForm->deleteObject();
      Sim::findObjectById(barId)->deleteObject();
   }

   TEST_F(FormControl, ALongCaptionShowsItsLongestPrefixThatFitsWithDotsUntilTheFormGrows)
   {
      const std::string caption(34, 'w');
      // The 34 letters must be at least 300 wide, far more than the 120 left for the caption, or
      // nothing would be shortened.
      GuiFormCtrl* shown = form("caption = \"" + caption + "\";");
      ASSERT_GE(width(caption), 300);
      EXPECT_EQ(shown->getThumbWidth(), 20);
      EXPECT_EQ(shown->getHeaderHeight(), 20);
      // The caption is fitted during a resize, so one is needed before the shown text is read.
      run("Form.setExtent(150, 101);");
      // The caption area is 150 - 10 - 20 = 120 wide.
      const std::string small = shown->getShownCaption();
      ASSERT_GE(small.size(), 3u);
      EXPECT_EQ(small.substr(small.size() - 3), "...");
      const std::string prefix = small.substr(0, small.size() - 3);
      EXPECT_EQ(caption.substr(0, prefix.size()), prefix);
      // Together these two checks prove the prefix is the longest possible: it fits with its dots,
      // and one letter more would reach 120.
      EXPECT_LT(width(small), 120);
      EXPECT_GE(width(caption.substr(0, prefix.size() + 1) + "..."), 120);

      // 50 - 10 - 20 leaves 20 pixels for the caption; the 400 used next leaves 370, enough for
      // all of it.
      run("Form.setExtent(50, 101);");
      EXPECT_STREQ(shown->getShownCaption(), "") << "not even the dots fit";
      run("Form.setExtent(400, 101);");
      EXPECT_EQ(shown->getShownCaption(), caption);

      run("Form.setCaption(\"Tools\");");
      EXPECT_EQ(shown->getShownCaption(), std::string("Tools"));
      run("Form.setCaption(\"" + caption + "\");");
      EXPECT_EQ(shown->getShownCaption(), caption) << "shortened at the next resize";
   }

   TEST_F(FormControl, OnResizeFollowsEveryResizeOfAnAwakeSkinnedFormAndMayDeleteIt)
   {
      form("");
      // The second call sets the same extent and still counts as a resize.
      run("function Form::onResize(%this) { $resized++; }"
          "Form.setExtent(200, 100); Form.setExtent(200, 100);");
      EXPECT_EQ(variable("$resized"), "2");
      run("Content.remove(Form); Form.setExtent(210, 100);");
      EXPECT_EQ(variable("$resized"), "2") << "asleep";
      // The callback deletes the form while setExtent is still running on it, so the resize must
      // not touch the form after the call.
      run("Content.add(Form); function Form::onResize(%this) { %this.delete(); } Form.setExtent(220, 100);");
      EXPECT_EQ(control("Form"), nullptr);
   }

   TEST_F(FormControl, DraggingTheCaptionBarMovesAMovableFormOnlyInsideItsParent)
   {
      GuiFormCtrl* moved = form("movable = true; extent = \"200 100\";");
      // The press is 10 right of and 5 below the form's corner, and that offset is kept. At 2000
      // the form stops at 1024 - 200 = 824 and 768 - 100 = 668; at (-500, 50) it stops at x 0 and
      // takes y 50 - 5 = 45.
      moved->onMouseDown(at(110, 105));
      EXPECT_TRUE(moved->isMouseLocked());
      moved->onMouseDragged(at(2000, 2000));
      EXPECT_EQ(moved->getPosition(), Point2I(824, 668));
      moved->onMouseDragged(at(-500, 50));
      EXPECT_EQ(moved->getPosition(), Point2I(0, 45));
      moved->onMouseUp(at(-500, 50));
      EXPECT_FALSE(moved->isMouseLocked());

      // The form now lies at (0, 45) with a header 20 high, so y 90 is in its body, while the y 50
      // used further down is in the header.
      moved->onMouseDown(at(10, 90));
      moved->onMouseDragged(at(300, 300));
      EXPECT_EQ(moved->getPosition(), Point2I(0, 45)) << "a press in the body does not move it";
      moved->onMouseUp(at(300, 300));

      run("Form.movable = false;");
      moved->onMouseDown(at(10, 50));
      moved->onMouseDragged(at(300, 300));
      EXPECT_EQ(moved->getPosition(), Point2I(0, 45));
      moved->onMouseUp(at(300, 300));
   }

   TEST_F(FormControl, TheBarIsDrawnFromTheSkinWithTheCaptionAndAnEmptyFormSaysNone)
   {
      GuiFormCtrl* drawn = form("caption = \"Hi\";");
      const std::size_t before = DrawingReader::shapes().size();
      drawn->onRender(Point2I(100, 100), drawn->getBounds());
      std::vector<DrawnShape> shapes = DrawingReader::shapes();
      shapes.erase(shapes.begin(), shapes.begin() + std::ptrdiff_t(before));
      std::vector<DrawnShape> bitmaps;
      std::vector<DrawnShape> texts;
      for (const DrawnShape& shape : shapes)
      {
         if (shape.kind == DrawnShape::Bitmap)
         {
            bitmaps.push_back(shape);
         }
         else if (shape.kind == DrawnShape::TextRun)
         {
            texts.push_back(shape);
         }
      }
      // The ends keep their widths: the left one covers 102 to 106, and the right one starts at
      // 100 + 150 - 10 = 240. The middle, 6 wide in the skin, is stretched over the 134 pixels
      // between them.
      ASSERT_EQ(bitmaps.size(), 3u);
      // Left end at the border plus one, the middle stretched up to the right end.
      EXPECT_FLOAT_EQ(bitmaps[0].vertices[0].x, 102.0f);
      EXPECT_FLOAT_EQ(bitmaps[1].vertices[0].x, 106.0f);
      EXPECT_FLOAT_EQ(bitmaps[1].vertices[1].x, 240.0f);
      EXPECT_FLOAT_EQ(bitmaps[2].vertices[0].x, 240.0f);
      // The body text is drawn before the caption. Its red is 0, so it does not use the profile's
      // font colour, whereas the caption has the 5 of fontColor.
      ASSERT_EQ(texts.size(), 2u);
      EXPECT_EQ(texts[0].glyphCount(), 6u) << "[none]";
      EXPECT_EQ(texts[0].color[0], 0u);
      EXPECT_EQ(texts[0].color[3], 255u);
      EXPECT_EQ(texts[1].glyphCount(), 2u);
      EXPECT_EQ(texts[1].color[0], 5u);
   }
}
