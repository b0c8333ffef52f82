// The 2D layer's script functions (bit masks, vector arithmetic, the scene new objects join), the
// list-of-points field type and the vector and matrix helpers.
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dVector.h"
#include "O2D/point2FVectorType.h"
#include "console/consoleTypes.h"
#include "support/consoleCapture.h"
#include "support/sceneScriptTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   using Messages = std::vector<std::string>;

   struct Case
   {
      const char* script;
      const char* result;
   };

   class UtilityFunctions : public SceneScriptTest
   {
   protected:
      // The default scene is static state that outlasts the fixture. Clearing it here keeps a
      // scene begun by one test from taking in the objects made by the next.
      void TearDown() override
      {
         o2dSceneGraph::setDefaultSceneGraph(nullptr);
         SceneScriptTest::TearDown();
      }

      // Each script's value, with nothing printed.
      static void expectResults(const std::vector<Case>& cases)
      {
         for (const Case& c : cases)
         {
            // A fresh capture for each case ties any printed text to the script that caused it.
            ConsoleCapture capture;
            // Results are compared as text, so the number format is part of what is expected: a
            // dot product reads "-5", while a vector reads with six decimals.
            EXPECT_EQ(run(std::string("return ") + c.script + ";"), c.result) << c.script;
            EXPECT_EQ(capture.texts(), Messages{}) << c.script;
         }
      }
   };

   TEST_F(UtilityFunctions, BitPositionsNameOneOfThe32BitsWhateverTheirValue)
   {
      // Positions count modulo 32: 33 names bit 1 and gives 2, while -1 and 63 both name bit 31.
      // Signedness differs between the functions: bit(31) reads as the unsigned 2147483648, but a
      // full mask from addBitToMask reads as -1. A list of bits is combined with OR, so "0 1 3"
      // gives 1 + 2 + 8 = 11, and "31 63" sets the same bit twice without doubling it.
      expectResults({
         {"bit(0)", "1"},
         {"bit(31)", "2147483648"},
         {"bit(33)", "2"},
         {"bit(-1)", "2147483648"},
         {"bitInverse(0)", "4294967294"},
         {"addBitToMask(4294967295, 31)", "-1"},
         {"addBitToMask(4, 0)", "5"},
         {"addBitToMask(-1, 3)", "-1"},
         {"removeBitFromMask(7, 1)", "5"},
         {"removeBitFromMask(4294967295, 63)", "2147483647"},
         {"bits(\"0 1 3\")", "11"},
         {"bits(\"31 63\")", "2147483648"},
         {"o2dGetMin(3, -2.5)", "-2.5"},
         {"o2dGetMax(3, -2.5)", "3"},
         {"getO2DVersion()", "v1.7.5"},
      });
      // messages() gives back the printed text and not the script's value, so the value is parked
      // in $result and read by a second run. An empty list is reported and still yields 0.
      EXPECT_EQ(messages("$result = bits(\"\");"), Messages{"bits() - Invalid number of parameters!"});
      EXPECT_EQ(run("return $result;"), "0");
      // Without a GL device the renderer knows no limit.
      EXPECT_EQ(run("return getO2DMaxTextureSize();"), "0");
   }

   TEST_F(UtilityFunctions, VectorFunctionsWorkOnXYTexts)
   {
      // Multiplication works element by element, and elements after the second are ignored: "3 4
      // 9" has length 5. Angles to a point start at negative y and grow towards positive x, with
      // the left side at -90 and not 270. Comparison takes an optional tolerance whose default
      // lies between 0.00005 and 0.0002; equal vectors still match at 0. Rectangle corners are
      // sorted per axis, so "4 1" and "2 3" become the minimum 2 1 and the maximum 4 3.
      expectResults({
         {"o2dVectorAdd(\"1 2\", \"3 -4\")", "4.000000 -2.000000"},
         {"o2dVectorSub(\"1 2\", \"3 -4\")", "-2.000000 6.000000"},
         {"o2dVectorMult(\"1 2\", \"3 -4\")", "3.000000 -8.000000"},
         {"o2dVectorScale(\"1 2\", 3)", "3.000000 6.000000"},
         {"o2dVectorNormalise(\"3 4\")", "0.600000 0.800000"},
         {"o2dVectorNormalise(\"0 0\")", "0.000000 0.000000"},
         {"o2dVectorDot(\"1 2\", \"3 -4\")", "-5"},
         {"o2dVectorDistance(\"1 1\", \"4 5\")", "5"},
         {"o2dVectorLength(\"3 4 9\")", "5"},
         {"o2dAngleBetween(\"1 0\", \"0 2\")", "90"},
         {"o2dAngleBetween(\"1 0\", \"3 0\")", "0"},
         {"o2dAngleBetween(\"1 0\", \"-3 0\")", "180"},
         {"o2dAngleToPoint(\"0 0\", \"0 -5\")", "0"},
         {"o2dAngleToPoint(\"0 0\", \"5 0\")", "90"},
         {"o2dAngleToPoint(\"0 0\", \"0 5\")", "180"},
         {"o2dAngleToPoint(\"1 1\", \"0 1\")", "-90"},
         {"o2dRectNormalise(\"4 1\", \"2 3\")", "2.000000 1.000000 4.000000 3.000000"},
         {"o2dVectorCompare(\"1 1\", \"1 1.00005\")", "1"},
         {"o2dVectorCompare(\"1 1\", \"1 1.0002\")", "0"},
         {"o2dVectorCompare(\"1 1\", \"1 1.00005\", 0)", "0"},
         {"o2dVectorCompare(\"1 1\", \"1 1\", 0)", "1"},
         {"o2dVectorCompare(\"0 0\", \"3 4\", 5)", "1"},
      });
   }

   TEST_F(UtilityFunctions, VectorsWithFewerThanTwoElementsAreRefusedByName)
   {
      // The value left by a refused call follows the function's normal result: empty text where it
      // gives a vector or rectangle, 0 where it gives a number.
      const Case cases[] = {
         {"o2dVectorAdd(1, \"1 2\")", ""},
         {"o2dVectorSub(\"1 2\", 1)", ""},
         {"o2dVectorMult(\"\", \"1 2\")", ""},
         {"o2dVectorScale(1, 2)", ""},
         {"o2dVectorNormalise(1)", ""},
         {"o2dVectorDot(1, \"1 2\")", "0"},
         {"o2dVectorCompare(1, \"1 2\")", "0"},
         {"o2dVectorDistance(1, \"1 2\")", "0"},
         {"o2dAngleBetween(1, \"1 2\")", "0"},
         {"o2dAngleToPoint(1, \"1 2\")", "0"},
         {"o2dVectorLength(1)", "0"},
         {"o2dRectNormalise(\"1 2\", 1)", ""},
      };
      for (const Case& c : cases)
      {
         const std::string call = c.script;
         // The expected message is built from the call itself: the text before the first bracket,
         // such as o2dVectorAdd, must be the name the function reports.
         const std::string name = call.substr(0, call.find('('));
         EXPECT_EQ(messages(("$result = " + call + ";").c_str()), Messages{name + "() - Invalid number of parameters!"})
            << call;
         EXPECT_EQ(run("return $result;"), c.result) << call;
      }
   }

   TEST_F(UtilityFunctions, NewObjectsJoinTheSceneBegunUntilItEndsOrIsDeleted)
   {
      run("o2dBeginScene(Scene); new o2dSceneObject(Joined);");
      EXPECT_EQ(run("return Joined.getSceneGraph() $= Scene.getId();"), "1");
      // Joined is the second object, as the scene already held one before this script ran.
      EXPECT_EQ(run("return Scene.getSceneObjectCount();"), "2");

      run("o2dEndScene(); new o2dSceneObject(Alone);");
      EXPECT_EQ(run("return Alone.getSceneGraph();"), "0");

      // Alone exists but is a scene object, so the lookup fails on its class and not on its name.
      EXPECT_EQ(messages("o2dBeginScene(Alone);"),
                Messages{"o2dBeginScene() - Couldn't find/Invalid Scene-Graph Object 'Alone'."});
      EXPECT_EQ(o2dSceneGraph::getDefaultSceneGraph(), nullptr);
      // A scene is begun again first, so the null afterwards proves that a refused call also drops
      // the scene in force. Without this line the default would already be null.
      run("o2dBeginScene(Scene);");
      EXPECT_EQ(messages("o2dBeginScene();"), Messages{"o2dBeginScene() - Couldn't find/Invalid Scene-Graph Object ''."});
      EXPECT_EQ(o2dSceneGraph::getDefaultSceneGraph(), nullptr);

      // Deleting the begun scene has to clear the default as well; otherwise Later would be added
      // to a scene that no longer exists.
      run("new o2dSceneGraph(Other); o2dBeginScene(Other); Other.delete(); new o2dSceneObject(Later);");
      EXPECT_EQ(o2dSceneGraph::getDefaultSceneGraph(), nullptr);
      EXPECT_EQ(run("return Later.getSceneGraph();"), "0");
   }

   TEST_F(UtilityFunctions, AssertionsPassingChangeNothing)
   {
      // o2dAssert gets a false condition and must still print nothing; o2dAssertISV is tried with
      // a true one only.
      EXPECT_EQ(messages("o2dAssert(false, \"ignored\"); o2dAssertISV(true, \"fine\");"), Messages{});
   }

   TEST_F(UtilityFunctions, ListsOfPointsAreReadFromOneTextOrFromPairsOfArguments)
   {
      ConsoleBaseType* type = ConsoleBaseType::getType(TypePoint2FVector);
      ASSERT_NE(type, nullptr);
      EXPECT_STREQ(type->typeDisplayName(), "point2FList");
      Vector<Point2F> points;
      EXPECT_STREQ(type->getData(&points, nullptr, 0), "");

      // A single argument is split into numbers and paired up. Five numbers make two points and
      // the unpaired 7 is dropped; 4e1 is read as 40.
      const char* packed[] = {"1 2.5 -3 4e1 7"};
      type->setData(&points, 1, packed, nullptr, 0);
      ASSERT_EQ(points.size(), 2u);
      EXPECT_STREQ(type->getData(&points, nullptr, 0), "1.000 2.500 -3.000 40.000");

      // With several arguments each one is a single number. The old points are replaced, not added
      // to, and the odd 7 is dropped again.
      const char* pairs[] = {"5", "6", "7"};
      type->setData(&points, 3, pairs, nullptr, 0);
      EXPECT_STREQ(type->getData(&points, nullptr, 0), "5.000 6.000");

      ConsoleCapture capture;
      // Setting from no arguments prints the usage message and leaves the one point from the
      // previous call in place.
      type->setData(&points, 0, nullptr, nullptr, 0);
      EXPECT_EQ(capture.texts(), Messages{"Vector<Point2F> must be set as { a, b, c, ... } or \"a b c ...\""});
      EXPECT_EQ(points.size(), 1u);
   }

   TEST(VectorHelpers, LengthsNormalisingAndSwapping)
   {
      o2dVector v(3.0f, 4.0f);
      EXPECT_FLOAT_EQ(v.len(), 5.0f);
      EXPECT_FLOAT_EQ(v.lenSquared(), 25.0f);
      // Both normalising calls return the length from before the change: 5 while (3, 4) is scaled
      // to (6, 8), then 10 while that becomes a unit vector.
      EXPECT_FLOAT_EQ(v.normaliseSafeTo(10.0f), 5.0f);
      EXPECT_FLOAT_EQ(v.x, 6.0f);
      EXPECT_FLOAT_EQ(v.normaliseSafe(), 10.0f);
      EXPECT_FLOAT_EQ(v.len(), 1.0f);

      o2dVector zero = o2dVector::zero;
      // A zero vector has no direction, so the call reports length 0 and leaves the vector near
      // zero instead of dividing by it.
      EXPECT_FLOAT_EQ(zero.normaliseSafe(), 0.0f);
      EXPECT_TRUE(zero.isNearZero());
      EXPECT_TRUE(o2dVector(0.00005f, 0.0f).isNearZero());
      EXPECT_FALSE(o2dVector(0.0002f, 0.0f).isNearZero());

      o2dVector a(1.0f, 2.0f);
      o2dVector b(3.0f, 4.0f);
      b.localFrame = true;
      // Only x and y change places. The localFrame flag stays with its own object, so b keeps the
      // true set above although it now holds a's numbers.
      a.swap(b);
      EXPECT_EQ(a.x, 3.0f);
      EXPECT_EQ(a.y, 4.0f);
      EXPECT_EQ(b.x, 1.0f);
      EXPECT_EQ(b.y, 2.0f);
      EXPECT_FALSE(a.localFrame);
      EXPECT_TRUE(b.localFrame);
   }

   TEST(VectorHelpers, RotationMatricesTurnClockwiseFromUp)
   {
      o2dMatrix matrix;
      matrix.setRotation(90.0f);
      // Up is negative y, so a quarter turn takes (0, -1) to (1, 0). The flag is set to show that
      // the product does not inherit it.
      o2dVector up(0.0f, -1.0f);
      up.localFrame = true;
      const o2dVector turned = matrix.mul(up);
      EXPECT_NEAR(turned.x, 1.0f, 1e-6f);
      EXPECT_NEAR(turned.y, 0.0f, 1e-6f);
      EXPECT_FALSE(turned.localFrame);
      // The transpose of a rotation is its inverse, so this brings the turned vector back to up.
      const o2dVector back = matrix.mulTransposed(turned);
      EXPECT_NEAR(back.x, 0.0f, 1e-6f);
      EXPECT_NEAR(back.y, -1.0f, 1e-6f);
      // The in-place form overwrites its argument and clears the flag there too.
      matrix.mulInPlace(up);
      EXPECT_NEAR(up.x, 1.0f, 1e-6f);
      EXPECT_FALSE(up.localFrame);

      const o2dVector same = o2dMatrix::identity.mul(o2dVector(2.0f, -7.0f));
      EXPECT_EQ(same.x, 2.0f);
      EXPECT_EQ(same.y, -7.0f);
   }
}
