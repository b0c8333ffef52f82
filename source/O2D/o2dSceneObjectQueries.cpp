// Questions and utilities of a scene object that belong to no larger theme: points between world
// and local space, the point-in-object test, safe deletion, a pair of whole numbers for scripts,
// the path that carries the object, and clones that take the behaviours along.
#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dSceneObject.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "core/utility.h"
#include "platform/platformString.h"

namespace
{
   // A point given as "x y" or as x, y; false after the method's message.
   bool readPoint(S32 argc, const char** argv, const char* message, o2dVector& point)
   {
      // Reading starts at argv[2], since the first two entries are not the script's own arguments.
      // The point is an out parameter, to be used only when the result is true.
      if (getVectorArguments(argc, argv, 2, point))
      {
         return true;
      }
      // The message goes through "%s", so a percent sign in it is printed and not read as a
      // format.
      Con::warn("%s", message);
      return false;
   }
}

// Undoes the object's placement in reverse order: take away the position, turn back, divide by the
// half size. For an unturned object at (10, 5) with half size (4, 2), world (12, 4) becomes (2,
// -1) and then (0.5, -0.5). Both half sizes divide, so they must not be zero.
o2dVector o2dSceneObject::getLocalPoint(const o2dVector& world) const
{
   const o2dVector turned = mPhysics.getInverseRotationMatrix().mul(world - mPhysics.getPosition());
   const o2dVector& half = mPhysics.getHalfSize();
   return o2dVector(turned.x / half.x, turned.y / half.y);
}

// The inverse of getLocalPoint, so the steps run the other way: scale, turn, then move. With the
// same object, (0.5, -0.5) becomes (2, -1) and then (12, 4). Scaling has to come before the turn,
// because the half sizes are measured along the object's own axes.
o2dVector o2dSceneObject::getWorldPoint(const o2dVector& local) const
{
   const o2dVector& half = mPhysics.getHalfSize();
   return mPhysics.getRotationMatrix().mul(o2dVector(local.x * half.x, local.y * half.y)) + mPhysics.getPosition();
}

bool o2dSceneObject::getIsPointInObject(const o2dVector& world) const
{
   // The point in the body's own frame: the pixel of a frame as large as the object, measured
   // from the frame's centre and scaled back.
   const o2dVector& size = mPhysics.getSize();
   F32 px = 0.0f;
   F32 py = 0.0f;
   worldToLocalPixel(world.x, world.y, size.x, size.y, px, py);
   const Point2F& scale = getScale();
   o2dVector point((px - size.x * 0.5f) * scale.x, (py - size.y * 0.5f) * scale.y);
   point.localFrame = true;
   o2dVector normal;
   F32 time = 0.0f;
   // A line that starts and ends at the same point turns the cast into a point test. The normal
   // and time are filled in only because the call asks for them.
   return mPhysics.castLine(point, point, normal, time);
}

// Builds a new object of the same runtime class, copies the fields before registering it and calls
// copyTo only once registration has succeeded. The caller gets a registered object, or null after
// a console message.
o2dSceneObject* o2dSceneObject::cloneWithBehaviors()
{
   ConsoleObject* created = AbstractClassRep::createByName(getClassName());
   auto* clone = dynamic_cast<o2dSceneObject*>(created);
   // The cast gives null both when nothing was created and when the class is no scene object;
   // deleting a null pointer does nothing, so one branch serves both.
   if (!clone)
   {
      delete created;
      Con::error("o2dSceneObject::cloneWithBehaviors - Unable to create cloned object.");
      return nullptr;
   }
   clone->setModStaticFields(true);
   clone->setModDynamicFields(true);
   clone->copyFieldsFrom(this);
   if (!clone->registerObject())
   {
      Con::warn("o2dSceneObject::cloneWithBehaviors() - Unable to register cloned object.");
      delete clone;
      return nullptr;
   }
   copyTo(clone);
   return clone;
}

