// The scene object button: which object it shows, the projection and viewport it draws the object
// through, and the callbacks its mouse events send.
#include "support/guiTestFixture.h"

#include "O2D/o2dSceneObject.h"
#include "gui/editor/guiO2DObjectCtrl.h"

#include <cstdio>

namespace
{
   // Runs a scene object button on a test canvas and checks what it draws and which script
   // callbacks it sends. SetUp builds the button from script and keeps a pointer to it in mButton.
   // Tests then set its fields by script, call its render or mouse handlers directly, and read the
   // outcome from script variables, the recorded GL calls or the recorded shapes. Both records
   // keep growing during a test, so a check first notes their length and looks only at what came
   // after.
   class SceneObjectButton : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // The three fills differ in their red channel (10, 20, 30), so a drawn background shows
         // which state chose it. The button sits at 0 0, so its own coordinates are also canvas
         // coordinates.
         run("new GuiControlProfile(PickerProfile) { opaque = true; fillColor = \"10 10 10\";"
             " fillColorHL = \"20 20 20\"; fillColorNA = \"30 30 30\"; fontType = \"Arial\"; fontSize = 12; };"
             "new GuiControl(PickerContent) { extent = \"1024 768\"; }; Canvas.setContent(PickerContent);"
             "new guiO2DObjectCtrl(Picker) { profile = PickerProfile; position = \"0 0\"; extent = \"100 100\"; };"
             "PickerContent.add(Picker);");
         mButton = control<guiO2DObjectCtrl>("Picker");
      }

      // The viewports set and the ortho projections loaded while the button drew.
      void draw(std::vector<std::string>* viewports, std::vector<std::string>* orthos)
      {
         const std::size_t mark = mGL.calls.size();
         mButton->onRender(Point2I(0, 0), RectI(0, 0, 100, 100));
         for (std::size_t i = mark; i < mGL.calls.size(); i++)
         {
            // rfind with a start of 0 can match only at the beginning of the string, so this is a
            // prefix test.
            if (mGL.calls[i].rfind("glViewport(", 0) == 0)
            {
               viewports->push_back(mGL.calls[i]);
            }
            else if (mGL.calls[i].rfind("glOrtho(", 0) == 0)
            {
               orthos->push_back(mGL.calls[i]);
            }
         }
      }

      // The recorded call that sets the viewport to rect.
      std::string viewportOf(const RectI& rect)
      {
         // The expected text is made by really setting the viewport, so a test can name a rect
         // without repeating how dgl turns it into GL arguments. The entry at mark must be the one
         // from setViewport(rect), which holds only while getViewport records no call. Restoring
         // the saved viewport adds a later entry that is ignored.
         const std::size_t mark = mGL.calls.size();
         RectI saved;
         dgl::getViewport(&saved);
         dgl::setViewport(rect);
         dgl::setViewport(saved);
         return mGL.calls[mark];
      }

      // Looked up by name in SetUp. It dangles once a script deletes Picker, so after that a test
      // may ask only by name.
      guiO2DObjectCtrl* mButton = nullptr;
   };

   TEST_F(SceneObjectButton, OnlyASceneObjectIsShown)
   {
      run("new ScriptObject(NotAScene); new o2dSceneGraph(PickerScene);"
          "new o2dSceneObject(Shown) { scenegraph = PickerScene; };");
      run("Picker.setSceneObject(\"NotAScene\");");
      EXPECT_EQ(run("return Picker.getSceneObject();"), "");
      // The object is given by name but reported by id, hence the comparison with getId().
      run("Picker.setSceneObject(Shown);");
      EXPECT_EQ(run("return Picker.getSceneObject();"), run("return Shown.getId();"));
      run("Picker.setSceneObject(\"\");");
      EXPECT_EQ(run("return Picker.getSceneObject();"), "");
      // Setting the field through the inspector's apply takes effect too.
      run("Picker.sceneObject = Shown;");
      mButton->inspectPostApply();
      EXPECT_EQ(run("return Picker.getSceneObject();"), run("return Shown.getId();"));
   }

   TEST_F(SceneObjectButton, ADeletedObjectLeavesTheBackgroundAndClearsTheFieldAtTheNextFrame)
   {
      run("new o2dSceneGraph(PickerScene); new o2dSceneObject(VanishingPiece) { scenegraph = PickerScene; }; Picker.setSceneObject(VanishingPiece); Picker.setCaption(\"Hi\");");
      run("VanishingPiece.delete();");
      // Deleting the object does not touch the field; the name stays until the button draws.
      EXPECT_EQ(run("return Picker.sceneObject;"), "VanishingPiece");
      std::vector<std::string> viewports;
      std::vector<std::string> orthos;
      const std::size_t before = DrawingReader::shapes().size();
      draw(&viewports, &orthos);
      // No projection is loaded when there is no object to draw through it.
      EXPECT_TRUE(orthos.empty());
      EXPECT_EQ(run("return Picker.sceneObject;"), "");
      const std::vector<DrawnShape> all = DrawingReader::shapes();
      const std::vector<DrawnShape> shapes(all.begin() + std::ptrdiff_t(before), all.end());
      // One fill in the normal colour, then two text runs, although only one caption was set.
      ASSERT_EQ(shapes.size(), 3u);
      EXPECT_EQ(shapes[0].kind, DrawnShape::RectFill);
      EXPECT_EQ(shapes[0].color[0], 10u);
      EXPECT_EQ(shapes[1].kind, DrawnShape::TextRun);
      EXPECT_EQ(shapes[2].kind, DrawnShape::TextRun);
   }

   // The scale is set by the longer side: 100 pixels / 4 units = 25 pixels a unit, so the strip is
   // 25 wide and 100 high. Centring gives (100 - 25) / 2 = 37.5, cut to 37. The projection spans
   // half the size on either side of the centre, 0.5 by 2.
   TEST_F(SceneObjectButton, ATallObjectFillsACentredStripOfItsProportions)
   {
      run("new o2dSceneGraph(PickerScene); new o2dSceneObject(Tall) { scenegraph = PickerScene; Size = \"1 4\"; }; Picker.setSceneObject(Tall);");
      std::vector<std::string> viewports;
      std::vector<std::string> orthos;
      draw(&viewports, &orthos);
      ASSERT_EQ(orthos.size(), 1u);
      EXPECT_EQ(orthos[0], "glOrtho(-0.5, 0.5, 2, -2, 0, 32)");
      ASSERT_EQ(viewports.size(), 2u);
      EXPECT_EQ(viewports[0], viewportOf(RectI(37, 0, 25, 100)));
   }

   // A margin of 4 leaves 100 - 2 x 4 = 92 pixels of width, so a 2 to 1 object is 46 high and
   // starts at 4 + (92 - 46) / 2 = 27.
   TEST_F(SceneObjectButton, TheMarginKeepsThePictureAwayFromTheEdges)
   {
      run("new o2dSceneGraph(PickerScene); new o2dSceneObject(Wide) { scenegraph = PickerScene; Size = \"2 1\"; }; Picker.setSceneObject(Wide); Picker.renderMargin = 4;");
      std::vector<std::string> viewports;
      std::vector<std::string> orthos;
      draw(&viewports, &orthos);
      ASSERT_EQ(viewports.size(), 2u);
      EXPECT_EQ(viewports[0], viewportOf(RectI(4, 27, 92, 46)));
      // The margin shrinks the viewport only; the projection still spans the full 2 by 1 object.
      EXPECT_EQ(orthos[0], "glOrtho(-1, 1, 0.5, -0.5, 0, 32)");
   }

   TEST_F(SceneObjectButton, ADoubleClickIsToldOnceOnItsSecondRelease)
   {
      run("function Picker::onDoubleClick(%this) { $doubles++; }"
          "function Picker::onMouseDragged(%this) { $drags++; }"
          "function Picker::onMouseEnter(%this) { $enters++; }");
      GuiEventInfo event;
      event.mousePoint = Point2I(50, 50);
      event.mouseClickCount = 1;
      mButton->onMouseEnter(event);
      mButton->onMouseDown(event);
      mButton->onMouseDragged(event);
      mButton->onMouseUp(event);
      // Empty rather than 0, because the callback that would first increment the variable has not
      // run.
      EXPECT_EQ(run("return $doubles;"), "");
      event.mouseClickCount = 2;
      mButton->onMouseDown(event);
      mButton->onMouseUp(event);
      EXPECT_EQ(run("return $doubles;"), "1");
      EXPECT_EQ(run("return $drags;"), "1");
      EXPECT_EQ(run("return $enters;"), "1");
      // A release with no press before it is no click.
      mButton->onMouseUp(event);
      // The event still carries a click count of 2, so only the missing press keeps this release
      // from counting.
      EXPECT_EQ(run("return $doubles;"), "1");
      // Radio buttons stay on once clicked.
      EXPECT_EQ(run("return Picker.getValue();"), "1");
   }

   // The callback destroys the button while its own onMouseUp is still running, so that method
   // must not touch the object after the callback returns. The check goes through script because
   // mButton is dangling by then.
   TEST_F(SceneObjectButton, ADoubleClickThatDeletesTheButtonEndsTheRelease)
   {
      run("function Picker::onDoubleClick(%this) { %this.delete(); }");
      GuiEventInfo event;
      event.mouseClickCount = 2;
      mButton->onMouseDown(event);
      mButton->onMouseUp(event);
      EXPECT_EQ(run("return isObject(Picker);"), "0");
   }
}
