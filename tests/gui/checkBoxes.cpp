// Check boxes and radio controls under the canvas: the plain box is a toggle pictured from the
// profile's four pieces; with useInactiveState or an image map a click steps through off,
// disabled and on, and the picture follows the pointer through eight check states.
#include "support/guiTestFixture.h"
#include "support/imageMapFiles.h"

#include "gui/controls/guiCheckBoxCtrl.h"
#include "platform/platformTime.h"

namespace
{
   // Puts one control named Box under a canvas, clicks it with simulated mouse events and checks
   // its value, its bound variable, the script calls it makes and the picture it draws. Tests
   // build the control with box, which places it where click aims, and script callbacks append to
   // $heard so that their order can be compared as one string. Pictures are identified by texture
   // coordinates: pictures serves the plain skin and frameShown serves an image map from frames,
   // which has to exist before a box refers to it.
   class CheckBoxes : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // Content covers the whole canvas. $heard is cleared because the callbacks append to it.
         run("new GuiControlProfile(CheckProfile) { modal = true; fontType = \"Arial\"; fontSize = 12;"
             " fontColor = \"5 0 0\"; fontColorHL = \"6 0 0\"; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);"
             "$heard = \"\";");
         // Pieces at texel x 0, 5, 9 and 13.
         keepSkin(control<GuiControlProfile>("CheckProfile"), "checks", 4);
      }

      // Builds the control under test. The fields text is pasted into the object block, so it must
      // be whole assignments ending in semicolons. The name is fixed, which allows one such
      // control per test; className switches to a radio.
      GuiCheckBoxCtrl* box(const std::string& fields = "", const char* className = "GuiCheckBoxCtrl")
      {
         run(std::string("new ") + className +
             "(Box) { profile = CheckProfile; position = \"100 100\"; text = \"Sound\"; " + fields +
             " }; Content.add(Box);");
         return control<GuiCheckBoxCtrl>("Box");
      }

      void click()
      {
         // The point lies inside the box, which spans 100 to 240 across and 100 to 130 down at its
         // default extent of 140 x 30.
         moveTo(110, 110);
         mouseButton(KEY_BUTTON0, SI_MAKE);
         mouseButton(KEY_BUTTON0, SI_BREAK);
         // Moves the clock on after the release, so successive clicks are 1000 apart.
         Platform::advanceTime(1000);
      }

      // A map named CheckFrames with count frames of 2 x 2 texels, cut from one row of an image.
      o2dImageMapDatablock* frames(U32 count)
      {
         // Four frames, for example, come from an image of 8 x 2 texels. With preload off, the
         // map's textures are not loaded until something needs them, which the test of the held
         // pages relies on.
         o2dImageMapDatablock* map = makeImageMap(
            "CheckFrames", mImages.writeFilledImage("frames", count * 2, 2),
            "imageMode = CELL; cellWidth = 2; cellHeight = 2; filterPad = false; preload = false;");
         // A fatal assertion cannot be used in a function that returns a value, so an invalid map
         // is reported but still returned.
         EXPECT_TRUE(o2dBaseDatablock::isValid(map));
         return map;
      }

      // The frame of the map that the box draws, found by its texture coordinates; -1 for none.
      static int frameShown(GuiControl* drawn, const o2dImageMapDatablock* map)
      {
         for (const DrawnShape& shape : GuiTest::render(drawn))
         {
            if (shape.kind != DrawnShape::Bitmap)
            {
               continue;
            }
            // Both start at 1, the far edge of the texture, so the minimum over the vertices is
            // the top left corner of the piece drawn.
            float u = 1.0f;
            float v = 1.0f;
            for (const DrawnVertex& vertex : shape.vertices)
            {
               u = std::min(u, vertex.u);
               v = std::min(v, vertex.v);
            }
            for (U32 frame = 0; frame < map->getFrameCount(); ++frame)
            {
               const o2dImageMapDatablock::TexCoords coords = map->getFrameTexCoords(frame);
               // The tolerance absorbs float rounding and is far smaller than the step from one
               // frame to the next.
               if (std::fabs(coords.left - u) < 1e-4f && std::fabs(coords.top - v) < 1e-4f)
               {
                  return int(frame);
               }
            }
         }
         return -1;
      }

      // The bitmaps the box draws, each as its smallest texture coordinate u, scaled to texels of
      // a texture width wide.
      static std::vector<int> pictures(GuiControl* drawn, float width)
      {
         // The recording keeps growing, so the count taken before drawing marks where this
         // render's shapes begin.
         const std::size_t before = DrawingReader::shapes().size();
         drawn->onRender(drawn->getPosition(), drawn->getBounds());
         const std::vector<DrawnShape> all = DrawingReader::shapes();
         std::vector<int> result;
         for (std::size_t i = before; i < all.size(); ++i)
         {
            if (all[i].kind == DrawnShape::Bitmap)
            {
               float u = 1.0f;
               for (const DrawnVertex& vertex : all[i].vertices)
               {
                  u = std::min(u, vertex.u);
               }
               // Adding a half rounds to the nearest texel: 9 / 32 is 0.28125, which times 32 plus
               // 0.5 gives 9.5 and is cut to 9.
               result.push_back(int(u * width + 0.5f));
            }
         }
         return result;
      }

      ImageMapFolder mImages;
   };

   TEST_F(CheckBoxes, APlainBoxTogglesItsBoundVariableAndPicturesThePressedPieceWhileHeld)
   {
      GuiCheckBoxCtrl* check = box("variable = \"$sound\"; command = \"$heard = $heard @ $ThisControl;\";");
      // No extent was given, so this is the control's own default size.
      EXPECT_EQ(check->getExtent(), Point2I(140, 30));
      EXPECT_FALSE(check->isExtendedMode());
      EXPECT_EQ(pictures(check, 32.0f), std::vector<int>{0});
      moveTo(110, 110);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      // While the button is held the third piece shows; the tick appears only after the release.
      EXPECT_EQ(pictures(check, 32.0f), std::vector<int>{9});
      mouseButton(KEY_BUTTON0, SI_BREAK);
      Platform::advanceTime(1000);
      EXPECT_EQ(variable("$sound"), "1");
      EXPECT_EQ(run("return Box.getValue();"), "1");
      // $ThisControl holds the id of the box while its command runs.
      EXPECT_EQ(variable("$heard"), check->getIdString());
      EXPECT_EQ(pictures(check, 32.0f), std::vector<int>{5});
      click();
      EXPECT_EQ(variable("$sound"), "0");
      run("Box.setActive(false);");
      // The second click left the box off. Inactive, it draws the same piece as when held down.
      EXPECT_EQ(pictures(check, 32.0f), std::vector<int>{9});
   }

   TEST_F(CheckBoxes, WithTheInactiveStateAClickStepsFromOffToDisabledToOnAndBack)
   {
      // $ThisControl is emptied so the brackets in the command reveal whether a click sets it.
      // onAction is defined only to show that it is not called.
      run("$ThisControl = \"\"; function Box::onAction(%this) { $heard = $heard @ \"action \"; }"
          "function Box::onClick(%this) { $heard = $heard @ \"click \"; }");
      // After both levels of quoting the command reads: $heard = $heard @ "[" @ $ThisControl @ "]
      // ";
      box("useInactiveState = true; variable = \"$sound\"; command = \"$heard = $heard @ \\\"[\\\" @ "
          "$ThisControl @ \\\"] \\\";\";");
      // The value before any click comes first, so three clicks give four entries and show the
      // full cycle back to 0.
      std::vector<std::string> values{run("return Box.getValue();")};
      for (int i = 0; i < 3; ++i)
      {
         click();
         values.push_back(run("return Box.getValue();"));
      }
      EXPECT_EQ(values, (std::vector<std::string>{"0", "-1", "1", "0"}));
      EXPECT_EQ(variable("$sound"), "0");
      // On each click the command runs before onClick. The empty brackets show that $ThisControl
      // was not set, unlike in a plain box.
      EXPECT_EQ(variable("$heard"), "[] click [] click [] click ");
   }

   TEST_F(CheckBoxes, SetStateOnReadsBooleansIntegersAndDisabled)
   {
      struct Step
      {
         const char* state;
         int checkState;
         bool active;
         const char* value;
      };
      // The order of the rows matters, because each starts from the state the last one left.
      // "disabled" keeps the value it finds, giving OnDisabled and 1 after "true" but OffDisabled
      // and 0 after "abc". Only "-1" makes the control inactive, and the next row makes it active
      // again.
      const Step steps[] = {
         {"true", GuiCheckBoxCtrl::On, true, "1"},
         {"disabled", GuiCheckBoxCtrl::OnDisabled, true, "1"},
         {"-1", GuiCheckBoxCtrl::OffDisabled, false, "-1"},
         {"abc", GuiCheckBoxCtrl::Off, true, "0"},
         {"disabled", GuiCheckBoxCtrl::OffDisabled, true, "0"},
         {"7", GuiCheckBoxCtrl::On, true, "1"},
         {"FALSE", GuiCheckBoxCtrl::Off, true, "0"},
      };
      GuiCheckBoxCtrl* check = box("useInactiveState = true;");
      for (const Step& step : steps)
      {
         run(std::string("Box.setStateOn(\"") + step.state + "\");");
         EXPECT_EQ(check->getCheckState(), step.checkState) << step.state;
         EXPECT_EQ(check->isActive(), step.active) << step.state;
         EXPECT_EQ(run("return Box.getValue();"), step.value) << step.state;
      }
      run("Box.setStateOn(1); Box.setStateOn(-1);");
      // isStateOn stays true after -1, although getValue answers -1 for that state in the table
      // above.
      EXPECT_TRUE(check->isStateOn());
   }

   TEST_F(CheckBoxes, AnOnBoxUnderTheMouseIsNotReportedOn)
   {
      GuiCheckBoxCtrl* check = box();
      // The mouse leaves the box for a sibling.
      run(
         "new GuiButtonCtrl(Beside) { profile = CheckProfile; position = \"300 300\"; }; Content.add(Beside);"
         "Box.setStateOn(true); Content.remove(Box); Content.add(Box);");
      EXPECT_EQ(run("return Box.getStateOn();"), "1");
      moveTo(110, 110);
      EXPECT_EQ(check->getCheckState(), GuiCheckBoxCtrl::OnHovered);
      // Hovering moves the check state from On to OnHovered, and getStateOn answers 1 only for the
      // former. The box has not been switched off, as the answer after the mouse leaves shows.
      EXPECT_EQ(run("return Box.getStateOn();"), "0");
      moveTo(310, 310);
      EXPECT_EQ(run("return Box.getStateOn();"), "1");
   }

   TEST_F(CheckBoxes, AnImageMapOfFourFramesShowsItsLastFrameForTheStatesPastIt)
   {
      const o2dImageMapDatablock* map = frames(4);
      GuiCheckBoxCtrl* check = box("imageMap = \"CheckFrames\";");
      EXPECT_TRUE(check->isExtendedMode());
      EXPECT_EQ(run("return Box.imageMap;"), "CheckFrames");
      std::vector<int> shown;
      // Off, disabled off, on, hovered on, pressed on, disabled on.
      shown.push_back(frameShown(check, map));
      run("Box.setStateOn(disabled);");
      shown.push_back(frameShown(check, map));
      run("Box.setStateOn(1);");
      shown.push_back(frameShown(check, map));
      moveTo(110, 110);
      shown.push_back(frameShown(check, map));
      mouseButton(KEY_BUTTON0, SI_MAKE);
      shown.push_back(frameShown(check, map));
      mouseButton(KEY_BUTTON0, SI_BREAK);
      // The click has stepped the state on, so the box is set to on again first; "disabled" then
      // gives OnDisabled rather than OffDisabled.
      run("Box.setStateOn(1); Box.setStateOn(disabled);");
      EXPECT_EQ(check->getCheckState(), GuiCheckBoxCtrl::OnDisabled);
      shown.push_back(frameShown(check, map));
      // Off uses frame 0. The other states tried have an index of 3 or more, and four frames end
      // at index 3, so they all share the last one.
      EXPECT_EQ(shown, (std::vector<int>{0, 3, 3, 3, 3, 3}));
   }

   TEST_F(CheckBoxes, ABadImageMapNameWarnsAndKeepsTheOldOne)
   {
      o2dImageMapDatablock* map = frames(8);
      GuiCheckBoxCtrl* check = box("imageMap = \"CheckFrames\";");
      ConsoleCapture console;
      // The first name belongs to nothing and the second to a profile. Both are refused alike, and
      // the earlier map stays in use.
      run("Box.imageMap = \"Nothing\"; Box.imageMap = \"CheckProfile\";");
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{
                   "GuiCheckBoxCtrl:: - o2dImageMapDatablock Datablock is invalid! (Nothing)",
                   "GuiCheckBoxCtrl:: - o2dImageMapDatablock Datablock is invalid! (CheckProfile)"}));
      EXPECT_EQ(run("return Box.imageMap;"), "CheckFrames");
      EXPECT_TRUE(check->isExtendedMode());
      // The box holds the map's pages until it goes, awake or not.
      run("Content.remove(Box);");
      EXPECT_TRUE(map->getFrameTexture(0));
      run("Box.delete();");
      // Nothing else held the textures, so deleting the box releases them.
      EXPECT_FALSE(map->getFrameTexture(0));
   }

   TEST_F(CheckBoxes, AnExtendedRadioOnlyChangesItsPictureAndTellsOnClick)
   {
      run("function Box::onClick(%this) { $heard = $heard @ \"click \"; }");
      GuiCheckBoxCtrl* radio = box("useInactiveState = true; groupNum = 3;", "GuiRadioCtrl");
      EXPECT_EQ(std::string(radio->getClassName()), "GuiRadioCtrl");
      click();
      EXPECT_EQ(variable("$heard"), "click ");
      // The picture and the state part ways here: the check state reads OnHovered while the radio
      // itself is not on.
      EXPECT_FALSE(radio->isStateOn());
      EXPECT_TRUE(radio->isActive());
      EXPECT_EQ(radio->getCheckState(), GuiCheckBoxCtrl::OnHovered);
   }

   TEST_F(CheckBoxes, APlainRadioTurnsOffItsGroup)
   {
      run("new GuiRadioCtrl(Other) { profile = CheckProfile; groupNum = 3; }; Content.add(Other);"
          "Other.setStateOn(true);");
      box("groupNum = 3;", "GuiRadioCtrl");
      click();
      // The two values are joined as text, so "10" means that Box is on and Other is off.
      EXPECT_EQ(run("return Box.getValue() @ Other.getValue();"), "10");
   }

   TEST_F(CheckBoxes, AnExtendedBoxDeletedByItsClickStopsThere)
   {
      // The control is deleted inside its own click handling, so nothing may touch it after the
      // callback returns. The check therefore looks it up by name.
      run("function Box::onClick(%this) { %this.delete(); }");
      box("useInactiveState = true;");
      click();
      EXPECT_EQ(control("Box"), nullptr);
   }
}
