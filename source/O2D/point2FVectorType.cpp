/*
 * Converts a list of 2D points to and from console text. An assignment goes through setData, which
 * replaces the whole list from one string or from separate values; reading goes through getData
 * and formatPoint2FList, whose three decimals drop finer digits on a round trip.
 */
#include "O2D/point2FVectorType.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "platform/platformString.h"

S32 TypePoint2FVector = -1;

const char* formatPoint2FList(const Vector<Point2F>& points)
{
   // Room for 64 characters a point.
   const U32 size = points.size() * 64 + 1;
   char* text = Con::allocReturnBuffer(size);
   U32 length = 0;
   text[0] = '\0';
   for (const Point2F& point : points)
   {
      length += U32(strFormat(text + length, size - length, "%.3f %.3f ", point.x, point.y));
   }
   // The loop leaves a blank after the last point, which is cut off here; an empty list has none
   // and stays an empty string.
   if (length > 0)
   {
      text[length - 1] = '\0';
   }
   return text;
}

namespace
{
   // Skips one run of blanks, then one token.
   const char* skipToken(const char* text)
   {
      while (*text == ' ')
      {
         text++;
      }
      while (*text != '\0' && *text != ' ')
      {
         text++;
      }
      return text;
   }

   class ConsoleTypeTypePoint2FVector : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypePoint2FVector()
          : ConsoleBaseType(sizeof(Vector<Point2F>), "TypePoint2FVector", &TypePoint2FVector)
      {
      }

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         auto& points = *static_cast<Vector<Point2F>*>(dataPtr);
         if (argc == 1)
         {
            points.clear();
            const char* text = argv[0];
            Point2F point;
            // Reading stops at the first incomplete or unreadable pair: "1 2 3" gives the single
            // point (1, 2).
            while (*text != '\0' && strScan(text, "%g %g", &point.x, &point.y) == 2)
            {
               points.push_back(point);
               // The inner call passes x and the outer one y, leaving text just before the next
               // pair.
               text = skipToken(skipToken(text));
            }
         }
         else if (argc > 1)
         {
            points.clear();
            // An odd last value is dropped: five values give two points.
            for (S32 index = 0; index + 1 < argc; index += 2)
            {
               points.push_back(Point2F(strToFloat(argv[index]), strToFloat(argv[index + 1])));
            }
         }
         else
         {
            // Without values the list keeps its old points.
            Con::print("Vector<Point2F> must be set as { a, b, c, ... } or \"a b c ...\"");
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         return formatPoint2FList(*static_cast<Vector<Point2F>*>(dataPtr));
      }

      const char* typeDisplayName() const override { return "point2FList"; }
   };
}

void registerPoint2FVectorType()
{
   ConsoleDeclareType(ConsoleTypeTypePoint2FVector);
}
