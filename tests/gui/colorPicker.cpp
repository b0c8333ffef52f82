// The colour picker: the selector is held inside the area its mode allows, the colour under it is
// read back from the frame at the next render (never in the Pallet mode, whose value is its base
// colour), the ranges are drawn in even bands, and the mouse fires the action and AltCommand.
#include "support/guiTestFixture.h"

#include "gui/controls/guiColorPickerCtrl.h"

#include <string>
#include <vector>

namespace
{
   // Each test builds its own picker by script and reads it back by script. The counters $action
   // and $alt stand in for what a real command and altCommand would do, so a test can tell which
   // of the two ran and how often.
   class ColorPicker : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // Content covers the 1024 x 768 canvas from its top left corner, so a child's position is
         // also its place on the canvas. The counters are set to zero here because script globals
         // outlive the controls that use them.
         run("new GuiControlProfile(PickerProfile) { modal = true; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);"
             "$action = 0; $alt = 0;");
      }

      // A picker named Picker at (100, 100) in Content, of the default 140 x 30.
      GuiColorPickerCtrl* picker(const std::string& fields)
      {
         // The caller's fields are spliced in after the shared ones, inside the same object block,
         // so each needs its own closing semicolon. An empty string gives a picker with its
         // default mode.
         run("new GuiColorPickerCtrl(Picker) { profile = PickerProfile; position = \"100 100\";"
             " command = \"$action++;\"; altCommand = \"$alt++;\"; " +
             fields + " }; Content.add(Picker);");
         return control<GuiColorPickerCtrl>("Picker");
      }

      // Draws the picker directly, without a whole canvas frame. The local position can serve as
      // the offset just because Content lies at the canvas origin; in a nested parent it would be
      // the wrong place.
      void render(GuiColorPickerCtrl* drawn) { drawn->onRender(drawn->getPosition(), drawn->getBounds()); }
   };

   TEST_F(ColorPicker, TheSelectorIsHeldInsideTheAreaOfItsMode)
   {
      // For the 140 x 30 picker, HorizColor holds x in 1..137 and y in 1..28, so (500, 500)
      // becomes (137, 28). Dropper uses the whole control, 0..139 by 0..29. Pallet clamps each
      // axis by itself: (500, -5) becomes (137, 1). In the last case the second number is missing
      // and y ends at its lowest value, 1.
      const struct
      {
         const char* mode;
         const char* point;
         const char* stored;
      } cases[] = {
         {"HorizColor", "500 500", "137 28"}, {"HorizColor", "-5 -5", "1 1"},
         {"HorizColor", "20 10", "20 10"},    {"Dropper", "500 500", "139 29"},
         {"Dropper", "-5 -5", "0 0"},         {"Pallet", "500 -5", "137 1"},
         {"VertAlpha", "7", "7 1"},
      };
      GuiColorPickerCtrl* control = picker("");
      EXPECT_EQ(control->getExtent(), Point2I(140, 30));
      for (const auto& test : cases)
      {
         // One picker serves all the cases, so the mode has to be set before the position: the
         // position is then held by the limits of the case's own mode.
         run(std::string("Picker.displayMode = \"") + test.mode + "\"; Picker.setSelectorPos(\"" +
             test.point + "\");");
         EXPECT_EQ(run("return Picker.getSelectorPos();"), test.stored) << test.mode << " " << test.point;
      }
   }

   TEST_F(ColorPicker, PalletGivesItsBaseColourWithoutReadingThePixel)
   {
      // No displayMode is given, so this runs in the picker's default mode, Pallet.
      GuiColorPickerCtrl* control = picker("baseColor = \"0.5 0.25 0 1\";");
      run("Picker.setSelectorPos(\"10 10\");");
      render(control);
      EXPECT_TRUE(mGL.callsTo("glReadPixels").empty());
      EXPECT_EQ(run("return Picker.getValue();"), "0.500000 0.250000 0.000000 1.000000");
      // Just red and green are given. Blue 0 and alpha 1 stay from the base colour, which makes
      // the value "1 0.5 0 1".
      run("Picker.setValue(\"1 0.5\");");
      EXPECT_EQ(run("return Picker.getValue();"), "1.000000 0.500000 0.000000 1.000000")
         << "missing numbers keep their part";
   }

   TEST_F(ColorPicker, OtherModesReadThePixelUnderTheSelectorOnceAfterDrawing)
   {
      GuiColorPickerCtrl* control = picker("displayMode = \"VertColor\";");
      render(control);
      EXPECT_TRUE(mGL.callsTo("glReadPixels").empty()) << "nothing asked for a pick yet";
      // The selector at (10, 20) is (110, 120) on the canvas. The expected read is one pixel
      // further on both axes: column 111, and row 768 - 121 = 647.
      run("Picker.setSelectorPos(\"10 20\");");
      render(control);
      // GL rows count from the bottom of the 768 high canvas.
      EXPECT_EQ(mGL.callsTo("glReadPixels"),
                (std::vector<std::string>{"glReadPixels(111, 647, 1, 1, 6407, 5121, ptr)"}));
      EXPECT_EQ(run("return Picker.getValue();"), "0.000000 0.000000 0.000000 1.000000");
      // The pick was used up by the render before, so drawing again without a new request adds no
      // read.
      render(control);
      EXPECT_EQ(mGL.callsTo("glReadPixels").size(), 1u);
      // updateColor asks for a new pick although the selector has not moved; the read itself waits
      // for the next render.
      run("Picker.updateColor();");
      render(control);
      EXPECT_EQ(mGL.callsTo("glReadPixels").size(), 2u);
   }

   TEST_F(ColorPicker, AHueRangeIsDrawnInEvenBandsEndingAtTheBoxEdge)
   {
      GuiColorPickerCtrl* control = picker("displayMode = \"HorizColor\";");
      // Drops the GL calls recorded so far, so that the first vertices found below belong to this
      // render.
      mGL.calls.clear();
      render(control);
      std::vector<std::string> lefts;
      const std::vector<std::string> vertices = mGL.callsTo("glVertex2i");
      // Quads of (left, top), (left, bottom), (right, bottom), (right, top).
      ASSERT_GE(vertices.size(), 24u);
      // Six bands of four vertices make 24. Corners 0 and 2 of a quad lie opposite each other, so
      // the pair gives the whole band. Vertices after the first 24 are not looked at.
      for (std::size_t i = 0; i < 24; i += 4)
      {
         lefts.push_back(vertices[i] + " " + vertices[i + 2]);
      }
      // The box is the control less one pixel on each side, x from 101 to 239. Its 138 pixels
      // divide into six bands of 23: 101 + 23 = 124, and so on up to 216 + 23 = 239, with no gap
      // or overlap.
      EXPECT_EQ(lefts, (std::vector<std::string>{"glVertex2i(101, 101) glVertex2i(124, 129)",
                                                 "glVertex2i(124, 101) glVertex2i(147, 129)",
                                                 "glVertex2i(147, 101) glVertex2i(170, 129)",
                                                 "glVertex2i(170, 101) glVertex2i(193, 129)",
                                                 "glVertex2i(193, 101) glVertex2i(216, 129)",
                                                 "glVertex2i(216, 101) glVertex2i(239, 129)"}));
   }

   TEST_F(ColorPicker, ActionOnMoveFiresAtEveryPickInsteadOfAltCommand)
   {
      GuiColorPickerCtrl* control = picker("displayMode = \"HorizColor\";");
      // The press has to land on the picker, so the mouse is first moved to (120, 110), which is
      // (20, 10) inside it.
      moveTo(120, 110);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      EXPECT_TRUE(control->isMouseLocked());
      moveTo(130, 110);
      EXPECT_EQ(run("return Picker.getSelectorPos();"), "30 10");
      EXPECT_EQ(variable("$alt"), "1") << "a drag step evaluates AltCommand";
      // The pick is read in this render, yet $action stays 0 because actionOnMove is off.
      render(control);
      EXPECT_EQ(variable("$action"), "0");
      mouseButton(KEY_BUTTON0, SI_BREAK);
      EXPECT_EQ(variable("$action"), "1") << "the release fires the action";
      EXPECT_FALSE(control->isMouseLocked());

      // With actionOnMove on, the two moves below are each followed by a render, so two picks are
      // read and $action goes from 1 to 3. The button is still down at the end, so no release adds
      // to the count.
      run("Picker.actionOnMove = true;");
      mouseButton(KEY_BUTTON0, SI_MAKE);
      moveTo(140, 110);
      render(control);
      moveTo(150, 110);
      render(control);
      EXPECT_EQ(variable("$alt"), "1");
      EXPECT_EQ(variable("$action"), "3") << "one action per pick";
   }

   TEST_F(ColorPicker, TheDropperFollowsTheMouseWithoutAPressAndRunsAltCommandOnRelease)
   {
      GuiColorPickerCtrl* control = picker("displayMode = \"Dropper\";");
      // No button is down, yet the selector follows: (105, 107) less the picker's (100, 100) is
      // (5, 7).
      moveTo(105, 107);
      EXPECT_EQ(run("return Picker.getSelectorPos();"), "5 7");
      // The handlers are called directly, so the press and release reach the picker without the
      // canvas choosing a target.
      control->onMouseDown(GuiEventInfo());
      EXPECT_FALSE(control->isMouseLocked()) << "a press does nothing";
      control->onMouseUp(GuiEventInfo());
      EXPECT_EQ(variable("$alt"), "1");
      EXPECT_EQ(variable("$action"), "0");
   }
}
