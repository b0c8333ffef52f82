/*
 * Checks how the console's math types turn texts into fields and back. Each test writes through
 * Con::setData into raw storage or a matrix, reads the value back as text with Con::getData, and
 * compares it along with what the console printed meanwhile. Type ids exist only after the types
 * are declared and initialized, which the fixture does before the first test. The matrix types
 * have tests of their own, because each writes just a part of the matrix and has to leave the rest
 * alone.
 */
#include "support/consoleCapture.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "math/mAngAxis.h"
#include "math/mBox.h"
#include "math/mMathFn.h"
#include "math/mMatrix.h"
#include "math/mRect.h"
#include "math/mathTypes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
   class MathConsoleTypes : public ::testing::Test
   {
   protected:
      // Google Test runs this again when the tests are repeated in one process, so the static flag
      // keeps the types from being registered twice. Declaring has to come before initializing.
      static void SetUpTestSuite()
      {
         static bool started = false;
         if (!started)
         {
            ConsoleBaseType::declareAll();
            ConsoleBaseType::initialize();
            started = true;
         }
      }

      // The number of texts is part of the input: one text is scanned for all components, several
      // are taken as one component each, and an empty list reaches the type as a count of 0.
      static void set(S32 type, void* storage, std::vector<const char*> argv)
      {
         Con::setData(type, storage, 0, S32(argv.size()), argv.data());
      }

      // Returning a std::string makes the comparisons go by content and not by pointer.
      static std::string get(S32 type, void* storage) { return Con::getData(type, storage, 0); }

      // Built anew for each test, it gathers lines until clear is called, so a test that never
      // clears checks everything printed since its start.
      ConsoleCapture mConsole;
   };

   // One conversion: initial, when not null, is set first, then argv. A null printed means that
   // the console must stay silent.
   struct Case
   {
      const S32* type;
      const char* initial;
      std::vector<const char*> argv;
      const char* expected;
      const char* printed;
   };
}

TEST_F(MathConsoleTypes, TheNineTypesFollowTheConsoleTypesInOrder)
{
   const std::vector<const S32*> order = {&TypePoint2I,        &TypePoint2F,        &TypePoint3F,
                                          &TypePoint4F,        &TypeRectI,          &TypeRectF,
                                          &TypeMatrixPosition, &TypeMatrixRotation, &TypeBox3F};
   // The ids must follow the last console type without a gap, so inserting a type between them or
   // changing the declaration order fails here.
   EXPECT_EQ(*order[0], TypeSimObjectName + 1);
   for (size_t i = 1; i < order.size(); i++)
   {
      EXPECT_EQ(*order[i], *order[0] + S32(i)) << i;
   }

   struct Expected
   {
      const S32* type;
      const char* displayName;
      U32 size;
   };
   // Sizes are in bytes, 4 for each component: 6 * 4 = 24 for a box. Both matrix types report the
   // whole matrix, 16 * 4 = 64, although they set only a part of it.
   const Expected table[] = {
      {&TypePoint2I, "Point2I", 8},
      {&TypePoint2F, "Point2F", 8},
      {&TypePoint3F, "Point3F", 12},
      {&TypePoint4F, "Point4F", 16},
      {&TypeRectI, "RectI", 16},
      {&TypeRectF, "RectF", 16},
      {&TypeMatrixPosition, "MatrixPosition", 64},
      {&TypeMatrixRotation, "MatrixRotation", 64},
      {&TypeBox3F, "Box3F", 24},
   };
   for (const Expected& expected : table)
   {
      ConsoleBaseType* type = ConsoleBaseType::getType(*expected.type);
      // Stops the test before a null type would be used in the next lines.
      ASSERT_NE(type, nullptr);
      EXPECT_STREQ(type->typeDisplayName(), expected.displayName);
      EXPECT_EQ(type->getTypeSize(), expected.size) << expected.displayName;
   }
}

