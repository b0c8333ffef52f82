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
#include "math/mathResultText.h"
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

// Scans leave the components they do not find as they were.
namespace
{
   class ConsoleTypeTypePoint2I : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypePoint2I() : ConsoleBaseType(sizeof(Point2I), "TypePoint2I", &TypePoint2I) {}

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         Point2I& point = *static_cast<Point2I*>(dataPtr);
         if (argc == 1)
         {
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
         return formatMathResult("%d %d", point.x, point.y);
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
         return formatMathResult("%.3f %.3f", point.x, point.y);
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
         return formatMathResult("%g %g %g", point.x, point.y, point.z);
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
         return formatMathResult("%g %g %g %g", point.x, point.y, point.z, point.w);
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
         return formatMathResult("%d %d %d %d", rect.point.x, rect.point.y, rect.extent.x, rect.extent.y);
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
         return formatMathResult("%g %g %g %g", rect.point.x, rect.point.y, rect.extent.x, rect.extent.y);
      }

      const char* typeDisplayName() const override { return "RectF"; }
   };

   // The field is a whole MatrixF: its size is the matrix's, so elements of an array field do not
   // overlap.
   class ConsoleTypeTypeMatrixPosition : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeMatrixPosition()
          : ConsoleBaseType(sizeof(MatrixF), "TypeMatrixPosition", &TypeMatrixPosition)
      {
      }

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         MatrixF& matrix = *static_cast<MatrixF*>(dataPtr);
         if (argc == 1)
         {
            matrix[3] = 0.0f;
            matrix[7] = 0.0f;
            matrix[11] = 0.0f;
            matrix[15] = 1.0f;
            strScan(argv[0], "%g %g %g %g", &matrix[3], &matrix[7], &matrix[11], &matrix[15]);
         }
         else if (argc <= 4)
         {
            for (S32 i = 0; i < argc; ++i)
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
         if (matrix[15] == 1.0f)
         {
            return formatMathResult("%g %g %g", matrix[3], matrix[7], matrix[11]);
         }
         return formatMathResult("%g %g %g %g", matrix[3], matrix[7], matrix[11], matrix[15]);
      }

      const char* typeDisplayName() const override { return "MatrixPosition"; }
   };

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
            // The rotation still changes: a zero axis makes it the identity.
            Con::print("Matrix rotation must be set as { x, y, z, angle } or \"x y z angle\"");
         }
         rotation.angle = rotation.angle * M_PI_F / 180.0f;

         MatrixF rotationMatrix;
         rotation.setMatrix(rotationMatrix);
         MatrixF& matrix = *static_cast<MatrixF*>(dataPtr);
         for (U32 row = 0; row < 3; ++row)
         {
            for (U32 column = 0; column < 3; ++column)
            {
               matrix(row, column) = rotationMatrix(row, column);
            }
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         AxisAngleF rotation;
         rotation.setFromMatrix(*static_cast<const MatrixF*>(dataPtr));
         MathRoutineTable.normalize3F(rotation.axis);
         return formatMathResult("%g %g %g %g", rotation.axis.x, rotation.axis.y, rotation.axis.z,
                                 rotation.angle * 180.0f / M_PI_F);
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
         if (argc == 1)
         {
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
         return formatMathResult("%g %g %g %g %g %g", box.min.x, box.min.y, box.min.z, box.max.x, box.max.y,
                                 box.max.z);
      }

      const char* typeDisplayName() const override { return "Box3F"; }
   };
}

void registerMathTypes()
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
