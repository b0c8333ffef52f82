// Vector shapes: regular and custom polygons with their refusals, the polygon scale, colours and
// fill mode, the world polygon that follows size and flips, what is drawn, copies and the "2DSV"
// stream part.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"
#include "support/memoryStream.h"

#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dShapeVector.h"

#include <sstream>
#include <string>
#include <vector>

namespace
{
   // Drives an o2dShapeVector by script and checks its polygon in the forms it takes: the unit
   // polygon as printed text, the world polygon scaled to the object, the GL calls of a render,
   // and the saved bytes. SetUp makes a 20 by 10 object with no polygon, so each test sets the one
   // it needs. Refused input is tested by capturing the console messages and then reading the old
   // value back. The stream and copy tests create a second object in the same scene to receive the
   // data.
   class ShapeVectors : public GuiTest
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         run("new o2dSceneGraph(Scene);"
             "new o2dShapeVector(Shape) { scenegraph = Scene; size = \"20 10\"; };");
         mShape = dynamic_cast<o2dShapeVector*>(Sim::findObject("Shape"));
         ASSERT_NE(mShape, nullptr);
      }

      std::string text(const std::string& script) { return run("return " + script + ";"); }

      // Splits the printed polygon at white space into alternating x and y values. Reading stops
      // at the first word that is not a number, so callers check the count before they compare
      // values.
      std::vector<F32> polyNumbers()
      {
         std::istringstream in(text("Shape.getPoly()"));
         std::vector<F32> numbers;
         F32 value;
         while (in >> value)
         {
            numbers.push_back(value);
         }
         return numbers;
      }

      // Default stream formatting drops trailing zeros and keeps six significant digits, so -10
      // prints as "-10" and 2.5 as "2.5". Comparing this text hides tiny float differences in the
      // world points.
      static std::vector<std::string> points(const Vector<o2dVector>& polygon)
      {
         std::vector<std::string> result;
         for (const o2dVector& point : polygon)
         {
            std::ostringstream out;
            out << point.x << " " << point.y;
            result.push_back(out.str());
         }
         return result;
      }

      o2dShapeVector* mShape = nullptr;
   };

   TEST_F(ShapeVectors, RegularPolygonsLieOnTheUnitCircleAndFourIsTheSquare)
   {
      run("Shape.setPolyPrimitive(4);");
      // The square is the exception to the circle: its corners are at -1 and +1 on both axes, so
      // they lie about 1.414 from the centre. getPoly ends with a space, which the expected text
      // must include.
      EXPECT_EQ(text("Shape.getPoly()"),
                "-1.00000 -1.00000 1.00000 -1.00000 1.00000 1.00000 -1.00000 1.00000 ");
      struct Case
      {
         int count;
         std::vector<F32> expected;
      };
      // The values are x and y pairs. Three points start at (-1, 0) and go on in steps of 120
      // degrees, which gives 0.5 and 0.86603 from the cosine and sine of 60. Two points are a
      // vertical line, and a single point sits at the centre.
      const Case cases[] = {{3, {-1.0f, 0.0f, 0.5f, -0.86603f, 0.5f, 0.86603f}},
                            {2, {0.0f, -1.0f, 0.0f, 1.0f}},
                            {1, {0.0f, 0.0f}}};
      for (const Case& c : cases)
      {
         run("Shape.setPolyPrimitive(" + std::to_string(c.count) + ");");
         const std::vector<F32> numbers = polyNumbers();
         ASSERT_EQ(numbers.size(), c.expected.size()) << c.count;
         for (size_t i = 0; i < numbers.size(); ++i)
         {
            EXPECT_NEAR(numbers[i], c.expected[i], 1e-5f) << c.count << " point " << i / 2;
         }
      }
      ConsoleCapture console;
      run("Shape.setPolyPrimitive(0); Shape.setPolyPrimitive(-3);");
      // Zero and a negative count get the same message, so two equal entries are expected.
      EXPECT_EQ(console.texts(),
                std::vector<std::string>(
                   2, "o2dShapeVector::setPolyPrimitive() - Vertex count must be greater than zero!"));
      // The last accepted call in the loop above asked for one point, so the polygon still has
      // that single point at the origin.
      EXPECT_EQ(text("Shape.getPoly()"), "0.00000 0.00000 ") << "a refusal changes nothing";
   }

   TEST_F(ShapeVectors, CustomPolygonsAndScalesAreCheckedBeforeAnythingChanges)
   {
      run("Shape.setPolyCustom(3, \"-1 -1 1 -1 0 1\");");
      // The PolyList field prints three decimals with no space at the end, unlike getPoly with its
      // five decimals and trailing space.
      EXPECT_EQ(text("Shape.PolyList"), "-1.000 -1.000 1.000 -1.000 0.000 1.000");
      ConsoleCapture console;
      // The seven calls are wrong in different ways, and the messages below come in the same
      // order. The last one goes through the field, which has no count of its own: three numbers
      // halve to one point, so two numbers are expected.
      run("Shape.setPolyCustom(3, \"-1 -1 1 -1 0\");"
          "Shape.setPolyCustom(2, \"0 0 1.5 0\");"
          "Shape.setPolyCustom(0, \"\");"
          "Shape.setPolyScale(\"0\");"
          "Shape.setPolyScale(\"1.5 0.5\");"
          "Shape.setPolyScale(\"\");"
          "Shape.PolyList = \"0 0 1\";");
      EXPECT_EQ(
         console.texts(),
         (std::vector<std::string>{
            "o2dShapeVector::setPolyCustom() - Invalid Custom Polygon Items '5'; expected '6'!",
            "o2dShapeVector::setPolyCustom() - Invalid Polygon Coordinate range; Must be -1 to +1! "
            "'(1.500000,0.000000)'",
            "o2dShapeVector::setPolyCustom() - Vertex count must be greater than zero!",
            "o2dShapeVector::setPolyScale() - Polygon Scales must be greater than zero! '0.000000,0.000000'.",
            "o2dShapeVector::setPolyScale() - Polygon Scales cannot be greater than one! "
            "'1.500000,0.500000'.",
            "o2dShapeVector::setPolyScale() - Invalid number of parameters!",
            "o2dShapeVector::setPolyCustom() - Invalid Custom Polygon Items '3'; expected '2'!"}));
      EXPECT_EQ(text("Shape.PolyList"), "-1.000 -1.000 1.000 -1.000 0.000 1.000");
      EXPECT_EQ(mShape->getPolyScale().x, 1.0f);

      // A single number sets both axes.
      run("Shape.setPolyScale(\"0.5\");");
      EXPECT_EQ(mShape->getPolyScale().x, 0.5f);
      EXPECT_EQ(mShape->getPolyScale().y, 0.5f);
      // Six numbers given to the field make three points, since the count follows from the list.
      run("Shape.PolyList = \"0 -1 1 1 -1 1\";");
      EXPECT_EQ(text("Shape.getPoly()"), "0.00000 -1.00000 1.00000 1.00000 -1.00000 1.00000 ");
   }

   TEST_F(ShapeVectors, TheWorldPolygonFollowsSizeScaleAndFlipsAtOnce)
   {
      run("Shape.setPolyCustom(2, \"-1 -1 1 0.5\");");
      // A unit point is multiplied by half the size, here 10 and 5, so (1, 0.5) becomes (10, 2.5).
      // The polygon is read straight after each setter, with no update or render between, so the
      // setters themselves must keep it current.
      EXPECT_EQ(points(mShape->getWorldPolygon()), (std::vector<std::string>{"-10 -5", "10 2.5"}));
      run("Shape.setPolyScale(\"0.5 1\");");
      // The x scale of 0.5 halves 10 to 5, while y keeps its full half height.
      EXPECT_EQ(points(mShape->getWorldPolygon()), (std::vector<std::string>{"-5 -5", "5 2.5"}));
      run("Shape.setFlipX(true);");
      EXPECT_EQ(points(mShape->getWorldPolygon()), (std::vector<std::string>{"5 -5", "-5 2.5"}));
      run("Shape.setFlip(false, true);");
      // setFlip sets both flags, so this call also undoes the x flip made before: x returns to -5
      // and 5, and y changes sign.
      EXPECT_EQ(points(mShape->getWorldPolygon()), (std::vector<std::string>{"-5 5", "5 -2.5"}));
      run("Shape.setSize(40, 4);");
      // The scale and the y flip survive the new size. Half of 40 times 0.5 gives 10 for x, and
      // half of 4 with the sign turned gives 2 and -1 for y.
      EXPECT_EQ(points(mShape->getWorldPolygon()), (std::vector<std::string>{"-10 2", "10 -1"}));
   }

   TEST_F(ShapeVectors, ColoursDefaultToWhiteLinesAndGreyFillAndTakeThreeOrFourElements)
   {
      EXPECT_EQ(text("Shape.getLineColor()"), "1.00000 1.00000 1.00000 1.00000");
      EXPECT_EQ(text("Shape.getFillColor()"), "0.50000 0.50000 0.50000 1.00000");
      EXPECT_EQ(text("Shape.getFillMode()"), "0");
      run(
         "Shape.setLineColour(\"0 0.25 0.5 0.75\"); Shape.setFillColor(\"1 0 0\"); Shape.setFillAlpha(0.5);");
      EXPECT_EQ(text("Shape.getLineColor()"), "0.00000 0.25000 0.50000 0.75000");
      // The alpha setter changes the fourth element and leaves the three colours as they were.
      EXPECT_EQ(text("Shape.getFillColor()"), "1.00000 0.00000 0.00000 0.50000");
      run("Shape.setLineColor(\"0 1 0\"); Shape.setLineAlpha(2); Shape.setFillColour(\"0 0 1 0.25\");");
      EXPECT_EQ(text("Shape.getLineColor()"), "0.00000 1.00000 0.00000 2.00000") << "colours are not clamped";
      EXPECT_EQ(text("Shape.getFillColor()"), "0.00000 0.00000 1.00000 0.25000");

      ConsoleCapture console;
      run("Shape.setFillColour(\"1 0\"); Shape.LineColor = \"1\"; Shape.FillMode = true;");
      // The LineColor field meets the same element check as the methods. FillMode is set in the
      // same script and adds no message.
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{
                   "o2dShapeVector::setFillColourString() - Invalid Number of Elements! (1 0)",
                   "o2dShapeVector::setLineColourString() - Invalid Number of Elements! (1)"}));
      EXPECT_EQ(text("Shape.getFillColor()"), "0.00000 0.00000 1.00000 0.25000");
      EXPECT_EQ(text("Shape.getFillMode()"), "1");
   }

   TEST_F(ShapeVectors, AFilledPolygonIsDrawnThenItsClosedOutlineAtTheRenderedPlace)
   {
      // Clears the calls logged so far, so that the check sees this render alone.
      mGL.calls.clear();
      mShape->renderObject(RectF(), RectF());
      EXPECT_TRUE(mGL.calls.empty()) << "nothing at all without a polygon";

      run("Shape.setPolyCustom(3, \"-1 -1 1 -1 0 1\"); Shape.position = \"3 4\"; Shape.rotation = 90;"
          "Shape.setFillColour(\"1 0 0\"); Shape.setLineColour(\"0 1 0\");");
      mGL.calls.clear();
      mShape->renderObject(RectF(), RectF());
      EXPECT_EQ(mGL.callsTo("glTranslatef"), std::vector<std::string>{"glTranslatef(3, 4, 0)"});
      EXPECT_EQ(mGL.callsTo("glRotatef"), std::vector<std::string>{"glRotatef(90, 0, 0, 1)"});
      EXPECT_TRUE(mGL.callsTo("glPolygonMode").empty()) << "no fill without the fill mode";
      // The vertices stay in object space, because the translation and rotation above place them.
      // The outline is sent as separate pairs, one per edge, and the last pair leads back to the
      // first point, so three points give six vertices.
      EXPECT_EQ(mGL.callsTo("glVertex2f"),
                (std::vector<std::string>{"glVertex2f(-10, -5)", "glVertex2f(10, -5)", "glVertex2f(10, -5)",
                                          "glVertex2f(0, 5)", "glVertex2f(0, 5)", "glVertex2f(-10, -5)"}));

      run("Shape.setFillMode(true);");
      mGL.calls.clear();
      mShape->renderObject(RectF(), RectF());
      std::vector<std::string> sequence;
      for (const std::string& call : mGL.calls)
      {
         // A result of 0 from rfind with start 0 means that the call begins with this name. The
         // filter keeps colour changes and run starts in their order and drops the vertices.
         if (call.rfind("glBegin", 0) == 0 || call.rfind("glColor4f", 0) == 0 ||
             call.rfind("glPolygonMode", 0) == 0)
         {
            sequence.push_back(call);
         }
      }
      EXPECT_EQ(sequence, (std::vector<std::string>{
                             "glColor4f(1, 1, 1, 1)", "glPolygonMode(1032, 6914)", "glColor4f(1, 0, 0, 1)",
                             "glBegin(9)", "glColor4f(0, 1, 0, 1)", "glBegin(1)", "glColor4f(1, 1, 1, 1)"}))
         << "the blend set-up's white, the fill, the outline, then white again";
      // Three vertices for the fill and six for the outline.
      EXPECT_EQ(mGL.callsTo("glVertex2f").size(), 9u);
      // The matrix is popped last, so the object's translation and rotation do not reach what is
      // drawn next.
      EXPECT_EQ(mGL.calls.back(), "glPopMatrix()");
   }

   TEST_F(ShapeVectors, TheStreamPartKeepsPolygonScaleFillAndColoursToA255th)
   {
      run("Shape.setPolyCustom(2, \"-1 0.5 1 -1\"); Shape.setPolyScale(\"0.5 0.25\"); Shape.setFillMode(1);"
          "Shape.setFillColour(\"1 0.5 0 0.2\"); Shape.setLineColour(\"0 0 1\");");
      MemoryStream stream;
      ASSERT_TRUE(mShape->saveStream(stream, 4242, 1));
      const std::string bytes = stream.bytes();
      const size_t part = bytes.find("2DSV");
      ASSERT_NE(part, std::string::npos);
      // The 45 bytes are the tag and version (8), the point count (4), two scale floats (8), the
      // fill mode (1), the fill and line colours with a byte per element (8) and two points (16).
      // A colour of 0.5 gives 127.5 and is stored as 128, hex 80.
      EXPECT_EQ(bytes.substr(part),
                std::string("2DSV\x01\x00\x00\x00\x02\x00\x00\x00"
                            "\x00\x00\x00\x3f\x00\x00\x80\x3e\x01"
                            "\xff\x80\x00\x33\x00\x00\xff\xff"
                            "\x00\x00\x80\xbf\x00\x00\x00\x3f\x00\x00\x80\x3f\x00\x00\x80\xbf",
                            45));

      run("new o2dShapeVector(Copy) { scenegraph = Scene; };");
      auto* copy = dynamic_cast<o2dShapeVector*>(Sim::findObject("Copy"));
      const auto load = [copy](const std::string& input)
      {
         MemoryStream in(input);
         o2dLoadedObjects loaded;
         return copy->loadStream(in, copy->getSceneGraph(), loaded, true);
      };
      for (size_t cut = part; cut < bytes.size(); ++cut)
      {
         EXPECT_FALSE(load(bytes.substr(0, cut))) << cut;
      }
      std::string huge = bytes;
      // The count occupies bytes 8 to 11 with the lowest byte first, so changing byte 11 turns 2
      // into hex 7f000002. The load must fail on this count and must not take any points from it.
      huge[part + 11] = '\x7f';
      EXPECT_FALSE(load(huge)) << "two billion points are not there";
      EXPECT_TRUE(copy->getPolyBasis().empty()) << "a damaged part changes nothing";

      ASSERT_TRUE(load(bytes));
      EXPECT_EQ(text("Copy.getPoly()"), "-1.00000 0.50000 1.00000 -1.00000 ");
      // The stored 128 comes back as 128/255, which prints as 0.50196. The alpha of 0.2 is exactly
      // 51/255 and survives.
      EXPECT_EQ(text("Copy.getFillColor()"), "1.00000 0.50196 0.00000 0.20000");
      EXPECT_EQ(text("Copy.getLineColor()"), "0.00000 0.00000 1.00000 1.00000");
      EXPECT_EQ(text("Copy.getFillMode()"), "1");
      EXPECT_EQ(copy->getPolyScale().y, 0.25f);
      // Copy was created without a size, so equal world points show that size and scale both agree
      // after the load.
      EXPECT_EQ(points(copy->getWorldPolygon()), points(mShape->getWorldPolygon()));

      // A stored point outside -1..+1 loads as it is and prints longer than its room.
      std::string wide = bytes;
      // The points start at byte 29 and take eight bytes each, so 29 and 37 are their x values.
      // The new bytes are the float -10.
      wide.replace(part + 29, 4, std::string("\x00\x00\x20\xc1", 4));
      wide.replace(part + 37, 4, std::string("\x00\x00\x20\xc1", 4));
      ASSERT_TRUE(load(wide));
      ConsoleCapture console;
      // The first point takes 18 characters and is printed. The second, -10 and -1, would take 19;
      // it is left out whole and reported once.
      EXPECT_EQ(text("Copy.getPoly()"), "-10.00000 0.50000 ");
      EXPECT_EQ(console.texts(),
                std::vector<std::string>{"o2dShapeVector::getPoly() - Error writing to buffer!"});
   }

   TEST_F(ShapeVectors, ACopyTakesColoursFillAndThePolygonToFiveDecimalsButNotTheScale)
   {
      run("Shape.setPolyCustom(1, \"0.123456 -0.5\"); Shape.setPolyScale(\"0.5\"); Shape.setFillMode(1);"
          "Shape.setFillColour(\"0.1 0.2 0.3\"); Shape.setLineColour(\"0.4 0.5 0.6 0.7\");"
          "new o2dShapeVector(Other) { scenegraph = Scene; };");
      auto* other = dynamic_cast<o2dShapeVector*>(Sim::findObject("Other"));
      mShape->copyTo(other);
      // The source x is 0.123456; the copy has it rounded to the five decimals that getPoly
      // prints.
      EXPECT_EQ(other->getPolyBasis()[0].x, 0.12346f);
      EXPECT_EQ(other->getPolyScale().x, 1.0f);
      // The fill colour was given as three elements, and its alpha is 1.
      EXPECT_EQ(text("Other.getFillColor() SPC Other.getLineColor() SPC Other.getFillMode()"),
                "0.10000 0.20000 0.30000 1.00000 0.40000 0.50000 0.60000 0.70000 1");
   }
}