ConsoleMethod(o2dSceneObject, getLocalPoint, const char*, 3, 4,
              "(x y) or (x, y) The world point in the object's space, where -1 and +1 are its edges.")
{
   o2dVector world;
   if (!readPoint(argc, argv, "o2dSceneObject::getLocalPoint() - Invalid number of parameters!", world))
   {
      // An empty string tells the script that the arguments were unusable; readPoint has already
      // warned.
      return "";
   }
   return formatScriptVector(object->getLocalPoint(world));
}

ConsoleMethod(o2dSceneObject, getWorldPoint, const char*, 3, 4,
              "(x y) or (x, y) The point of the object's space in the world.")
{
   o2dVector local;
   if (!readPoint(argc, argv, "o2dSceneObject::getWorldPoint() - Invalid number of parameters!", local))
   {
      return "";
   }
   return formatScriptVector(object->getWorldPoint(local));
}

ConsoleMethod(o2dSceneObject, getIsPointInObject, bool, 3, 4,
              "(x y) or (x, y) Whether the world point lies within the collision bounds.")
{
   o2dVector world;
   if (!readPoint(argc, argv, "o2dSceneObject::getIsPointInObject() - Invalid number of parameters!", world))
   {
      // Unusable arguments give the same false as a point outside; only the warning tells them
      // apart.
      return false;
   }
   return object->getIsPointInObject(world);
}

ConsoleMethod(o2dSceneObject, safeDelete, void, 2, 2, "() Deletes the object at the scene's next tick, or now outside a scene.")
{
   object->safeDelete();
}

ConsoleMethod(o2dSceneObject, isBeingDeleted, bool, 2, 2, "() Whether a delete is queued.")
{
   return object->isDeletePending();
}

ConsoleMethod(o2dSceneObject, setRealPos, void, 4, 4, "(x, y) Two whole numbers kept for scripts.")
{
   object->setRealPosition(strToInt(argv[2]), strToInt(argv[3]));
}

ConsoleMethod(o2dSceneObject, getRealPosX, S32, 2, 2, "() The first number kept by setRealPos.")
{
   return object->getRealPosition().x;
}

ConsoleMethod(o2dSceneObject, getRealPosY, S32, 2, 2, "() The second number kept by setRealPos.")
{
   return object->getRealPosition().y;
}

ConsoleMethod(o2dSceneObject, getAttachedToPath, S32, 2, 2, "() The id of the path that carries it, or 0.")
{
   const o2dSceneObject* path = object->getAttachedPath();
   return path ? S32(path->getId()) : 0;
}

ConsoleMethod(o2dSceneObject, cloneWithBehaviors, S32, 2, 3,
              "([keepEnabledState = false]) A copy with its behaviours; enabled unless the argument is true.")
{
   o2dSceneObject* clone = object->cloneWithBehaviors();
   if (!clone)
   {
      return 0;
   }
   // Without the argument argc is 2, so strToBool is not reached and the clone is enabled even if
   // its source was not. Passing true leaves the clone in the state the copying gave it.
   if (!(argc > 2 && strToBool(argv[2])))
   {
      clone->setEnabledFlag(true);
   }
   return S32(clone->getId());
}

// Names all ten script methods defined above; keep the list in step when one is added or renamed.
void registerO2DSceneObjectQueries()
{
   ConsoleDeclareMethod(o2dSceneObject, getLocalPoint);
   ConsoleDeclareMethod(o2dSceneObject, getWorldPoint);
   ConsoleDeclareMethod(o2dSceneObject, getIsPointInObject);
   ConsoleDeclareMethod(o2dSceneObject, safeDelete);
   ConsoleDeclareMethod(o2dSceneObject, isBeingDeleted);
   ConsoleDeclareMethod(o2dSceneObject, setRealPos);
   ConsoleDeclareMethod(o2dSceneObject, getRealPosX);
   ConsoleDeclareMethod(o2dSceneObject, getRealPosY);
   ConsoleDeclareMethod(o2dSceneObject, getAttachedToPath);
   ConsoleDeclareMethod(o2dSceneObject, cloneWithBehaviors);
}
