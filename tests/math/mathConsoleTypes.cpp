#include "mathConsoleFixture.h"

#include "console/consoleTypes.h"
#include "math/mMatrix.h"
#include "math/mathTypes.h"

#include <new>

namespace
{
   class MathConsoleTypes : public MathConsoleTest
   {
   protected:
      // A field that holds any of the math values; matrix fields start as the identity.
      struct Field
      {
         alignas(MatrixF) U8 bytes[sizeof(MatrixF)] = {};

         explicit Field(S32 type)
         {
            if (type == TypeMatrixPosition || type == TypeMatrixRotation)
            {
               new (bytes) MatrixF();
            }
         }

         MatrixF& matrix() { return *reinterpret_cast<MatrixF*>(bytes); }
      };

      static void set(S32 type, Field& field, std::vector<const char*> argv)
      {
         Con::setData(type, field.bytes, 0, S32(argv.size()), argv.data());
      }

      static std::string text(S32 type, Field& field) { return Con::getData(type, field.bytes, 0); }
   };

   struct TextCase
   {
      const S32* type;
      const char* before; // one text set first, or null
      std::vector<const char*> argv;
      const char* text;
      const char* message; // printed by the set, or null
   };
}

TEST_F(MathConsoleTypes, TheNineTypesFollowTheConsolesOwnInRegistrationOrder)
{
   struct Expected
   {
      S32 id;
      const char* name;
      const char* displayName;
      U32 size;
   };
   const Expected types[] = {
      {TypePoint2I, "TypePoint2I", "Point2I", 8},
      {TypePoint2F, "TypePoint2F", "Point2F", 8},
      {TypePoint3F, "TypePoint3F", "Point3F", 12},
      {TypePoint4F, "TypePoint4F", "Point4F", 16},
      {TypeRectI, "TypeRectI", "RectI", 16},
      {TypeRectF, "TypeRectF", "RectF", 16},
      {TypeMatrixPosition, "TypeMatrixPosition", "MatrixPosition", 64},
      {TypeMatrixRotation, "TypeMatrixRotation", "MatrixRotation", 64},
      {TypeBox3F, "TypeBox3F", "Box3F", 24},
   };
   S32 expectedId = TypeSimObjectName + 1;
   for (const Expected& expected : types)
   {
      EXPECT_EQ(expected.id, expectedId++) << expected.name;
      const ConsoleBaseType* type = ConsoleBaseType::getType(expected.id);
      ASSERT_NE(type, nullptr) << expected.name;
      EXPECT_STREQ(type->getTypeName(), expected.name);
      EXPECT_STREQ(type->typeDisplayName(), expected.displayName);
      EXPECT_EQ(type->getTypeSize(), expected.size) << expected.name;
      EXPECT_FALSE(type->refersToDatablock()) << expected.name;
   }
}

