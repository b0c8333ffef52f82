// The text edit slider: arrow clicks step the value within its range, a held arrow and a drag
// away from the control step at their rates on the simulation clock, a release outside runs
// Command, the format is used only when it is a safe one, and the arrow strip is drawn.
#include "support/guiTestFixture.h"

#include "gui/controls/guiTextEditSliderCtrl.h"
#include "sim/simManager.h"

namespace
{
   // Events go straight to the control's handlers, while time moves only through Sim::advanceTime
   // and held steps happen as frames are drawn. A test therefore decides exactly how often the
   // value changes.
   class TextEditSlider : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // The fill colour's red of 9 lets the last test recognise the arrow strip.
         run("new GuiControlProfile(EditProfile) { modal = true; canKeyFocus = true; fontType = \"Arial\";"
             " fontSize = 14; fillColor = \"9 9 9\"; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);");
      }

      // At (100, 300), 100 x 20: the arrows take x 186 to 199, the up arrow y 300 to 310.
      GuiTextEditSliderCtrl* slider(const std::string& fields = "")
      {
         // No range is given here, so the default of 0 to 1 applies and a test that counts further
         // must pass its own. $command starts empty, which tells "did not run" from a count.
         run("$command = \"\"; new GuiTextEditSliderCtrl(Slider) { profile = EditProfile; position = \"100 "
             "300\";"
             " extent = \"100 20\"; command = \"$command++;\"; " +
             fields + " }; Content.add(Slider);");
         return control<GuiTextEditSliderCtrl>("Slider");
      }

      static GuiEventInfo at(S32 x, S32 y)
      {
         GuiEventInfo event;
         event.mousePoint = Point2I(x, y);
         event.mouseClickCount = 1;
         return event;
      }

      static std::string text(GuiTextEditSliderCtrl* target) { return target->getTextUTF8(256); }

      // One frame of the slider.
      void frame(GuiTextEditSliderCtrl* target) { render(target); }
   };

   TEST_F(TextEditSlider, ArrowClicksStepTheValueWithinTheRange)
   {
      GuiTextEditSliderCtrl* stepped = slider();
      const GuiEventInfo up = at(190, 303);
      stepped->onMouseDown(up);
      // The press alone makes the step and marks the arrow as held; the release ends the hold
      // without stepping again.
      EXPECT_EQ(stepped->getHitArea(), GuiTextEditSliderCtrl::UpArrowHeld);
      EXPECT_TRUE(stepped->isMouseLocked());
      stepped->onMouseUp(up);
      EXPECT_EQ(text(stepped), "1.00");
      stepped->onMouseDown(up);
      stepped->onMouseUp(up);
      EXPECT_EQ(text(stepped), "1.00") << "held at the top of the range";
      // The strip is split at y 310, so 315 lies on the down arrow.
      stepped->onMouseDown(at(190, 315));
      stepped->onMouseUp(at(190, 315));
      EXPECT_EQ(text(stepped), "0.00");

      run("Slider.setText(7);");
      EXPECT_EQ(text(stepped), "1.00") << "a set text is held within the range";
      // From -1 one step of 2.5 down gives -3.5, which is inside the new range and so is not held
      // back. Range and increment may be changed on a live control.
      run("Slider.range = \"-5 5\"; Slider.increment = 2.5; Slider.setText(\"-1\");");
      stepped->onMouseDown(at(190, 315));
      stepped->onMouseUp(at(190, 315));
      EXPECT_EQ(text(stepped), "-3.50");
   }

   TEST_F(TextEditSlider, AHeldArrowStepsFasterTheLongerItIsHeld)
   {
      // With the default range the value would stop at 1 and the repeated steps could not be seen.
      GuiTextEditSliderCtrl* held = slider("range = \"0 100\";");
      held->onMouseDown(at(190, 303));
      EXPECT_EQ(text(held), "1.00");
      Sim::advanceTime(700);
      for (int i = 0; i < 8; i++)
      {
         frame(held);
      }
      EXPECT_EQ(text(held), "1.00") << "under 750 ms only the press steps";
      // The hold is timed from the press, so this makes 1500 ms in total. The next frame notices
      // it and sets the rate.
      Sim::advanceTime(800);
      frame(held);
      EXPECT_FLOAT_EQ(held->getMulInc(), 0.3f);
      // The frame that set the rate counts too. Eight frames at a step every fourth one add 2 to
      // the 1.00 from the press.
      for (int i = 0; i < 7; i++)
      {
         frame(held);
      }
      EXPECT_EQ(text(held), "3.00") << "a step every fourth frame";
      held->onMouseUp(at(190, 303));
      // The release must put the rate back to zero, or the value would go on stepping in later
      // frames.
      EXPECT_FLOAT_EQ(held->getMulInc(), 0.0f);
   }

   TEST_F(TextEditSlider, DraggingAwayFromTheControlStepsByTheDistance)
   {
      GuiTextEditSliderCtrl* dragged = slider("range = \"0 100\";");
      // The press is on the text field, left of the arrows, so it does not step; the value changes
      // once the drag leaves the control.
      dragged->onMouseDown(at(120, 310));
      dragged->onMouseDragged(at(120, 250));
      // y 250 is 50 pixels above the top edge at 300. With 100 pixels for the full rate that gives
      // 0.5.
      EXPECT_FLOAT_EQ(dragged->getMulInc(), 0.5f);
      EXPECT_EQ(dragged->getHitArea(), GuiTextEditSliderCtrl::Dragging);
      // Dragging just sets the rate and the frames do the stepping: four frames at a step every
      // second one give 2.00.
      for (int i = 0; i < 4; i++)
      {
         frame(dragged);
      }
      EXPECT_EQ(text(dragged), "2.00") << "a step every second frame";

      // 200 pixels above would come to a rate of 2, but it is capped at 1.
      dragged->onMouseDragged(at(120, 100));
      EXPECT_FLOAT_EQ(dragged->getMulInc(), 1.0f);
      // Below: 768 - 20 - 300 = 448 pixels of room, so 100 pixels a full rate.
      dragged->onMouseDragged(at(120, 300 + 20 + 25));
      // The bottom edge is at 320, so this point is 25 pixels below it. The rate is 25 / 100,
      // negative because below the control the value goes down.
      EXPECT_FLOAT_EQ(dragged->getMulInc(), -0.25f);
      dragged->onMouseDragged(at(120, 310));
      EXPECT_EQ(dragged->getHitArea(), GuiTextEditSliderCtrl::None) << "back over the field it selects text";
      dragged->onMouseUp(at(120, 310));
   }

   TEST_F(TextEditSlider, OnlyAReleaseOutsideTheControlRunsCommand)
   {
      GuiTextEditSliderCtrl* released = slider();
      // The canvas cursor and the event's point are moved together, so the two agree about whether
      // the release is inside or outside.
      moveTo(190, 303);
      released->onMouseDown(at(190, 303));
      released->onMouseUp(at(190, 303));
      EXPECT_EQ(variable("$command"), "");
      released->onMouseDown(at(190, 303));
      moveTo(500, 500);
      released->onMouseUp(at(500, 500));
      EXPECT_EQ(variable("$command"), "1");
   }

   TEST_F(TextEditSlider, OnlyASafeFormatIsUsed)
   {
      struct Case
      {
         const char* format;
         const char* shown;
      };
      // A result of "3.00" marks a format that was turned down for the default one. Accepted
      // formats have a single floating-point conversion, with text and a doubled percent sign
      // allowed around it. Two conversions, none, another type, or a dot without digits after it
      // are refused. "%-6G!" pads the 3 to six places before the mark.
      const Case cases[] = {
         {"%s%n", "3.00"},     {"%d", "3.00"},    {"%.1f%%", "3.0%"}, {"v=%+08.3e", "v=+3.000e+00"},
         {"%f %f", "3.00"},    {"plain", "3.00"}, {"%5.g|", "3.00"},  {"%.f", "3.00"},
         {"%-6G!", "3     !"},
      };
      // The range has to reach 3, because the default one would hold the value at 1.
      GuiTextEditSliderCtrl* formatted = slider("range = \"0 10\";");
      for (const Case& formatCase : cases)
      {
         Con::setVariable("$format", formatCase.format);
         // The format travels in a variable, so its characters need no quoting in the script. The
         // text is set after it because that is when the number is formatted anew.
         run("Slider.format = $format; Slider.setText(3);");
         EXPECT_EQ(text(formatted), formatCase.shown) << formatCase.format;
      }
   }

   TEST_F(TextEditSlider, TheArrowStripIsDrawnOverTheRightEdge)
   {
      GuiTextEditSliderCtrl* drawn = slider();
      const std::vector<DrawnShape> shapes = render(drawn);
      const std::vector<DrawnShape> fills = only(shapes, DrawnShape::RectFill);
      ASSERT_FALSE(fills.empty());
      // The strip is the last fill, so it covers whatever the text field drew beneath it, and it
      // starts one pixel inside the arrow area.
      EXPECT_EQ(fills.back().corners[0], 186 + 1);
      EXPECT_EQ(fills.back().corners[2], 186 + 13);
      EXPECT_EQ(fills.back().color[0], 9u);
      const std::vector<DrawnShape> arrows = only(shapes, DrawnShape::Triangles);
      ASSERT_EQ(arrows.size(), 1u);
      ASSERT_EQ(arrows[0].vertices.size(), 6u);
      // Both arrows come as one shape of two triangles. Vertex 0 begins the up arrow, 2 pixels
      // below the top at x 193, and vertex 3 begins the down arrow, 2 pixels above the bottom.
      EXPECT_EQ(arrows[0].vertices[0].x, 186.0f + 7);
      EXPECT_EQ(arrows[0].vertices[0].y, 300.0f + 2);
      EXPECT_EQ(arrows[0].vertices[3].y, 300.0f + 20 - 2);
   }
}
