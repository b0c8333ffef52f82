// Script functions that do 2D vector arithmetic on "x y" texts.
#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dVector.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/utility.h"
#include "platform/platformString.h"

namespace
{
   // Turns the radians of mAcosF and mAtan2F into the degrees scripts work with.
   constexpr F32 DegreesPerRadian = 180.0f / M_PI_F;

   // The vector of a text of at least two elements; false after the function's message.
   bool readVector(const char* function, const char* text, o2dVector& vector)
   {
      // Only too few elements are refused, and the vector then keeps its old value; a text with
      // more than two passes.
      if (getStringElementCount(text) < 2)
      {
         Con::warn("%s() - Invalid number of parameters!", function);
         return false;
      }
      vector = getStringElementVector(text);
      return true;
   }

   // The arguments start at argv[1], after the function's name. A bad first text ends the reading,
   // so one call gives at most one warning.
   bool readVectors(const char* function, const char** argv, o2dVector& a, o2dVector& b)
   {
      return readVector(function, argv[1], a) && readVector(function, argv[2], b);
   }
}

ConsoleFunction(o2dVectorAdd, const char*, 3, 3, "(a, b) a + b.")
{
   o2dVector a;
   o2dVector b;
   // A failed read returns an empty text, which a script can tell from the valid result of a zero
   // vector.
   return readVectors("o2dVectorAdd", argv, a, b) ? formatScriptVector(a + b) : "";
}

ConsoleFunction(o2dVectorSub, const char*, 3, 3, "(a, b) a - b.")
{
   o2dVector a;
   o2dVector b;
   return readVectors("o2dVectorSub", argv, a, b) ? formatScriptVector(a - b) : "";
}

ConsoleFunction(o2dVectorMult, const char*, 3, 3, "(a, b) a and b multiplied component by component.")
{
   o2dVector a;
   o2dVector b;
   // "2 3" and "4 5" give 2 * 4 = 8 and 3 * 5 = 15.
   return readVectors("o2dVectorMult", argv, a, b) ? formatScriptVector(o2dVector(a.x * b.x, a.y * b.y)) : "";
}

ConsoleFunction(o2dVectorScale, const char*, 3, 3, "(a, scale) a times the scale.")
{
   o2dVector a;
   // Only the vector's element count is checked; the scale is converted as it comes.
   return readVector("o2dVectorScale", argv[1], a) ? formatScriptVector(a * strToFloat(argv[2])) : "";
}

ConsoleFunction(o2dVectorNormalise, const char*, 2, 2, "(a) a at unit length; a zero vector stays zero.")
{
   o2dVector a;
   if (!readVector("o2dVectorNormalise", argv[1], a))
   {
      return "";
   }
   // Divides only when the length is above 0, so a zero vector causes no division by zero. "3 4"
   // has length 5 and becomes 0.6 and 0.8.
   a.normaliseSafe();
   return formatScriptVector(a);
}

ConsoleFunction(o2dVectorDot, F32, 3, 3, "(a, b) The dot product.")
{
   o2dVector a;
   o2dVector b;
   // A failed read also gives 0, the result for perpendicular vectors; only the warning tells them
   // apart.
   return readVectors("o2dVectorDot", argv, a, b) ? a.dot(b) : 0.0f;
}

ConsoleFunction(o2dVectorCompare, bool, 3, 4, "(p, q, [epsilon]) Whether the points lie within epsilon (0.0001).")
{
   o2dVector p;
   o2dVector q;
   if (!readVectors("o2dVectorCompare", argv, p, q))
   {
      return false;
   }
   // argc counts the function's name, so the optional third argument is there only when argc is 4.
   const F32 epsilon = argc > 3 ? strToFloat(argv[3]) : O2D_EPSILON;
   // The limit itself counts as equal, so an epsilon of 0 still accepts identical points.
   return (p - q).len() <= epsilon;
}

ConsoleFunction(o2dVectorDistance, F32, 3, 3, "(p, q) The distance between the points.")
{
   o2dVector p;
   o2dVector q;
   return readVectors("o2dVectorDistance", argv, p, q) ? (p - q).len() : 0.0f;
}

ConsoleFunction(o2dAngleBetween, F32, 3, 3, "(a, b) The angle between the directions, 0 to 180 degrees.")
{
   o2dVector a;
   o2dVector b;
   if (!readVectors("o2dAngleBetween", argv, a, b))
   {
      return 0.0f;
   }
   // A zero vector stays zero here; the product is then 0 and the angle comes out as 90 degrees.
   a.normaliseSafe();
   b.normaliseSafe();
   // Rounding can take the product of two unit vectors just past 1.
   return mAcosF(mClampF(a.dot(b), -1.0f, 1.0f)) * DegreesPerRadian;
}

ConsoleFunction(o2dAngleToPoint, F32, 3, 3,
                "(p, q) The direction from p to q in degrees: 0 up (-y), 90 right (+x), -180 to 180.")
{
   o2dVector p;
   o2dVector q;
   // The x difference goes in first and the y difference is reversed, which puts 0 at -y and turns
   // towards +x. From "0 0" to "10 0" it is atan2(10, 0), 90 degrees; to "0 -5" it is atan2(0, 5),
   // 0 degrees.
   return readVectors("o2dAngleToPoint", argv, p, q) ? mAtan2F(q.x - p.x, p.y - q.y) * DegreesPerRadian : 0.0f;
}

ConsoleFunction(o2dVectorLength, F32, 2, 2, "(a) The length.")
{
   o2dVector a;
   return readVector("o2dVectorLength", argv[1], a) ? a.len() : 0.0f;
}

ConsoleFunction(o2dRectNormalise, const char*, 3, 3, "(a, b) The rectangle of the two corners as \"minX minY maxX maxY\".")
{
   o2dVector a;
   o2dVector b;
   if (!readVectors("o2dRectNormalise", argv, a, b))
   {
      return "";
   }
   // The corners may be any two opposite ones in either order: "5 1" and "2 8" give 2, 1, 5, 8.
   const F32 values[] = {mMinF(a.x, b.x), mMinF(a.y, b.y), mMaxF(a.x, b.x), mMaxF(a.y, b.y)};
   return formatScriptFloats(4, values);
}

// Declares each vector function defined above within one console group.
void registerO2DVectorMathFunctions()
{
   ConsoleGroupBegin(o2dVectorMath, "O2D Vector manipulation functions.");
   ConsoleDeclare(o2dVectorAdd);
   ConsoleDeclare(o2dVectorSub);
   ConsoleDeclare(o2dVectorMult);
   ConsoleDeclare(o2dVectorScale);
   ConsoleDeclare(o2dVectorNormalise);
   ConsoleDeclare(o2dVectorDot);
   ConsoleDeclare(o2dVectorCompare);
   ConsoleDeclare(o2dVectorDistance);
   ConsoleDeclare(o2dAngleBetween);
   ConsoleDeclare(o2dAngleToPoint);
   ConsoleDeclare(o2dVectorLength);
   ConsoleDeclare(o2dRectNormalise);
   ConsoleGroupEnd(o2dVectorMath);
}