TEST_F(MathConsoleTypes, ValuesReadAndWriteInTheirTextForms)
{
   const char* const Point2IUsage = "Point2I must be set as { x, y } or \"x y\"";
   const char* const MatrixPositionUsage = "Matrix position must be set as { x, y, z, w } or \"x y z w\"";
   const TextCase cases[] = {
      // A scan that finds fewer numbers keeps the others.
      {&TypePoint2I, "1 2", {"5"}, "5 2", nullptr},
      {&TypePoint2I, "1 2", {"3", "-4"}, "3 -4", nullptr},
      {&TypePoint2I, "1 2", {"3", "4", "5"}, "1 2", Point2IUsage},
      {&TypePoint2I, "1 2", {}, "1 2", Point2IUsage},
      {&TypePoint2I, "1 2", {"x y"}, "1 2", nullptr},
      {&TypePoint2F, nullptr, {"1.5 2"}, "1.500 2.000", nullptr},
      {&TypePoint2F, "1 2", {"0.25", "-3"}, "0.250 -3.000", nullptr},
      {&TypePoint2F, "1 2", {"1", "2", "3"}, "1.000 2.000", "Point2F must be set as { x, y } or \"x y\""},
      {&TypePoint3F, nullptr, {"1.5 2 0"}, "1.5 2 0", nullptr},
      {&TypePoint3F, "1 2 3", {"7"}, "7 2 3", nullptr},
      {&TypePoint3F, nullptr, {"1", "2.5", "1e6"}, "1 2.5 1e+06", nullptr},
      {&TypePoint3F, "1 2 3", {"1", "2"}, "1 2 3", "Point3F must be set as { x, y, z } or \"x y z\""},
      {&TypePoint4F, nullptr, {"1 2 3 4"}, "1 2 3 4", nullptr},
      {&TypePoint4F, nullptr, {"1", "2", "3", "0.5"}, "1 2 3 0.5", nullptr},
      {&TypePoint4F,
       "1 2 3 4",
       {"1", "2", "3"},
       "1 2 3 4",
       "Point4F must be set as { x, y, z, w } or \"x y z w\""},
      {&TypeRectI, nullptr, {"-1 2 30 40"}, "-1 2 30 40", nullptr},
      {&TypeRectI, "1 2 3 4", {"9 8"}, "9 8 3 4", nullptr},
      {&TypeRectI, nullptr, {"5", "6", "7", "8"}, "5 6 7 8", nullptr},
      {&TypeRectI, "1 2 3 4", {"5", "6"}, "1 2 3 4", "RectI must be set as { x, y, w, h } or \"x y w h\""},
      {&TypeRectF, nullptr, {"0.5 1 2 3"}, "0.5 1 2 3", nullptr},
      {&TypeRectF, nullptr, {"0.5", "1", "2", "3.25"}, "0.5 1 2 3.25", nullptr},
      {&TypeRectF, "1 2 3 4", {"5"}, "5 2 3 4", nullptr},
      {&TypeRectF,
       "1 2 3 4",
       {"5", "6", "7"},
       "1 2 3 4",
       "RectF must be set as { x, y, w, h } or \"x y w h\""},
      {&TypeBox3F, nullptr, {"1 2 3 4 5 6"}, "1 2 3 4 5 6", nullptr},
      {&TypeBox3F, "1 2 3 4 5 6", {"-1 -2"}, "-1 -2 3 4 5 6", nullptr},
      {&TypeBox3F,
       "1 2 3 4 5 6",
       {"0", "0", "0", "1", "1", "1"},
       "1 2 3 4 5 6",
       "Box3F must be set as \"xMin yMin zMin xMax yMax zMax\""},
      // The position's w is written only when it is not 1; one text resets it to 1 first.
      {&TypeMatrixPosition, nullptr, {"1.5", "2.5", "3"}, "1.5 2.5 3", nullptr},
      {&TypeMatrixPosition, "0 0 0 2", {"1.5", "2.5", "3"}, "1.5 2.5 3 2", nullptr},
      {&TypeMatrixPosition, "0 0 0 2", {"1 2 3"}, "1 2 3", nullptr},
      {&TypeMatrixPosition, "4 5 6", {"7"}, "7 0 0", nullptr},
      {&TypeMatrixPosition, "4 5 6", {"7", "8"}, "7 8 6", nullptr},
      {&TypeMatrixPosition, "4 5 6", {"1", "2", "3", "4", "5"}, "4 5 6", MatrixPositionUsage},
      {&TypeMatrixRotation, nullptr, {"0 0 1 90"}, "0 0 1 90", nullptr},
      {&TypeMatrixRotation, nullptr, {"0", "1", "0", "45"}, "0 1 0 45", nullptr},
      {&TypeMatrixRotation,
       "0 0 1 90",
       {"1", "2"},
       "1 0 0 0",
       "Matrix rotation must be set as { x, y, z, angle } or \"x y z angle\""},
   };
   for (const TextCase& testCase : cases)
   {
      const S32 type = *testCase.type;
      const std::string label = std::string(ConsoleBaseType::getType(type)->getTypeName()) + " set with " +
                                std::to_string(testCase.argv.size()) + " text(s) after " +
                                (testCase.before ? testCase.before : "nothing");
      Field field(type);
      if (testCase.before != nullptr)
      {
         set(type, field, {testCase.before});
      }
      printed().clear();
      set(type, field, testCase.argv);
      EXPECT_EQ(text(type, field), testCase.text) << label;
      const std::vector<std::string> message =
         testCase.message ? std::vector<std::string>{testCase.message} : std::vector<std::string>{};
      EXPECT_EQ(printed(), message) << label;
   }
}

TEST_F(MathConsoleTypes, EachMatrixTypeChangesOnlyItsOwnPartOfTheMatrix)
{
   Field field(TypeMatrixPosition);
   MatrixF& matrix = field.matrix();
   for (U32 i = 0; i < 16; ++i)
   {
      matrix[i] = F32(i + 100);
   }
   const MatrixF before = matrix;

   set(TypeMatrixRotation, field, {"0 0 1 180"});
   for (U32 i : {3u, 7u, 11u, 12u, 13u, 14u, 15u})
   {
      EXPECT_EQ(matrix[i], before[i]) << "element " << i;
   }
   EXPECT_NEAR(matrix[0], -1.0f, 1e-6f);
   EXPECT_NEAR(matrix[5], -1.0f, 1e-6f);
   EXPECT_NEAR(matrix[10], 1.0f, 1e-6f);

   const MatrixF rotated = matrix;
   set(TypeMatrixPosition, field, {"1 2 3"});
   for (U32 i = 0; i < 16; ++i)
   {
      const F32 expected = i == 3 ? 1.0f : i == 7 ? 2.0f : i == 11 ? 3.0f : i == 15 ? 1.0f : rotated[i];
      EXPECT_EQ(matrix[i], expected) << "element " << i;
   }
}

TEST_F(MathConsoleTypes, AnArrayFieldOfMatricesKeepsItsElementsApart)
{
   MatrixF matrices[2];
   const char* position[] = {"4 5 6"};
   Con::setData(TypeMatrixPosition, matrices, 1, 1, position);
   EXPECT_EQ(matrices[0], MatrixF());
   EXPECT_STREQ(Con::getData(TypeMatrixPosition, matrices, 1), "4 5 6");
   EXPECT_STREQ(Con::getData(TypeMatrixPosition, matrices, 0), "0 0 0");
}
