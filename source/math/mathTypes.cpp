/*
 * Converts math values between their memory form and script text, with one console type class for
 * each kind of field. setData takes either one string with all the numbers or, except for boxes,
 * the numbers as separate arguments; getData formats the field into a console return buffer in the
 * same order. The two matrix types are views of a whole MatrixF that work on separate elements of
 * it. Reading a rotation also uses the math routine table. registerMathConsoleTypes declares the
 * classes, and each constructor ties its class to one of the type ids.
 */
#include "math/mathTypes.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "math/mAngAxis.h"
#include "math/mBox.h"
#include "math/mMathFn.h"
#include "math/mMathRoutines.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "math/mRect.h"
#include "platform/platformString.h"

// Until the start-up list declares the types, no id is valid.
S32 TypePoint2I = -1;
S32 TypePoint2F = -1;
S32 TypePoint3F = -1;
S32 TypePoint4F = -1;
S32 TypeRectI = -1;
S32 TypeRectF = -1;
S32 TypeMatrixPosition = -1;
S32 TypeMatrixRotation = -1;
S32 TypeBox3F = -1;

// A scan keeps the field's earlier value for every number it does not find.
namespace
{
   // Room for the longest result: two numbers in %.3f take at most 44 characters each, so a
   // Point2F needs 90 with the space and terminator; six %g numbers need 78.
   constexpr U32 MathTextSize = 256;

   // The text must outlast getData, so it goes into storage the console hands out instead of a
   // local array.
   char* textBuffer()
   {
      return Con::allocReturnBuffer(MathTextSize);
   }

   class ConsoleTypeTypePoint2I : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypePoint2I() : ConsoleBaseType(sizeof(Point2I), "TypePoint2I", &TypePoint2I) {}

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         Point2I& point = *static_cast<Point2I*>(dataPtr);
         // argc counts values here, with the first in argv[0]; unlike in a script function, no
         // name comes before them. A count other than 1 or 2 prints the message and leaves the
         // point as it was.
         if (argc == 1)
         {
            // The text "7" alone sets x to 7 and keeps the old y.
            strScan(argv[0], "%d %d", &point.x, &point.y);
         }
         else if (argc == 2)
         {
            point.set(strToInt(argv[0]), strToInt(argv[1]));
         }
         else
         {
            Con::print("Point2I must be set as { x, y } or \"x y\"");
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         const Point2I& point = *static_cast<const Point2I*>(dataPtr);
         char* text = textBuffer();
         strFormat(text, MathTextSize, "%d %d", point.x, point.y);
         return text;
      }

