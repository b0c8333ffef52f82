// Scene objects in the game's skinned scroll control: each is wrapped in a child control named
// after it plus "Gui" that shows it in a scene window of its own; the control finds, removes,
// collapses and scrolls to them by internal name or object.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"

#include "O2D/o2dSceneObject.h"
#include "O2D/o2dTextObject.h"
#include "game/dirEzodiDezodaDizu.h"

namespace
{
   // Drives a skinned scroll control through console script and checks the wrapper controls it
   // makes around scene objects. The set-up puts one control, Shelf, in the canvas, and each test
   // creates scene objects by script, hands them to Shelf and reads back wrapper bounds, names and
   // scroll positions. Results come back as strings from run, or as pointers looked up by name.
   // The canvas has to be in place before the first object is added, since wrapping one creates a
   // scene window.
   class SkinnedScrollObjects : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         // The base set-up goes first because the next step reads mCanvas and the scripts below
         // need a working console.
         GuiCanvasTest::SetUp();
         // The process-wide canvas makes the wrappers' scene windows.
         Canvas = mCanvas;
         // The profile starts opaque with a border of 1, so a test that expects both cleared has
         // something to see change. Shelf is 100 wide, which the scrolling numbers depend on.
         run("new GuiControlProfile(GuiDefaultProfile) { opaque = true; border = 1; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);"
             "new DirEzodiDezodaDizu(Shelf) { position = \"10 10\"; extent = \"100 40\"; };"
             "Content.add(Shelf);");
      }

      DirEzodiDezodaDizu* shelf() { return control<DirEzodiDezodaDizu>("Shelf"); }

      // Three 40 x 16 sprites in a row, added with their own sizes.
      void addThreeInARow()
      {
         // Three widths of 40 make 120 pixels in a 100-wide control, so the row can scroll by 20
         // at most.
         for (int i = 0; i < 3; ++i)
         {
            // The object name and the internal name differ in case and use: Item0 leads to the
            // wrapper Item0Gui, while item0 is the key for lookups and removal.
            const std::string name = "Item" + std::to_string(i);
            run("new o2dSceneObject(" + name + ") { internalName = \"item" + std::to_string(i) +
                "\"; size = \"40 16\"; position = \"" + std::to_string(40 * i) + " 0\"; };"
                "Shelf.addSceneObject(" + name + ");");
         }
      }

      std::string positions()
      {
         return run("return Item0Gui.getPosition() SPC \"|\" SPC Item1Gui.getPosition() SPC \"|\" SPC "
                    "Item2Gui.getPosition();");
      }
   };

   TEST_F(SkinnedScrollObjects, AnAddedObjectIsWrappedWhereItWasAndFoundByItsInternalName)
   {
      // The fractional position shows the rounding: 12.7 and 30.2 become 12 and 30, cut off rather
      // than rounded to nearest. The size argument of 0 leaves the object's own 32 x 16 in force.
      run("new o2dSceneObject(Ship) { internalName = \"cargoShip\"; size = \"32 16\"; position = \"12.7 30.2\"; };"
          "Shelf.addSceneObject(Ship, 0);");
      GuiControl* wrapper = control("ShipGui");
      ASSERT_NE(wrapper, nullptr);
      EXPECT_EQ(wrapper->getParentControl(), shelf());
      EXPECT_EQ(boundsText(wrapper), "12 30 32 16");
      EXPECT_EQ(run("return ShipGui.getInternalName();"), "cargoShip");
      EXPECT_EQ(run("return Ship.getRealPosX() SPC Ship.getRealPosY();"), "12 30");
      // The object sits at the top-left of the wrapper's own scene window.
      EXPECT_EQ(run("return Ship.getSceneGraph().getName();"), "ShipGuiSceneGraph");
      // The lookup gives the scene object itself, not its wrapper, and 0 when no internal name
      // matches.
      EXPECT_EQ(run("return Shelf.getSceneObject(\"cargoShip\");"), run("return Ship.getId();"));
      EXPECT_EQ(run("return Shelf.getSceneObject(\"nosuch\");"), "0");
   }

   TEST_F(SkinnedScrollObjects, GivenSizesWinAndTextObjectsMeasureTheirText)
   {
      run("new o2dSceneObject(Wide) { size = \"32 16\"; }; Shelf.addSceneObject(Wide, 50, 20);");
      EXPECT_EQ(run("return WideGui.getExtent();"), "50 20");
      // The declared size of 200 x 40 is there to be ignored: the wrapper has to follow the
      // measured text.
      run("new o2dTextObject(Label) { size = \"200 40\"; lineHeight = 20; aspectRatio = 1; text = \"Hello there\";"
          " font = \"Arial\"; fontSizes = 20; };");
      auto* label = control<o2dTextObject>("Label");
      ASSERT_NE(label, nullptr);
      // One is added before the cut to a whole number, so a fractional width still fits: 80.4
      // would give 81.
      const S32 width = S32(label->getTextWidth() + 1.0f);
      const S32 height = S32(label->getTextHeight() + 1.0f);
      run("Shelf.addSceneObject(Label);");
      EXPECT_EQ(run("return LabelGui.getExtent();"), std::to_string(width) + " " + std::to_string(height));
   }

   TEST_F(SkinnedScrollObjects, AnUnnamedObjectsWrapperIsCalledGuiAndAnythingElseIsIgnored)
   {
      // An empty name plus the suffix leaves just "Gui". The script object is no scene object and
      // the last argument is a bare number, so a count of 1 shows that both were passed over.
      run("$unnamed = new o2dSceneObject() { size = \"24 24\"; }; Shelf.addSceneObject($unnamed);"
          "new ScriptObject(NotInAScene); Shelf.addSceneObject(NotInAScene); Shelf.addSceneObject(999999);");
      EXPECT_EQ(run("return Shelf.getCount() SPC Shelf.getObject(0).getName();"), "1 Gui");
   }

   TEST_F(SkinnedScrollObjects, AddingTurnsTheWrappersProfileClearAndBorderless)
   {
      run("new o2dSceneObject(Boxed) { size = \"8 8\"; };");
      run("Shelf.addSceneObject(Boxed);");
      GuiControlProfile* profile = control("BoxedGui")->getControlProfile();
      ASSERT_NE(profile, nullptr);
      EXPECT_FALSE(profile->mOpaque);
      EXPECT_EQ(profile->mBorder, 0);
   }

   TEST_F(SkinnedScrollObjects, CollapsingClosesTheGapAndRemovingLeavesIt)
   {
      addThreeInARow();
      EXPECT_EQ(positions(), "0 0 | 40 0 | 80 0");
      // Removing the 40-wide first item moves the others left by 40, from 40 and 80 to 0 and 40.
      run("Shelf.removeCollapse(\"item0\");");
      EXPECT_EQ(run("return Shelf.getCount();"), "2");
      // The wrapper outlives its removal but no longer has a parent.
      EXPECT_EQ(run("return isObject(Item0Gui) SPC isObject(Item0Gui.getParent());"), "1 0");
      EXPECT_EQ(run("return Item1Gui.getPosition() SPC \"|\" SPC Item2Gui.getPosition();"), "0 0 | 40 0");

      // Item0Gui goes back in at the right end, giving 0, 40 and 80 again. Taking out the item at
      // 0 with the plain removal must then leave the other two at 40 and 80.
      run("Shelf.add(Item0Gui); Item0Gui.setPosition(80, 0); Shelf.removeByInternalName(\"item1\");");
      EXPECT_EQ(run("return Item2Gui.getPosition() SPC \"|\" SPC Item0Gui.getPosition();"), "40 0 | 80 0");
      // An unknown name changes nothing.
      run("Shelf.removeCollapse(\"nosuch\");");
      EXPECT_EQ(run("return Shelf.getCount();"), "2");
      // Taken out, not deleted: the script decides.
      run("Item1Gui.delete();");
   }

   TEST_F(SkinnedScrollObjects, ScrollingToAnObjectStopsAtTheEndAndReportsStrangers)
   {
      addThreeInARow();
      // Item1 starts at 40, but the scroll range ends at 120 - 100 = 20.
      run("Shelf.setScrollPosByObject(Item1);");
      EXPECT_EQ(run("return Shelf.getScrollPositionX();"), "20");
      // The second argument is added to the object's position: 0 + 5 = 5.
      run("Shelf.setScrollPosition(0, 0); Shelf.setScrollPosByObject(Item0, 5);");
      EXPECT_EQ(run("return Shelf.getScrollPositionX();"), "5");
      ConsoleCapture capture;
      // Three bad calls give two messages: one for the object without a name, one for the named
      // object that was not added, and none for the number.
      run("$loose = new o2dSceneObject(); new o2dSceneObject(Stranger);"
          "Shelf.setScrollPosByObject($loose); Shelf.setScrollPosByObject(Stranger);"
          "Shelf.setScrollPosByObject(999999);");
      EXPECT_EQ(capture.texts(),
                (std::vector<std::string>{"DirEzodiDezodaDizu, scrollToObject: object must have name",
                                          "DirEzodiDezodaDizu, scrollToObject: object must be in scroll control"}));
      // The failed calls must leave the earlier scroll position alone.
      EXPECT_EQ(run("return Shelf.getScrollPositionX();"), "5");
   }
}