TEST_F(MathConsoleTypes, ValuesConvertBetweenTextAndFields)
{
   // A single text may be short: components it does not reach keep their value, so "5" over "1 2"
   // gives "5 2", and "9 x" stops at the x and gives "9 2 3". A wrong number of separate texts is
   // refused whole and leaves the old value. A box takes only the single text, so even six
   // separate ones are refused.
   const std::vector<Case> cases = {
      {&TypePoint2I, "1 2", {"5"}, "5 2", nullptr},
      {&TypePoint2I, nullptr, {"3", "-4"}, "3 -4", nullptr},
      {&TypePoint2I, "1 2", {"7", "8", "9"}, "1 2", "Point2I must be set as { x, y } or \"x y\""},
      {&TypePoint2F, nullptr, {"1.5 2"}, "1.500 2.000", nullptr},
      {&TypePoint2F, nullptr, {"0.25", "3"}, "0.250 3.000", nullptr},
      {&TypePoint2F, "1 2", {}, "1.000 2.000", "Point2F must be set as { x, y } or \"x y\""},
      {&TypePoint3F, nullptr, {"1.5 2 0"}, "1.5 2 0", nullptr},
      {&TypePoint3F, "1 2 3", {"9 x"}, "9 2 3", nullptr},
      {&TypePoint3F, nullptr, {"1", "2", "3"}, "1 2 3", nullptr},
      {&TypePoint3F, "1 2 3", {"1", "2"}, "1 2 3", "Point3F must be set as { x, y, z } or \"x y z\""},
      {&TypePoint4F, nullptr, {"1 2 3 4"}, "1 2 3 4", nullptr},
      {&TypePoint4F, nullptr, {"1", "2", "3", "0.5"}, "1 2 3 0.5", nullptr},
      {&TypePoint4F,
       "1 2 3 4",
       {"1", "2", "3"},
       "1 2 3 4",
       "Point4F must be set as { x, y, z, w } or \"x y z w\""},
      {&TypeRectI, nullptr, {"1 2 30 40"}, "1 2 30 40", nullptr},
      {&TypeRectI, nullptr, {"1", "2", "3", "4"}, "1 2 3 4", nullptr},
      {&TypeRectI, "1 2 3 4", {"5", "6"}, "1 2 3 4", "RectI must be set as { x, y, w, h } or \"x y w h\""},
      {&TypeRectF, nullptr, {"0.5 1 2 3"}, "0.5 1 2 3", nullptr},
      {&TypeRectF, nullptr, {"1", "2", "3", "4.5"}, "1 2 3 4.5", nullptr},
      {&TypeRectF, "1 2 3 4", {"5"}, "5 2 3 4", nullptr},
      {&TypeRectF, "1 2 3 4", {"5", "6"}, "1 2 3 4", "RectF must be set as { x, y, w, h } or \"x y w h\""},
      {&TypeBox3F, nullptr, {"-1 -2 -3 1 2 3"}, "-1 -2 -3 1 2 3", nullptr},
      {&TypeBox3F, "0 0 0 1 1 1", {"5 6"}, "5 6 0 1 1 1", nullptr},
      {&TypeBox3F,
       "0 0 0 1 1 1",
       {"1", "2", "3", "4", "5", "6"},
       "0 0 0 1 1 1",
       "Box3F must be set as \"xMin yMin zMin xMax yMax zMax\""},
   };
   for (const Case& test : cases)
   {
      // Zeroed for each case, so that no case sees the value of the one before; 64 bytes are more
      // than the largest type in the table needs.
      alignas(8) U8 storage[64] = {};
      if (test.initial)
      {
         set(*test.type, storage, {test.initial});
      }
      // Drops anything printed while the initial value was set, so only the tested conversion
      // counts.
      mConsole.clear();
      set(*test.type, storage, test.argv);
      const char* name = ConsoleBaseType::getType(*test.type)->getTypeName();
      EXPECT_EQ(get(*test.type, storage), test.expected) << name << " with " << test.argv.size() << " texts";
      EXPECT_EQ(mConsole.texts(), test.printed ? std::vector<std::string>{test.printed} : std::vector<std::string>{})
         << name;
   }
}

