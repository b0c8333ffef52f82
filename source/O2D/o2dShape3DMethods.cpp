// The script methods of o2dShape3D.
#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dShape3D.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/utility.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
   // Script angles are multiplied by this, so 180 degrees becomes about 3.14159. Conversion
   // happens only on the way in: the getters below hand out radians.
   constexpr F32 RadiansPerDegree = std::numbers::pi_v<F32> / 180.0f;

   // Callers check the element count first, so the index is within the text.
   F32 element(const char* text, U32 index)
   {
      return strToFloat(getStringElement(text, index));
   }

   // Three numbers from argv[2] on: one argument of exactly three elements, or three arguments
   // whose first holds exactly one. False for any other shape.
   bool readTriple(S32 argc, const char** argv, Point3F& value)
   {
      // The arguments proper start at argv[2], so argc 3 means one script argument, as in
      // setShapeOffset("1 2 3"), and argc 5 means three, as in setShapeOffset(1, 2, 3). The
      // two-argument call that the console range 3 to 5 lets through matches neither branch and is
      // refused.
      if (argc == 3 && getStringElementCount(argv[2]) == 3)
      {
         value.set(element(argv[2], 0), element(argv[2], 1), element(argv[2], 2));
         return true;
      }
      // A first argument such as "1 2" followed by two more is refused, since it would not be
      // clear which numbers are meant. On refusal value is left unset, so callers must test the
      // result before using it.
      if (argc == 5 && getStringElementCount(argv[2]) == 1)
      {
         value.set(strToFloat(argv[2]), strToFloat(argv[3]), strToFloat(argv[4]));
         return true;
      }
      return false;
   }

   // Script order (x, y, z) to shape axis order (x, z, y).
   Point3F stored(const Point3F& script)
   {
      // (1, 2, 3) becomes (1, 3, 2). The swap is its own inverse, so applying it twice gives
      // script order back.
      return Point3F(script.x, script.z, script.y);
   }

   // Scales each component on its own, so it may run before or after the axis swap with the same
   // result.
   Point3F radians(const Point3F& degrees)
   {
      return Point3F(degrees.x * RadiansPerDegree, degrees.y * RadiansPerDegree, degrees.z * RadiansPerDegree);
   }

   // Writes the point as it is held, with no swap back: an offset set as "1 2 3" reads back as "1
   // 3 2". Passing a getter's text straight to the matching setter therefore swaps y and z again.
   const char* formatPoint(const Point3F& point)
   {
      const F32 values[3] = {point.x, point.y, point.z};
      return formatScriptFloats(3, values);
   }
}

ConsoleMethod(o2dShape3D, setShape, bool, 3, 3, "(shapeFile) Loads the shape to show.")
{
   return object->setShape(argv[2]);
}

ConsoleMethod(o2dShape3D, setSkin, bool, 4, 4, "(skinSet, skinName) Textures from the skin's folder.")
{
   return object->setSkin(argv[2], argv[3]);
}

ConsoleMethod(o2dShape3D, getTextureFileList, const char*, 2, 2, "() The shape's texture files, tab separated.")
{
   return object->getTextureFileList();
}

ConsoleMethod(o2dShape3D, playAnimation, bool, 3, 5, "(animationName, [startTime], [transitionTime])")
{
   // The argc tests keep argv from being read past its end. With argc 4 only the start time was
   // given and the transition stays 0.
   return object->playAnimation(argv[2], argc > 3 ? strToFloat(argv[3]) : 0.0f, argc > 4 ? strToFloat(argv[4]) : 0.0f);
}

ConsoleMethod(o2dShape3D, playAnimationSequence, bool, 3, 5, "(sequenceIndex, [startTime], [transitionTime])")
{
   return object->playAnimationSequence(strToInt(argv[2]), argc > 3 ? strToFloat(argv[3]) : 0.0f,
                                        argc > 4 ? strToFloat(argv[4]) : 0.0f);
}

ConsoleMethod(o2dShape3D, setTimeScale, bool, 3, 3, "(timeScale) The animation's speed.")
{
   return object->setTimeScale(strToFloat(argv[2]));
}

ConsoleMethod(o2dShape3D, setShapeRotation, bool, 3, 5, "(x y z) The shape's rotation in degrees.")
{
   Point3F degrees;
   // A malformed call warns and returns before the setter, so the shape keeps its previous
   // rotation.
   if (!readTriple(argc, argv, degrees))
   {
      Con::warn("o2dShape3D::setShapeRotation() - Invalid number of parameters!");
      return false;
   }
   object->setStoredRotation(stored(radians(degrees)));
   return true;
}

ConsoleMethod(o2dShape3D, setShapeAngularVelocity, bool, 3, 5, "(x y z) Degrees per second.")
{
   Point3F degrees;
   if (!readTriple(argc, argv, degrees))
   {
      Con::warn("o2dShape3D::setShapeAngularVelocity() - Invalid number of parameters!");
      return false;
   }
   // Both the unit and the axis order must be converted here, because the setter takes radians per
   // second in stored order.
   object->setStoredAngularVelocity(stored(radians(degrees)));
   return true;
}

ConsoleMethod(o2dShape3D, setShapeOffset, bool, 3, 5, "(x y z) Moves the shape inside its area.")
{
   Point3F offset;
   if (!readTriple(argc, argv, offset))
   {
      Con::warn("o2dShape3D::setShapeOffset() - Invalid number of parameters!");
      return false;
   }
   // An offset is a length, so it gets the axis swap but no degree conversion.
   object->setStoredOffset(stored(offset));
   return true;
}

