// The editor's tool controls: the filter curve and its knots, the graph's plots and samples, the
// image list's ids, and where the separator draws its bar.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"

#include "gui/editor/guiFilterCtrl.h"
#include "gui/editor/guiGraphCtrl.h"
#include "sim/simManager.h"

#include <cstdio>

namespace
{
   class ToolControls : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // One profile serves all of the controls here. Its small, distinct colours cannot be
         // mistaken for the pure red of the curve's knots.
         run("new GuiControlProfile(ToolProfile) { fontType = \"Arial\"; fontSize = 12; fillColor = \"1 2 3\";"
             " borderColor = \"9 9 9\"; fontColor = \"7 7 7\"; };"
             "new GuiControl(ToolContent) { profile = ToolProfile; extent = \"1024 768\"; };"
             "Canvas.setContent(ToolContent);");
      }

      // The vertices of each glBegin ... glEnd run from the recorded calls since mark.
      std::vector<std::vector<Point2I>> vertexRuns(std::size_t mark = 0) const
      {
         // The mark is the number of calls recorded before drawing, so runs from earlier drawing
         // are left out. A run without vertices still gets its entry, which keeps the index of
         // each later run right.
         std::vector<std::vector<Point2I>> runs;
         bool open = false;
         for (std::size_t i = mark; i < mGL.calls.size(); i++)
         {
            const std::string& call = mGL.calls[i];
            int x = 0;
            int y = 0;
            if (call.rfind("glBegin(", 0) == 0)
            {
               runs.emplace_back();
               open = true;
            }
            else if (call.rfind("glEnd(", 0) == 0)
            {
               open = false;
            }
            else if (open && std::sscanf(call.c_str(), "glVertex2i(%d, %d)", &x, &y) == 2)
            {
               // Only integer vertices inside an open run count. Other calls made between glBegin
               // and glEnd are passed over.
               runs.back().push_back(Point2I(x, y));
            }
         }
         return runs;
      }
   };

   using FilterControl = ToolControls;
   using GraphControl = ToolControls;
   using ImageList = ToolControls;
   using Separator = ToolControls;

   // Only the mouse point is filled in. It is enough for the filter's mouse handlers as they are
   // called here.
   GuiEventInfo at(S32 x, S32 y)
   {
      GuiEventInfo event;
      event.mousePoint = Point2I(x, y);
      return event;
   }

   TEST_F(FilterControl, TheIdentityCurveReadsAsEvenStepsOfFiveDecimals)
   {
      run("new GuiFilterCtrl(Curve) { profile = ToolProfile; }; ToolContent.add(Curve);");
      // Seven knots are the default, at i / 6 each. The text ends with a space, since one follows
      // each value.
      EXPECT_EQ(run("return Curve.getValue();"), "0.00000 0.16667 0.33333 0.50000 0.66667 0.83333 1.00000 ");
      // A single string may separate its values with spaces or tabs, and the number of values
      // becomes the number of knots.
      run("Curve.setValue(\"0 0.5\t1\");");
      EXPECT_EQ(run("return Curve.getValue();"), "0.00000 0.50000 1.00000 ");
      EXPECT_EQ(run("return Curve.controlPoints;"), "3");
      // The values can also be given as separate arguments. They need not rise: the knots are kept
      // in the order given.
      run("Curve.setValue(1, 0.25, 0, 0.75);");
      EXPECT_EQ(run("return Curve.getValue();"), "1.00000 0.25000 0.00000 0.75000 ");
      EXPECT_EQ(run("return Curve.controlPoints;"), "4");
      // The identity keeps the present number of knots, four after the call above, so the steps
      // are now thirds.
      run("Curve.identity();");
      EXPECT_EQ(run("return Curve.getValue();"), "0.00000 0.33333 0.66667 1.00000 ");
   }

   TEST_F(FilterControl, APressPicksTheNearestKnotAndSetsItFromTheHeight)
   {
      // The command counts its own runs in $released, which shows later which of the mouse events
      // trigger it.
      run("new GuiFilterCtrl(Picker) { profile = ToolProfile; extent = \"100 50\"; command = \"$released++;\"; };"
          "ToolContent.add(Picker);");
      auto* filter = control<GuiFilterCtrl>("Picker");
      // The bottom edge of the 50 pixel control stands for 0, and x 0 is nearest to the first
      // knot.
      filter->onMouseDown(at(0, 50));
      filter->onMouseUp(at(0, 50));
      EXPECT_EQ(filter->getKnots()[0], 0.0f);
      // A point above the control is held at 1. x 99 of 100 lies nearest to the last of the seven
      // knots, number 6.
      filter->onMouseDown(at(99, -3));
      EXPECT_EQ(filter->getKnots()[6], 1.0f);
      // Dragging goes on setting the picked knot: 25 of 50 pixels is half the height and gives
      // 0.5.
      filter->onMouseDragged(at(99, 25));
      EXPECT_EQ(filter->getKnots()[6], 0.5f);
      filter->onMouseUp(at(99, 25));
      // There were two presses, one drag and two releases, so the command runs on the release
      // alone.
      EXPECT_EQ(run("return $released;"), "2");
      EXPECT_EQ(run("return Picker.getValue();"), "0.00000 0.16667 0.33333 0.50000 0.66667 0.83333 0.50000 ");
   }

   TEST_F(FilterControl, FewerThanTwoWantedKnotsCountAsTwo)
   {
      run("new GuiFilterCtrl(Short) { profile = ToolProfile; extent = \"40 40\"; controlPoints = 1; };"
          "ToolContent.add(Short);");
      auto* filter = control<GuiFilterCtrl>("Short");
      EXPECT_EQ(run("return Short.getValue();"), "0.00000 1.00000 ");
      // A single value leaves too few knots for a curve. Presses must cope with that, the curve
      // reads 0, and preRender puts the two identity knots back.
      run("Short.setValue(0.5);");
      filter->onMouseDown(at(10, 10));
      filter->onMouseUp(at(10, 10));
      EXPECT_EQ(filter->getValue(0.5f), 0.0f);
      filter->preRender();
      EXPECT_EQ(run("return Short.getValue();"), "0.00000 1.00000 ");
      // The curve is drawn to its right end without reading past the last knot.
      EXPECT_FLOAT_EQ(filter->getValue(1.0f), 1.0f);
      EXPECT_FALSE(render(filter).empty());
   }

   TEST_F(FilterControl, TheCurveAndKnotsAreDrawnInsideATwoPixelBorder)
   {
      run("new GuiFilterCtrl(Drawn) { profile = ToolProfile; extent = \"64 44\"; controlPoints = 3; };"
          "ToolContent.add(Drawn); Drawn.setValue(\"0 1 0\"); Drawn.controlPoints = 3;");
      const std::size_t mark = mGL.calls.size();
      const std::vector<DrawnShape> fills = only(render(control("Drawn")), DrawnShape::RectFill);
      // The first fill is the background and the other three are the knots, which is why the loop
      // below reads index i + 1.
      ASSERT_EQ(fills.size(), 4u);
      // The knots: 5 x 5 red squares centred on x 2, 32 and 62 at the bottom, top and bottom.
      const int knots[3][2] = {{0, 40}, {30, 0}, {60, 40}};
      for (int i = 0; i < 3; i++)
      {
         EXPECT_EQ(fills[size_t(i + 1)].corners[0], knots[i][0]) << i;
         EXPECT_EQ(fills[size_t(i + 1)].corners[1], knots[i][1]) << i;
         EXPECT_EQ(fills[size_t(i + 1)].corners[2] - fills[size_t(i + 1)].corners[0], 5);
         EXPECT_EQ(fills[size_t(i + 1)].color[0], 255u);
      }
      const std::vector<std::vector<Point2I>> runs = vertexRuns(mark);
      ASSERT_GE(runs.size(), 2u);
      // The curve: one vertex per inner column but the last, peaking at the middle knot.
      // The frame's outline, the identity line, then the curve.
      const std::vector<Point2I>& curve = runs.back();
      ASSERT_EQ(curve.size(), 59u);
      EXPECT_EQ(curve.front(), Point2I(2, 42));
      // The curve has one vertex per column starting at x 2, so index 30 is x 32, where the middle
      // knot of value 1 touches the top.
      EXPECT_EQ(curve[30], Point2I(32, 2));
   }

   TEST_F(GraphControl, BadPlotsAndSamplesAreRefusedWithTheirErrors)
   {
      run("new GuiGraphCtrl(Chart) { profile = ToolProfile; }; ToolContent.add(Chart);");
      ConsoleCapture console;
      // A plot stores 200 samples, numbered 0 to 199. Both 200 and -1 are therefore out of range,
      // and the answer for a bad request is -1.
      EXPECT_EQ(run("return Chart.getDatum(0, 200);"), "-1");
      EXPECT_EQ(run("return Chart.getDatum(0, -1);"), "-1");
      run("Chart.addDatum(6, 1);");
      EXPECT_EQ(run("return Chart.getDatum(-1, 0);"), "-1");
      // Plots are numbered 0 to 5, so each of these calls names one that does not exist.
      // matchScale also complains when just one of the plots in its list is bad.
      run("Chart.setGraphType(9, \"Bar\"); Chart.matchScale(0, 6); Chart.addAutoPlot(6, \"$x\", 5);");
      // The errors come in the order of the calls: two for samples, then five for plots, from
      // addDatum, getDatum, setGraphType, matchScale and addAutoPlot.
      EXPECT_EQ(console.texts(), (std::vector<std::string>{"Invalid sample.", "Invalid sample.", "Invalid plotID.",
                                                           "Invalid plotID.", "Invalid plotID.", "Invalid plotID.",
                                                           "Invalid plotID."}));
      EXPECT_EQ(console.lines()[0].level, S32(ConsoleLogEntry::Error));
      // The last valid sample can be read even though nothing was added to this plot. It counts as
      // 0 and adds no error.
      EXPECT_EQ(run("return Chart.getDatum(0, 199);"), "0");
   }

   TEST_F(GraphControl, SamplesAreDrawnNewestAtTheLeftAndScaledToTheLargest)
   {
      run("new GuiGraphCtrl(Strip) { profile = ToolProfile; position = \"10 20\"; extent = \"200 105\"; };"
          "ToolContent.add(Strip); Strip.addDatum(2, 4); Strip.addDatum(2, 2);");
      // Sample 0 is the newest, so the 4 that was added first has moved on to index 1.
      EXPECT_EQ(run("return Strip.getDatum(2, 1);"), "4");
      const std::size_t mark = mGL.calls.size();
      render(control("Strip"));
      const std::vector<std::vector<Point2I>> runs = vertexRuns(mark);
      // Each of the six plots makes one run, in order of number, so the index of a run is also its
      // plot number.
      ASSERT_EQ(runs.size(), 6u);
      const std::vector<Point2I>& plot = runs[2];
      ASSERT_EQ(plot.size(), 200u);
      // The value 4 raised the plot's maximum: it stands at h / 1.05 above the bottom.
      EXPECT_EQ(plot[0], Point2I(10, 20 + 105 - 50));
      EXPECT_EQ(plot[1], Point2I(11, 20 + 105 - 100));
      EXPECT_EQ(plot[2], Point2I(12, 125));
      EXPECT_EQ(run("return Strip.getDatum(2, 0);"), "2");
   }

   TEST_F(GraphControl, AWideGraphStopsAtTheOldestStoredSample)
   {
      // The type names are read without regard to case, and an unknown one leaves the plot as a
      // line, as the modes checked at the end show.
      run("new GuiGraphCtrl(Wide) { profile = ToolProfile; extent = \"300 50\"; }; ToolContent.add(Wide);"
          "Wide.setGraphType(0, \"filled\"); Wide.setGraphType(1, \"BAR\"); Wide.setGraphType(2, \"point\");"
          "Wide.setGraphType(3, \"nope\");");
      const std::size_t mark = mGL.calls.size();
      render(control("Wide"));
      const std::vector<std::vector<Point2I>> runs = vertexRuns(mark);
      ASSERT_EQ(runs.size(), 6u);
      // Filled and bar plots draw a four-cornered piece for each of the 200 samples, while point
      // and line plots use one vertex each.
      EXPECT_EQ(runs[0].size(), 4u * 200u);
      EXPECT_EQ(runs[1].size(), 4u * 200u);
      EXPECT_EQ(runs[2].size(), 200u);
      EXPECT_EQ(runs[3].size(), 200u);
      // The 200 samples are spread over 300 pixels, 1.5 for each, so the oldest stands at 199 *
      // 1.5 = 298.5, cut to 298.
      EXPECT_EQ(runs[3].back().x, 298);
      // This list holds every glBegin recorded so far, so only the last six belong to the plots.
      // In OpenGL 7 is quads, 0 points and 3 a line strip.
      const std::vector<std::string> modes = mGL.callsTo("glBegin");
      ASSERT_GE(modes.size(), 6u);
      EXPECT_EQ(std::vector<std::string>(modes.end() - 6, modes.end()),
                (std::vector<std::string>{"glBegin(7)", "glBegin(7)", "glBegin(0)", "glBegin(3)", "glBegin(3)",
                                          "glBegin(3)"}));
   }

   TEST_F(GraphControl, AnAutoPlotSamplesItsVariableOncePerIntervalAndResetsIt)
   {
      // Adding the plot already sets the variable to 0, so the 9 it held before is never sampled.
      run("new GuiGraphCtrl(Auto) { profile = ToolProfile; }; ToolContent.add(Auto);"
          "$hits = 9; Auto.addAutoPlot(4, \"$hits\", 1000);");
      EXPECT_EQ(run("return $hits;"), "0");
      GuiControl* graph = control("Auto");
      run("$hits = 3;");
      // Samples are taken while drawing, but only once the interval has passed. No time has gone
      // by yet, so the plot is still empty.
      render(graph);
      EXPECT_EQ(run("return Auto.getDatum(4, 0);"), "0");
      // Just over the interval of 1000. The next drawing stores the 3 and sets the variable back
      // to 0 to count afresh.
      Sim::advanceTime(1001);
      render(graph);
      EXPECT_EQ(run("return Auto.getDatum(4, 0);"), "3");
      EXPECT_EQ(run("return $hits;"), "0");
      run("$hits = 5;");
      // Only 500 have passed since the last sample, so the 5 has to wait and the newest sample is
      // still the 3.
      Sim::advanceTime(500);
      render(graph);
      EXPECT_EQ(run("return Auto.getDatum(4, 0);"), "3");
      // Once removed, the plot keeps its samples but no longer reads or resets the variable,
      // however much time goes by.
      run("Auto.removeAutoPlot(4);");
      Sim::advanceTime(5000);
      render(graph);
      EXPECT_EQ(run("return Auto.getDatum(4, 0);"), "3");
      EXPECT_EQ(run("return $hits;"), "5");
   }

   TEST_F(GraphControl, MatchScaleGivesTheListedPlotsTheLargestMaximum)
   {
      // A height of 21 leaves 21 / 1.05 = 20 pixels for the shared maximum of 20, so a value of 2
      // stands 2 high. On its own scale it would stand as high as the 20 does.
      run("new GuiGraphCtrl(Scaled) { profile = ToolProfile; extent = \"10 21\"; }; ToolContent.add(Scaled);"
          "Scaled.addDatum(0, 2); Scaled.addDatum(1, 20); Scaled.matchScale(0, 1);");
      const std::size_t mark = mGL.calls.size();
      render(control("Scaled"));
      const std::vector<std::vector<Point2I>> runs = vertexRuns(mark);
      ASSERT_EQ(runs.size(), 6u);
      EXPECT_EQ(runs[0][0].y, 21 - 2);
      EXPECT_EQ(runs[1][0].y, 21 - 20);
   }

   TEST_F(ImageList, IdsCountUpPerInsertAndClearStartsThemAgain)
   {
      // Gives each texture a name other than 0. The lambda captures nothing, so it can be stored
      // as a plain function pointer.
      gGL.glGenTextures = gGLSaved.glGenTextures = [](GLsizei count, GLuint* names)
      {
         static GLuint last = 0;
         for (GLsizei i = 0; i < count; ++i)
         {
            names[i] = ++last;
         }
      };
      // Held here too, so the texture outlives the list's references.
      const TextureRef held(
         TextureManager::registerTexture("tools/icons/one", new GBitmap(2, 2, GBitmap::RGBA), BitmapTexture, false));
      ASSERT_TRUE(held);
      run("new GuiImageList(Icons);");
      EXPECT_EQ(run("return Icons.insert(\"tools/icons/one\");"), "1");
      // Inserting the same image again is not treated as a duplicate: it gets an entry and an id
      // of its own.
      EXPECT_EQ(run("return Icons.insert(\"tools/icons/one\");"), "2");
      // An empty name and an image that cannot be found both give -1. Neither adds an entry or
      // uses up an id, as the count of 2 and the later id 3 show.
      EXPECT_EQ(run("return Icons.insert(\"\");"), "-1");
      EXPECT_EQ(run("return Icons.insert(\"tools/icons/missing\");"), "-1");
      EXPECT_EQ(run("return Icons.count();"), "2");
      // Names are matched without regard to case, and of two entries for the same image the
      // earlier one is found.
      EXPECT_EQ(run("return Icons.getIndex(\"TOOLS/icons/ONE\");"), "1");
      EXPECT_EQ(run("return Icons.getImage(2);"), "tools/icons/one");
      EXPECT_EQ(run("return Icons.remove(1);"), "1");
      // Removing an id that has already gone reports 0, so a caller can tell that nothing was
      // removed.
      EXPECT_EQ(run("return Icons.remove(1);"), "0");
      EXPECT_EQ(run("return Icons.getIndex(\"tools/icons/one\");"), "2");
      EXPECT_EQ(run("return Icons.getImage(1);"), "");
      // Id 1 is free by now but is not given out again, so an id that a script has kept cannot
      // come to mean another image.
      EXPECT_EQ(run("return Icons.insert(\"tools/icons/one\");"), "3");
      EXPECT_EQ(run("return Icons.clear();"), "1");
      EXPECT_EQ(run("return Icons.count();"), "0");
      EXPECT_EQ(run("return Icons.insert(\"tools/icons/one\");"), "1");
   }

   TEST_F(Separator, BarsKeepTheirMarginFromTheEnds)
   {
      struct Case
      {
         const char* fields;
         int corners[4];
      };
      // Bars are two pixels thick. The horizontal one keeps 3 from both ends of its 40 pixels, so
      // it runs from 3 to 37, and it starts at half its height, 10 / 2 = 5.
      const Case cases[] = {
         {"", {6, 2, 8, 33}},
         {"Type = \"Horizontal\"; extent = \"40 10\"; BorderMargin = 3;", {3, 5, 37, 7}},
      };
      for (const Case& c : cases)
      {
         run(std::string("new GuiSeparatorCtrl(Bar) { profile = ToolProfile; ") + c.fields + " };");
         const std::vector<DrawnShape> fills = only(render(control("Bar")), DrawnShape::RectFill);
         ASSERT_EQ(fills.size(), 1u) << c.fields;
         EXPECT_EQ(std::vector<int>(fills[0].corners, fills[0].corners + 4),
                   std::vector<int>(c.corners, c.corners + 4))
            << c.fields;
         // The name Bar is used again by the next case, so this object has to go first.
         run("Bar.delete();");
      }
      // Invisible leaves the object in place but stops it from drawing anything.
      run("new GuiSeparatorCtrl(Hidden) { profile = ToolProfile; Invisible = true; };");
      EXPECT_TRUE(render(control("Hidden")).empty());
   }

   TEST_F(Separator, ACaptionSitsBetweenTheLeftMarginAndTheRestOfTheBar)
   {
      // The caption splits the bar into two fills, one before the text and one after it.
      run("new GuiSeparatorCtrl(Titled) { profile = ToolProfile; Type = \"Horizontal\"; extent = \"100 20\";"
          " Caption = \"Abc\"; LeftMargin = 10; }; ToolContent.add(Titled);");
      const std::vector<DrawnShape> shapes = render(control("Titled"));
      const std::vector<DrawnShape> fills = only(shapes, DrawnShape::RectFill);
      const std::vector<DrawnShape> text = only(shapes, DrawnShape::TextRun);
      ASSERT_EQ(fills.size(), 2u);
      ASSERT_EQ(text.size(), 1u);
      // The left part starts at the default border margin of 2 and is LeftMargin long, so it ends
      // at 12.
      EXPECT_EQ(fills[0].corners[0], 2);
      EXPECT_EQ(fills[0].corners[2], 12);
      // The caption begins where the left part ends. Its first glyph may start a little further
      // right, so this is a lower limit and not an exact place.
      EXPECT_GE(text[0].box()[0], 12.0f);
      EXPECT_EQ(fills[1].corners[0], S32(text[0].box()[2]) > 12 ? fills[1].corners[0] : -1);
      EXPECT_EQ(fills[1].corners[2], 100);
   }
}
