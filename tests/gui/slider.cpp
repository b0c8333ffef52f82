// The slider: clicks and drags pick values that snap to the ticks unless Shift is held, values are
// held within the range (an empty one included), Command and AltCommand run when they should, and
// the track, ticks, thumb and value text are drawn in the line or the bitmap look.
#include "support/guiTestFixture.h"

#include "gui/controls/guiSliderCtrl.h"

namespace
{
   // Exercises the base slider through mouse events and console script, then checks its value, its
   // callback counters and the shapes it draws. The fixture builds a slider whose Command and
   // AltCommand each bump a script variable, so a test can tell which of them ran and how often.
   // Events either travel through the canvas or go straight to the handlers, and drawing is
   // checked by rendering the control and sorting the recorded shapes by kind. Most expected
   // numbers follow from a slider at (100, 100) that is 110 wide, so changing that geometry
   // changes them too.
   constexpr U8 LeftShift = 1;

   class Slider : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // The font's red of 5 lets a test recognise text drawn in the profile's colour. The
         // counters are zeroed here so that each test counts from 0.
         run("new GuiControlProfile(SliderProfile) { modal = true; fontType = \"Arial\"; fontSize = 14;"
             " fontColor = \"5 0 0\"; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);"
             "$command = 0; $alt = 0; $dragged = 0;");
      }

      // A slider named Slider at (100, 100) in Content, 110 wide: its track runs from local x 5
      // over 100 pixels.
      GuiSliderCtrl* slider(const std::string& fields)
      {
         // The caller's fields come last, so they replace earlier ones such as extent, profile or
         // command. Adding the slider to Content wakes it. Since lookup is by the name Slider, a
         // test deletes one slider before it makes the next.
         run("new GuiSliderCtrl(Slider) { profile = SliderProfile; position = \"100 100\"; extent = \"110 "
             "20\";"
             " command = \"$command++;\"; altCommand = \"$alt++;\"; " +
             fields + " }; Content.add(Slider);");
         return control<GuiSliderCtrl>("Slider");
      }

      // Builds an event for calling a handler directly, which skips the canvas and lets a test set
      // the modifier. The point is in canvas coordinates, so x 138 is 38 pixels into the slider.
      static GuiEventInfo at(S32 x, S32 y, U8 modifier = 0)
      {
         GuiEventInfo event;
         event.mousePoint = Point2I(x, y);
         event.modifier = modifier;
         return event;
      }

      // The segments, as (x1, y1, x2, y2), of one batch of lines: the slider draws its track and
      // marks in one batch per colour, before anything else.
      static std::vector<std::array<int, 4>> segments(const std::vector<DrawnShape>& shapes,
                                                      std::size_t batch = 0)
      {
         std::vector<std::array<int, 4>> result;
         const std::vector<DrawnShape> lines = only(shapes, DrawnShape::Line);
         // A missing batch gives an empty list, so the comparison in the test fails instead of
         // reading past the end.
         if (batch >= lines.size())
         {
            return result;
         }
         const std::vector<DrawnVertex>& points = lines[batch].vertices;
         // Two vertices make one segment, hence the step of 2; a last vertex without a partner is
         // dropped.
         for (std::size_t i = 0; i + 1 < points.size(); i += 2)
         {
            result.push_back(
               {int(points[i].x), int(points[i].y), int(points[i + 1].x), int(points[i + 1].y)});
         }
         return result;
      }
   };

   TEST_F(Slider, AClickSnapsToTheTicksUnlessShiftIsHeld)
   {
      // Nine inner ticks split 0 to 100 into ten steps of 10.
      GuiSliderCtrl* picked = slider("range = \"0 100\"; ticks = 9;");
      EXPECT_EQ(variable("$alt"), "0") << "waking runs no AltCommand";

      // 138 - 100 - 5 = 33 pixels along a 100-pixel track is 33, which snaps to 30. This click
      // goes through the canvas, so the mouse lock is exercised as well.
      moveTo(138, 110);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      EXPECT_EQ(run("return Slider.getValue();"), "30");
      EXPECT_TRUE(picked->isDepressed());
      EXPECT_TRUE(picked->isMouseLocked());
      mouseButton(KEY_BUTTON0, SI_BREAK);
      EXPECT_FALSE(picked->isDepressed());
      EXPECT_FALSE(picked->isMouseLocked());
      EXPECT_EQ(variable("$command"), "2") << "press and release";
      // The press runs both commands and the release runs Command alone.
      EXPECT_EQ(variable("$alt"), "1");

      // The same point with Shift held keeps the unsnapped 33.
      picked->onMouseDown(at(138, 110, LeftShift));
      picked->onMouseUp(at(138, 110, LeftShift));
      EXPECT_EQ(run("return Slider.getValue();"), "33");

      run("Slider.setActive(false);");
      // An active slider would have moved to the low end here, so the unchanged 33 and the count
      // still at 4 show that the click was dropped.
      picked->onMouseDown(at(108, 110));
      EXPECT_EQ(run("return Slider.getValue();"), "33") << "an inactive slider takes no clicks";
      EXPECT_EQ(variable("$command"), "4");
   }

   TEST_F(Slider, SetValueHoldsTheValueWithinTheRangeWritesTheVariableAndRunsAltCommand)
   {
      slider("variable = \"$bound\";");
      EXPECT_EQ(variable("$bound"), "0.5") << "waking writes the value";
      run("Slider.setValue(5);");
      EXPECT_EQ(run("return Slider.getValue();"), "1");
      EXPECT_EQ(variable("$bound"), "1");
      EXPECT_EQ(variable("$alt"), "1");
      // Setting the value from script runs AltCommand but not Command, which is left to the mouse.
      EXPECT_EQ(variable("$command"), "0");
      run("Slider.setValue(-3);");
      EXPECT_EQ(run("return Slider.getValue();"), "0");
      EXPECT_EQ(variable("$alt"), "2");
      // The value is first moved to 1, so the 0 that follows must come from the text and not from
      // the step before.
      run("Slider.setValue(1); Slider.setValue(\"nan\");");
      EXPECT_EQ(run("return Slider.getValue();"), "0") << "what is not a number ends at the minimum";
      EXPECT_EQ(run("return Slider.getScriptValue();"), "") << "the slider reports no script value";
   }

   TEST_F(Slider, SetRangeAloneLeavesTheThumbAndAnEmptyRangeHoldsTheValueAtItsStart)
   {
      GuiSliderCtrl* ranged = slider("range = \"0 10\"; value = 5;");
      const RectI middle = ranged->getThumb();
      // travel = 110 - (8 + 10) / 2 = 101; the thumb is centred on 101 * 0.5.
      EXPECT_EQ(middle, RectI(50 - 4, 10 - 10, 8, 20));
      // The value 5 now lies outside 0 to 2, and it stays there until the next setValue brings it
      // within the range.
      run("Slider.setRange(0, 2);");
      EXPECT_EQ(ranged->getThumb(), middle);
      EXPECT_EQ(run("return Slider.getValue();"), "5");
      run("Slider.setValue(Slider.getValue());");
      EXPECT_EQ(run("return Slider.getValue();"), "2");
      // The value 2 is the top of the new range, so the thumb's centre is at the full travel of
      // 101 and its left edge 4 less.
      EXPECT_EQ(ranged->getThumb().point.x, 101 - 4);

      // With both ends at 3 the range has no width to divide by. The value has to be 3 and the
      // thumb has to sit at the start of its travel, 0 - 4.
      run("Slider.setRange(3, 3); Slider.setValue(7);");
      EXPECT_EQ(run("return Slider.getValue();"), "3");
      EXPECT_EQ(ranged->getThumb().point.x, -4);
      ranged->onMouseDown(at(150, 110));
      ranged->onMouseDragged(at(180, 110));
      EXPECT_EQ(run("return Slider.getValue();"), "3");
      EXPECT_EQ(ranged->getThumb().point.x, -4);
   }

   TEST_F(Slider, DraggingPastEitherEndGivesTheEndAndTellsTheScript)
   {
      // Five ticks split the six units from -2 to 4 into steps of 1.
      GuiSliderCtrl* dragged = slider("range = \"-2 4\"; ticks = 5;");
      // The slider's own name serves as the script namespace, so this function receives its drag
      // callback.
      run("function Slider::onMouseDragged(%this) { $dragged++; $draggedBy = %this; }");
      dragged->onMouseDown(at(150, 110));
      // Both drags end outside the control, at 900 and at 10. The second holds Shift, so the end
      // value is reached without help from snapping.
      dragged->onMouseDragged(at(900, 110));
      EXPECT_EQ(run("return Slider.getValue();"), "4");
      dragged->onMouseDragged(at(10, 110, LeftShift));
      EXPECT_EQ(run("return Slider.getValue();"), "-2");
      EXPECT_EQ(variable("$dragged"), "2");
      EXPECT_EQ(variable("$draggedBy"), std::to_string(dragged->getId()));
      // One press and two drags each run both commands, so both counters reach 3.
      EXPECT_EQ(variable("$command"), "3");
      EXPECT_EQ(variable("$alt"), "3");

      // The snapping while dragging: steps of 1 from -2.
      dragged->onMouseDragged(at(100 + 5 + 43, 110));
      EXPECT_EQ(run("return Slider.getValue();"), "1");
   }

   TEST_F(Slider, ACallbackThatDeletesTheSliderEndsTheDrag)
   {
      GuiSliderCtrl* doomed = slider("");
      run("function Slider::onMouseDragged(%this) { %this.delete(); }");
      doomed->onMouseDown(at(150, 110));
      EXPECT_EQ(variable("$command"), "1");
      // The script callback deletes the slider in the middle of the handler. Both counters stay at
      // the 1 from the press, so neither command runs after the deletion, and the pointer must not
      // be used from here on.
      doomed->onMouseDragged(at(160, 110));
      EXPECT_EQ(control("Slider"), nullptr);
      EXPECT_EQ(variable("$command"), "1");
      EXPECT_EQ(variable("$alt"), "1");

      // Here AltCommand does the deleting, on the press. It runs before Command, so the count
      // stays at 1.
      run("new GuiSliderCtrl(Slider) { profile = SliderProfile; position = \"100 100\"; extent = \"110 20\";"
          " altCommand = \"Slider.delete();\"; command = \"$command++;\"; }; Content.add(Slider);");
      control<GuiSliderCtrl>("Slider")->onMouseDown(at(150, 110));
      EXPECT_EQ(control("Slider"), nullptr);
      EXPECT_EQ(variable("$command"), "1");
      // The press locked the mouse, and a deleted slider must not be left holding that lock.
      EXPECT_EQ(mCanvas->getMouseLockedControl(), nullptr);
   }

   TEST_F(Slider, NegativeTicksDrawTheTwoEndMarksAsNoTicksDo)
   {
      // The last value is the smallest 32-bit integer, where negating or subtracting one would
      // overflow.
      for (const char* ticks : {"-1", "0", "-2147483648"})
      {
         GuiSliderCtrl* lined = slider(std::string("ticks = ") + ticks + ";");
         const std::vector<std::array<int, 4>> lines = segments(render(lined));
         // The track, then a mark at each end of it (W - 11 = 99 pixels apart).
         EXPECT_EQ(lines, (std::vector<std::array<int, 4>>{
                             {105, 110, 205, 110}, {105, 105, 105, 115}, {204, 105, 204, 115}}))
            << "ticks " << ticks;
         lined->onMouseDown(at(138, 110));
         EXPECT_EQ(run("return Slider.getValue();"), "0.33") << "no snapping with ticks " << ticks;
         // Frees the name for the next pass, which looks its slider up by the same name.
         lined->deleteObject();
      }

      GuiSliderCtrl* ticked = slider("ticks = 3;");
      // The track is one segment, and three ticks plus the two ends make five marks.
      EXPECT_EQ(segments(render(ticked)).size(), 1u + 5u);
      const std::vector<DrawnShape> lines = only(render(ticked), DrawnShape::Line);
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0].color[0], 0u);
      EXPECT_EQ(lines[0].color[3], 255u);
      EXPECT_EQ(only(render(ticked), DrawnShape::RectFill).size(), 1u) << "the raised-box thumb";
   }

   TEST_F(Slider, TheValueTextShowsOnlyWhenTheControlIsTallEnoughForTheFontAndTheThumb)
   {
      // The test font is 20 pixels high: 20 + 20 - 4 = 36.
      GuiSliderCtrl* tall = slider("extent = \"110 36\"; value = 0.25;");
      // A height of 36 just meets the limit; the slider of 35 further down misses it by one pixel.
      EXPECT_TRUE(tall->showsValue());
      EXPECT_EQ(tall->getThumb().point.y, 0) << "the thumb rises to the top to make room";
      std::vector<DrawnShape> texts = only(render(tall), DrawnShape::TextRun);
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0].glyphCount(), 4u) << "0.25";
      EXPECT_EQ(texts[0].color[0], 5u);
      // The text is cut to 0.333, while 0.25 above was drawn without a trailing zero.
      run("Slider.setValue(0.33333);");
      texts = only(render(tall), DrawnShape::TextRun);
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0].glyphCount(), 5u) << "0.333";
      tall->deleteObject();

      GuiSliderCtrl* low = slider("extent = \"110 35\";");
      EXPECT_FALSE(low->showsValue());
      EXPECT_TRUE(only(render(low), DrawnShape::TextRun).empty());
      low->deleteObject();

      GuiSliderCtrl* upright = slider("extent = \"40 100\";");
      EXPECT_TRUE(upright->showsValue());
      // Rendering has to come between the two showsValue checks, because drawing the upright
      // slider with lines is what switches the value off.
      const std::vector<std::array<int, 4>> lines = segments(render(upright));
      EXPECT_FALSE(upright->showsValue()) << "a vertical slider drawn with lines shows no value";
      ASSERT_FALSE(lines.empty());
      // The track runs down the middle of the 40-pixel width, at 100 + 20 = 120, with marks
      // reaching 5 pixels to each side at y 100 and at 199.
      EXPECT_EQ(lines[0], (std::array<int, 4>{120, 100, 120, 200}));
      EXPECT_EQ(lines[1], (std::array<int, 4>{115, 100, 125, 100}));
      EXPECT_EQ(lines.back(), (std::array<int, 4>{115, 199, 125, 199}));
   }

   TEST_F(Slider, FiveSkinPiecesDrawTheBitmapLookAndFourTheLines)
   {
      // Each skin gets a profile of its own, so the two piece counts cannot mix.
      run("new GuiControlProfile(Skin5) { modal = true; fontType = \"Arial\"; fontSize = 14; };"
          "new GuiControlProfile(Skin4) { modal = true; fontType = \"Arial\"; fontSize = 14; };");
      keepSkin(control<GuiControlProfile>("Skin5"), "skin5", 5);
      keepSkin(control<GuiControlProfile>("Skin4"), "skin4", 4);

      GuiSliderCtrl* skinned = slider("profile = Skin5; ticks = 0;");
      EXPECT_TRUE(skinned->usesBitmaps());
      std::vector<DrawnShape> drawn = render(skinned);
      EXPECT_TRUE(only(drawn, DrawnShape::Line).empty()) << "no ticks, no marks";
      EXPECT_EQ(only(drawn, DrawnShape::Bitmap).size(), 4u) << "three track pieces and the thumb";

      // One tick gives three marks, at 106, 106 + 50 and 106 + 101. The last one is at the full
      // travel, not at two cut-off steps of 50.
      run("Slider.setNumTicks(1);");
      drawn = render(skinned);
      const std::vector<std::array<int, 4>> dark = segments(drawn, 0);
      const std::vector<std::array<int, 4>> light = segments(drawn, 1);
      // F = 110 - 9 = 101, so steps of 50; mid = 100 + 10.
      EXPECT_EQ(dark, (std::vector<std::array<int, 4>>{
                         {106, 115, 106, 122}, {156, 115, 156, 122}, {207, 115, 207, 122}}));
      ASSERT_EQ(light.size(), 3u);
      // The light line sits one pixel right of the dark one, starts one lower and ends two lower,
      // which gives an engraved look.
      EXPECT_EQ(light[0], (std::array<int, 4>{107, 116, 107, 124}));
      EXPECT_EQ(only(drawn, DrawnShape::Line)[1].color[0], 230u);
      const std::vector<DrawnShape> bitmaps = only(drawn, DrawnShape::Bitmap);
      ASSERT_EQ(bitmaps.size(), 4u);
      // The end pieces (4 and 3 texels wide in this skin) at either end and the middle piece
      // stretched between them, a quarter of the height down.
      EXPECT_EQ(bitmaps[0].box(), (std::array<float, 4>{100, 105, 104, 107}));
      EXPECT_EQ(bitmaps[1].box(), (std::array<float, 4>{207, 105, 210, 107}));
      EXPECT_EQ(bitmaps[2].box(), (std::array<float, 4>{104, 105, 207, 107}));
      // The thumb: travel 101 * 0.5 = 50, less half the thumb, after the track inset.
      EXPECT_EQ(bitmaps[3].box(), (std::array<float, 4>{151, 100, 154, 102}));
      skinned->deleteObject();

      // One piece short of five, the slider must fall back to the line look entirely and draw no
      // bitmap at all.
      GuiSliderCtrl* lined = slider("profile = Skin4;");
      EXPECT_FALSE(lined->usesBitmaps());
      drawn = render(lined);
      EXPECT_TRUE(only(drawn, DrawnShape::Bitmap).empty());
      EXPECT_FALSE(only(drawn, DrawnShape::Line).empty());
   }
}