      const char* typeDisplayName() const override { return "Point2I"; }
   };

   class ConsoleTypeTypePoint2F : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypePoint2F() : ConsoleBaseType(sizeof(Point2F), "TypePoint2F", &TypePoint2F) {}

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         Point2F& point = *static_cast<Point2F*>(dataPtr);
         if (argc == 1)
         {
            strScan(argv[0], "%g %g", &point.x, &point.y);
         }
         else if (argc == 2)
         {
            point.set(strToFloat(argv[0]), strToFloat(argv[1]));
         }
         else
         {
            Con::print("Point2F must be set as { x, y } or \"x y\"");
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         const Point2F& point = *static_cast<const Point2F*>(dataPtr);
         char* text = textBuffer();
         // Three fixed decimals, unlike the %g of the other float types: 1.5 comes out as 1.500
         // and 0.0004 as 0.000, so finer steps are lost in the text.
         strFormat(text, MathTextSize, "%.3f %.3f", F64(point.x), F64(point.y));
         return text;
      }

      const char* typeDisplayName() const override { return "Point2F"; }
   };

   class ConsoleTypeTypePoint3F : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypePoint3F() : ConsoleBaseType(sizeof(Point3F), "TypePoint3F", &TypePoint3F) {}

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         Point3F& point = *static_cast<Point3F*>(dataPtr);
         // Two separate values are refused: { 1, 2 } prints the message and changes nothing, while
         // the string "1 2" sets x and y and keeps z.
         if (argc == 1)
         {
            strScan(argv[0], "%g %g %g", &point.x, &point.y, &point.z);
         }
         else if (argc == 3)
         {
            point.set(strToFloat(argv[0]), strToFloat(argv[1]), strToFloat(argv[2]));
         }
         else
         {
            Con::print("Point3F must be set as { x, y, z } or \"x y z\"");
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         const Point3F& point = *static_cast<const Point3F*>(dataPtr);
         char* text = textBuffer();
         // %g keeps six significant digits and drops trailing zeros: 2.5 stays 2.5, but 1234567
         // becomes 1.23457e+06.
         strFormat(text, MathTextSize, "%g %g %g", F64(point.x), F64(point.y), F64(point.z));
         return text;
      }

      const char* typeDisplayName() const override { return "Point3F"; }
   };

   class ConsoleTypeTypePoint4F : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypePoint4F() : ConsoleBaseType(sizeof(Point4F), "TypePoint4F", &TypePoint4F) {}

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         Point4F& point = *static_cast<Point4F*>(dataPtr);
         if (argc == 1)
         {
            // w is scanned like the others, with no default of 1: "1 2 3" leaves the w the field
            // had.
            strScan(argv[0], "%g %g %g %g", &point.x, &point.y, &point.z, &point.w);
         }
         else if (argc == 4)
         {
            point.set(strToFloat(argv[0]), strToFloat(argv[1]), strToFloat(argv[2]), strToFloat(argv[3]));
         }
         else
         {
            Con::print("Point4F must be set as { x, y, z, w } or \"x y z w\"");
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         const Point4F& point = *static_cast<const Point4F*>(dataPtr);
         char* text = textBuffer();
         strFormat(text, MathTextSize, "%g %g %g %g", F64(point.x), F64(point.y), F64(point.z), F64(point.w));
         return text;
      }

      const char* typeDisplayName() const override { return "Point4F"; }
   };

   class ConsoleTypeTypeRectI : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeRectI() : ConsoleBaseType(sizeof(RectI), "TypeRectI", &TypeRectI) {}

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         RectI& rect = *static_cast<RectI*>(dataPtr);
         if (argc == 1)
         {
            // The last two numbers are width and height, not the far corner: "10 20 100 50" starts
            // at 10, 20 and reaches x 110 and y 70.
            strScan(argv[0], "%d %d %d %d", &rect.point.x, &rect.point.y, &rect.extent.x, &rect.extent.y);
         }
         else if (argc == 4)
         {
            rect = RectI(strToInt(argv[0]), strToInt(argv[1]), strToInt(argv[2]), strToInt(argv[3]));
         }
         else
         {
            Con::print("RectI must be set as { x, y, w, h } or \"x y w h\"");
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         const RectI& rect = *static_cast<const RectI*>(dataPtr);
         char* text = textBuffer();
         strFormat(text, MathTextSize, "%d %d %d %d", rect.point.x, rect.point.y, rect.extent.x,
                   rect.extent.y);
         return text;
      }

      const char* typeDisplayName() const override { return "RectI"; }
   };

   class ConsoleTypeTypeRectF : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeRectF() : ConsoleBaseType(sizeof(RectF), "TypeRectF", &TypeRectF) {}

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         RectF& rect = *static_cast<RectF*>(dataPtr);
         if (argc == 1)
         {
            // Scans straight into the members, so "5 6" moves the rectangle and keeps its extent.
            strScan(argv[0], "%g %g %g %g", &rect.point.x, &rect.point.y, &rect.extent.x, &rect.extent.y);
         }
         else if (argc == 4)
         {
            rect = RectF(strToFloat(argv[0]), strToFloat(argv[1]), strToFloat(argv[2]), strToFloat(argv[3]));
         }
         else
         {
            Con::print("RectF must be set as { x, y, w, h } or \"x y w h\"");
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         const RectF& rect = *static_cast<const RectF*>(dataPtr);
         char* text = textBuffer();
         strFormat(text, MathTextSize, "%g %g %g %g", F64(rect.point.x), F64(rect.point.y),
                   F64(rect.extent.x), F64(rect.extent.y));
         return text;
      }

      const char* typeDisplayName() const override { return "RectF"; }
   };

   // The translation column: elements 3, 7 and 11, with the position's w in element 15.
   class ConsoleTypeTypeMatrixPosition : public ConsoleBaseType
   {
   public:
      // The size is that of the whole MatrixF, because dataPtr points to the matrix and not to its
      // translation column.
      ConsoleTypeTypeMatrixPosition()
          : ConsoleBaseType(sizeof(MatrixF), "TypeMatrixPosition", &TypeMatrixPosition)
      {
      }

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         MatrixF& matrix = *static_cast<MatrixF*>(dataPtr);
         if (argc == 1)
         {
            // Unlike the point types, the string form starts from defaults, so numbers missing
            // from the text do not keep old values: "5 6" gives 5, 6, 0 with w 1.
            matrix[3] = 0.0f;
            matrix[7] = 0.0f;
            matrix[11] = 0.0f;
            matrix[15] = 1.0f;
            strScan(argv[0], "%g %g %g %g", &matrix[3], &matrix[7], &matrix[11], &matrix[15]);
         }
         else if (argc <= 4)
         {
            // Values given one by one change only their own elements: i from 0 to 3 maps to 3, 7,
            // 11 and 15, so { 5, 6 } sets elements 3 and 7 and leaves 11 and 15 alone, with no
            // defaults filled in.
            for (S32 i = 0; i < argc; i++)
            {
               matrix[U32(i) * 4 + 3] = strToFloat(argv[i]);
            }
         }
         else
         {
            Con::print("Matrix position must be set as { x, y, z, w } or \"x y z w\"");
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         const MatrixF& matrix = *static_cast<const MatrixF*>(dataPtr);
         char* text = textBuffer();
         // A w of exactly 1 is left out; setData's string form puts it back by default, so the
         // shorter text reads back to the same w.
         if (matrix[15] == 1.0f)
         {
            strFormat(text, MathTextSize, "%g %g %g", F64(matrix[3]), F64(matrix[7]), F64(matrix[11]));
         }
         else
         {
            strFormat(text, MathTextSize, "%g %g %g %g", F64(matrix[3]), F64(matrix[7]), F64(matrix[11]),
                      F64(matrix[15]));
         }
         return text;
      }

      const char* typeDisplayName() const override { return "MatrixPosition"; }
   };

   // The rotation block as an axis and an angle in degrees; the translation column and row 3
   // are never touched.
   class ConsoleTypeTypeMatrixRotation : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeMatrixRotation()
          : ConsoleBaseType(sizeof(MatrixF), "TypeMatrixRotation", &TypeMatrixRotation)
      {
      }

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         AxisAngleF rotation;
         if (argc == 1)
         {
            strScan(argv[0], "%g %g %g %g", &rotation.axis.x, &rotation.axis.y, &rotation.axis.z,
                    &rotation.angle);
         }
         else if (argc == 4)
         {
            rotation.axis.set(strToFloat(argv[0]), strToFloat(argv[1]), strToFloat(argv[2]));
            rotation.angle = strToFloat(argv[3]);
         }
         else
         {
            Con::print("Matrix rotation must be set as { x, y, z, angle } or \"x y z angle\"");
         }
         // Scripts give degrees while setMatrix works in radians: 90 becomes about 1.5708. The
         // product is taken in F64 and narrowed once at the end.
         rotation.angle = F32(F64(rotation.angle) * M_PI_D / 180.0);

         MatrixF built;
         // setMatrix gets a separate matrix, so nothing it writes outside the rotation block can
         // reach the field.
         rotation.setMatrix(built);
         MatrixF& matrix = *static_cast<MatrixF*>(dataPtr);
         // Stopping at 3 in both directions skips column 3 and row 3, so a position set earlier
         // through TypeMatrixPosition stays.
         for (U32 row = 0; row < 3; row++)
         {
            for (U32 column = 0; column < 3; column++)
            {
               matrix(row, column) = built(row, column);
            }
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         AxisAngleF rotation;
         // The matrix stores no axis or angle, so both are worked out again; the text may name the
         // same rotation by other numbers than those that were set.
         rotation.setFromMatrix(*static_cast<const MatrixF*>(dataPtr));
         // Goes through the routine table that Math::install fills, so the axis is scaled by
         // whichever version is in place.
         MathRoutineTable.normalize3F(rotation.axis);
         char* text = textBuffer();
         // Back to degrees in F64; the six digits of %g hide the F32 rounding, so a quarter turn
         // held as 1.5707964 prints as 90.
         strFormat(text, MathTextSize, "%g %g %g %g", F64(rotation.axis.x), F64(rotation.axis.y),
                   F64(rotation.axis.z), F64(rotation.angle) * 180.0 / M_PI_D);
         return text;
      }

      const char* typeDisplayName() const override { return "MatrixRotation"; }
   };

   class ConsoleTypeTypeBox3F : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeBox3F() : ConsoleBaseType(sizeof(Box3F), "TypeBox3F", &TypeBox3F) {}

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         Box3F& box = *static_cast<Box3F*>(dataPtr);
         // A box has no form with separate values: six arguments print the message and change
         // nothing.
         if (argc == 1)
         {
            // The min corner comes first, then max; a text with three numbers replaces min and
            // keeps max.
            strScan(argv[0], "%g %g %g %g %g %g", &box.min.x, &box.min.y, &box.min.z, &box.max.x, &box.max.y,
                    &box.max.z);
         }
         else
         {
            Con::print("Box3F must be set as \"xMin yMin zMin xMax yMax zMax\"");
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         const Box3F& box = *static_cast<const Box3F*>(dataPtr);
         char* text = textBuffer();
         strFormat(text, MathTextSize, "%g %g %g %g %g %g", F64(box.min.x), F64(box.min.y), F64(box.min.z),
                   F64(box.max.x), F64(box.max.y), F64(box.max.z));
         return text;
      }

      const char* typeDisplayName() const override { return "Box3F"; }
   };
}

// A new type needs its id variable, its class and a line here; without the line the id keeps its
// -1.
void registerMathConsoleTypes()
{
   ConsoleDeclareType(ConsoleTypeTypePoint2I);
   ConsoleDeclareType(ConsoleTypeTypePoint2F);
   ConsoleDeclareType(ConsoleTypeTypePoint3F);
   ConsoleDeclareType(ConsoleTypeTypePoint4F);
   ConsoleDeclareType(ConsoleTypeTypeRectI);
   ConsoleDeclareType(ConsoleTypeTypeRectF);
   ConsoleDeclareType(ConsoleTypeTypeMatrixPosition);
   ConsoleDeclareType(ConsoleTypeTypeMatrixRotation);
   ConsoleDeclareType(ConsoleTypeTypeBox3F);
}