ConsoleMethod(o2dShape3D, setShapeScale, bool, 3, 5, "(scale | x y z) Scales the shape.")
{
   Point3F scale;
   // The single number is tested first because readTriple refuses one element: "2" gives (2, 2,
   // 2). Text such as "1 2 3" also has argc 3 but fails the element count and goes on to
   // readTriple.
   if (argc == 3 && getStringElementCount(argv[2]) == 1)
   {
      const F32 all = strToFloat(argv[2]);
      scale.set(all, all, all);
   }
   else if (!readTriple(argc, argv, scale))
   {
      Con::warn("o2dShape3D::setShapeScale() - Invalid number of parameters!");
      return false;
   }
   // Unlike the other vector setters, this one can refuse a well-formed value, when a component is
   // not above 0, so its answer is passed on to the script.
   return object->setStoredScale(stored(scale));
}

ConsoleMethod(o2dShape3D, setTriggerActive, bool, 3, 3, "(status) Whether triggers call onAnimationTrigger.")
{
   return object->setTriggerActive(strToBool(argv[2]));
}

ConsoleMethod(o2dShape3D, setDetailLevel, bool, 3, 4, "(detailLevel, [intraDetail])")
{
   return object->setDetailLevel(strToInt(argv[2]), argc > 3 ? strToFloat(argv[3]) : 0.0f);
}

ConsoleMethod(o2dShape3D, getDetailLevelCount, S32, 2, 2, "() The shape's number of detail levels.")
{
   return object->getDetailLevelCount();
}

ConsoleMethod(o2dShape3D, getCurrentDetailLevel, S32, 2, 2, "() The detail level drawn last.")
{
   return object->getCurrentDetailLevel();
}

ConsoleMethod(o2dShape3D, getCurrentIntraDetailLevel, F32, 2, 2, "() The intra-detail value drawn last.")
{
   return object->getCurrentIntraDetailLevel();
}

ConsoleMethod(o2dShape3D, getShapeAngularVelocity, const char*, 2, 2, "() Radians per second, stored order.")
{
   return formatPoint(object->getShapeAngularVelocity());
}

ConsoleMethod(o2dShape3D, getShapeAngularRotation, const char*, 2, 2, "() The rotation as axis and angle.")
{
   // A unit quaternion holds the cosine of half the angle in w and the axis times the sine of half
   // the angle in x, y and z. A quarter turn about z has w and z near 0.7071: the root is 0.7071
   // too, giving axis (0, 0, 1) and angle 1.5708.
   const QuatF& q = object->getRotationQuat();
   // A rotation that drifted past unit length keeps its cosine inside acos's range.
   const F32 w = std::clamp(q.w, -1.0f, 1.0f);
   const F32 root = std::sqrt(1.0f - w * w);
   // With w at 1 or -1 the root is 0 and the axis is undefined. The preset axis (1, 0, 0) then
   // stands, which avoids a division by zero; no rotation reads as "1 0 0 0".
   F32 values[4] = {1.0f, 0.0f, 0.0f, 2.0f * std::acos(w)};
   if (root != 0.0f)
   {
      values[0] = q.x / root;
      values[1] = q.y / root;
      values[2] = q.z / root;
   }
   // The angle comes last and is in radians; the axis is in the shape's axis order.
   return formatScriptFloats(4, values);
}

ConsoleMethod(o2dShape3D, getShapeRotation, const char*, 2, 2, "() The rotation's angles, stored order.")
{
   return formatPoint(object->getShapeRotation());
}

ConsoleMethod(o2dShape3D, getShapeOffset, const char*, 2, 2, "() The offset, stored order.")
{
   return formatPoint(object->getShapeOffset());
}

ConsoleMethod(o2dShape3D, getShapeScale, const char*, 2, 2, "() The scale, stored order.")
{
   return formatPoint(object->getShapeScale());
}

// Holds one declaration for each ConsoleMethod above, under the same name; a method added there
// needs its line here too.
void registerO2DShape3D()
{
   ConsoleDeclareClass(o2dShape3D);
   ConsoleDeclareMethod(o2dShape3D, setShape);
   ConsoleDeclareMethod(o2dShape3D, setSkin);
   ConsoleDeclareMethod(o2dShape3D, getTextureFileList);
   ConsoleDeclareMethod(o2dShape3D, playAnimation);
   ConsoleDeclareMethod(o2dShape3D, playAnimationSequence);
   ConsoleDeclareMethod(o2dShape3D, setTimeScale);
   ConsoleDeclareMethod(o2dShape3D, setShapeRotation);
   ConsoleDeclareMethod(o2dShape3D, setShapeAngularVelocity);
   ConsoleDeclareMethod(o2dShape3D, setShapeOffset);
   ConsoleDeclareMethod(o2dShape3D, setShapeScale);
   ConsoleDeclareMethod(o2dShape3D, setTriggerActive);
   ConsoleDeclareMethod(o2dShape3D, setDetailLevel);
   ConsoleDeclareMethod(o2dShape3D, getDetailLevelCount);
   ConsoleDeclareMethod(o2dShape3D, getCurrentDetailLevel);
   ConsoleDeclareMethod(o2dShape3D, getCurrentIntraDetailLevel);
   ConsoleDeclareMethod(o2dShape3D, getShapeAngularVelocity);
   ConsoleDeclareMethod(o2dShape3D, getShapeAngularRotation);
   ConsoleDeclareMethod(o2dShape3D, getShapeRotation);
   ConsoleDeclareMethod(o2dShape3D, getShapeOffset);
   ConsoleDeclareMethod(o2dShape3D, getShapeScale);
}