TEST_F(MathConsoleTypes, APositionFillsTheTranslationColumn)
{
   MatrixF matrix;
   // A value other than 1 shows whether the fourth component is touched. Three separate texts
   // leave it at 2, and it is then printed as a fourth number; the single text "1 2 3" sets it to
   // 1, and it is left out.
   matrix[15] = 2.0f;
   set(TypeMatrixPosition, &matrix, {"1.5", "2.5", "3"});
   EXPECT_FLOAT_EQ(matrix[3], 1.5f);
   EXPECT_FLOAT_EQ(matrix[7], 2.5f);
   EXPECT_FLOAT_EQ(matrix[11], 3.0f);
   EXPECT_FLOAT_EQ(matrix[15], 2.0f);
   EXPECT_EQ(get(TypeMatrixPosition, &matrix), "1.5 2.5 3 2");

   set(TypeMatrixPosition, &matrix, {"1 2 3"});
   EXPECT_FLOAT_EQ(matrix[15], 1.0f);
   EXPECT_EQ(get(TypeMatrixPosition, &matrix), "1 2 3");

   // The scan starts from the origin.
   set(TypeMatrixPosition, &matrix, {"4"});
   // Unlike the point types, a short text does not keep the old 2 and 3 but gives zeros.
   EXPECT_EQ(get(TypeMatrixPosition, &matrix), "4 0 0");
   EXPECT_FLOAT_EQ(matrix[0], 1.0f);

   set(TypeMatrixPosition, &matrix, {"1", "2", "3", "4", "5"});
   // Five texts are refused and the position stays. The console holds just this one message, so
   // the earlier conversions printed nothing.
   EXPECT_EQ(get(TypeMatrixPosition, &matrix), "4 0 0");
   EXPECT_EQ(mConsole.texts(),
             std::vector<std::string>{"Matrix position must be set as { x, y, z, w } or \"x y z w\""});
}

TEST_F(MathConsoleTypes, ARotationFillsOnlyTheRotationBlock)
{
   MatrixF matrix;
   // A mark in the translation column, which has to survive both an accepted and a refused
   // rotation.
   matrix[3] = 7.0f;
   set(TypeMatrixRotation, &matrix, {"0 0 1 90"});
   MatrixF rotation;
   // The text gives the angle in degrees and AxisAngleF takes radians, so 90 is matched by half of
   // pi.
   AxisAngleF(Point3F(0.0f, 0.0f, 1.0f), M_HALFPI_F).setMatrix(rotation);
   for (U32 row = 0; row < 3; row++)
   {
      for (U32 column = 0; column < 3; column++)
      {
         EXPECT_NEAR(matrix(row, column), rotation(row, column), 1e-6f) << row << ", " << column;
      }
   }
   EXPECT_FLOAT_EQ(matrix[3], 7.0f);
   EXPECT_FLOAT_EQ(matrix[15], 1.0f);

   F32 axisX = 0.0f, axisY = 0.0f, axisZ = 0.0f, angle = 0.0f;
   // The text is parsed instead of compared, since the way through the matrix may leave small
   // rounding errors. The assert makes sure that all four numbers were read before they are
   // checked.
   ASSERT_EQ(
      std::sscanf(get(TypeMatrixRotation, &matrix).c_str(), "%g %g %g %g", &axisX, &axisY, &axisZ, &angle),
      4);
   EXPECT_NEAR(axisX, 0.0f, 1e-5f);
   EXPECT_NEAR(axisY, 0.0f, 1e-5f);
   EXPECT_NEAR(axisZ, 1.0f, 1e-5f);
   EXPECT_NEAR(angle, 90.0f, 1e-3f);

   // Two texts are refused, and the rotation becomes the identity.
   set(TypeMatrixRotation, &matrix, {"0", "1"});
   EXPECT_EQ(mConsole.texts(), std::vector<std::string>{
                          "Matrix rotation must be set as { x, y, z, angle } or \"x y z angle\""});
   // A refused rotation still writes, whereas a refused position changes nothing: the 90 degree
   // turn is replaced by the identity, and only the 7 remains.
   EXPECT_EQ(matrix,
             []
             {
                MatrixF expected;
                expected[3] = 7.0f;
                return expected;
             }());
}
