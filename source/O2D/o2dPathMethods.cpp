// The path object's script fields and methods.
#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dEnumTables.h"
#include "O2D/o2dPath.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

// The callbacks behind the pathType field. They go through the same setter and getter as the
// script methods, so a field assignment and a setPathType call have the same effect.
struct o2dPath::Fields
{
   static bool setPathType(ConsoleObject* object, const char* data)
   {
      // A name that is not in the table gives Linear.
      static_cast<o2dPath*>(object)->setPathType(o2dEnumValue(o2dPathTypeTable, data, Linear));
      return false;
   }

   static const char* getPathType(ConsoleObject* object, const char*)
   {
      return o2dEnumName(o2dPathTypeTable, static_cast<o2dPath*>(object)->getPathType());
   }
};

void o2dPath::initPersistFields()
{
   typedef o2dPath O;
   // pathType is registered with callbacks so that assigning it runs setPathType. pathModeEnum
   // below has none and is bound to its member directly.
   addProtectedField("pathType", TypeEnum, Offset(mPathType, O), &Fields::setPathType, &Fields::getPathType,
                     &o2dPathTypeTable);
   addField("pathModeEnum", TypeEnum, Offset(mPathModeEnum, O), 1, &o2dPathFollowModeTable);
   Parent::initPersistFields();
}

namespace
{
   // The cast gives null both for a name that finds nothing and for an object of another class, so
   // callers need only one test.
   o2dSceneObject* findSceneObject(const char* name)
   {
      return dynamic_cast<o2dSceneObject*>(Sim::findObject(name));
   }

   // The rider of the named object, or null when the name is no scene object or it rides elsewhere.
   const o2dPath::Rider* riderOf(const o2dPath* path, const char* name)
   {
      const o2dSceneObject* object = findSceneObject(name);
      return object ? path->findRider(object) : nullptr;
   }

   // An unknown mode name falls back to Wrap, the same mode attachObject takes when the argument
   // is left out.
   S32 followModeFromName(const char* name)
   {
      return o2dEnumValue(o2dPathFollowModeTable, name, o2dPath::Wrap);
   }
}

// The two argument counts include the two leading entries of argv, so the first script argument is
// argv[2] and a method without arguments is declared 2, 2.
ConsoleMethod(o2dPath, setPathType, void, 3, 3, "(type) LINEAR, BEZIER, CATMULL or CUSTOM.")
{
   object->setPathType(o2dEnumValue(o2dPathTypeTable, argv[2], o2dPath::Linear));
}

ConsoleMethod(o2dPath, getPathType, const char*, 2, 2, "() The way riders go between nodes.")
{
   return o2dEnumName(o2dPathTypeTable, object->getPathType());
}

// Only the object and the speed are required. Each optional argument is read only when argc shows
// it is there, and they are positional: to give loops, a script must also give everything before
// it.
ConsoleMethod(o2dPath, attachObject, void, 4, 10,
              "(object, speed, [direction], [startNode], [endNode], [followMode], [loops], [sendToStart]) Puts "
              "the object on the path.")
{
   o2dSceneObject* rider = findSceneObject(argv[2]);
   if (!rider)
   {
      Con::warn("Invalid o2dSceneObject passed to Path::attachObject.");
      return;
   }
   // Left out, the direction is forward. Given, anything above 0 is forward and the rest backward:
   // "2" gives 1, while "0" and "-3" give -1. Text that reads as 0 therefore also means backward.
   const S32 direction = argc > 4 && strToInt(argv[4]) <= 0 ? -1 : 1;
   const S32 start = argc > 5 ? strToInt(argv[5]) : 0;
   const S32 end = argc > 6 ? strToInt(argv[6]) : 0;
   const S32 followMode = argc > 7 ? followModeFromName(argv[7]) : o2dPath::Wrap;
   // 0 loops means endless, so a rider attached without this argument keeps going.
   const S32 loops = argc > 8 ? strToInt(argv[8]) : 0;
   const bool sendToStart = argc > 9 && strToBool(argv[9]);
   // The order differs from the script's: the start node comes first and the speed third. The
   // fixed true is the orient flag, so a rider attached from script turns with the path until
   // setOrient says otherwise.
   object->attachObject(start, rider, strToFloat(argv[3]), direction, true, end, followMode, loops, sendToStart);
}

ConsoleMethod(o2dPath, getAttachedObjectCount, S32, 2, 2, "() The number of riders.")
{
   return S32(object->getRiderCount());
}

// Gives 0 both when there is no such rider and when the rider no longer has an object, so a script
// looping up to getAttachedObjectCount must be ready for 0 in between.
ConsoleMethod(o2dPath, getAttachedObject, S32, 3, 3, "(index) The id of a rider's object, or 0.")
{
   // The cast turns a negative index into a very large one, -1 into 4294967295, so getRider is
   // never handed a negative number.
   const o2dPath::Rider* rider = object->getRider(U32(strToInt(argv[2])));
   const o2dSceneObject* carried = rider ? rider->object.getObject() : nullptr;
   return carried ? S32(carried->getId()) : 0;
}

ConsoleMethod(o2dPath, detachObject, void, 3, 3, "(object) Takes the object off the path.")
{
   o2dSceneObject* rider = findSceneObject(argv[2]);
   if (!rider)
   {
      Con::warn("Invalid object passed to o2dPath::detachObject.");
      return;
   }
   object->detachObject(rider);
}

// The position is a single argument holding both coordinates, "10 20" for example. The script
// gives weight before rotation, but the path's addNode takes rotation before weight; keep the swap
// when changing either list.
ConsoleMethod(o2dPath, addNode, S32, 3, 6,
              "(\"x y\", [location], [weight], [rotation]) Inserts a node before location, or appends it; the "
              "node count.")
{
   // -1 stands for appending, so a script that wants to set only the weight or rotation can pass
   // -1 here.
   const S32 location = argc > 3 ? strToInt(argv[3]) : -1;
   const F32 weight = argc > 4 ? strToFloat(argv[4]) : 10.0f;
   const F32 rotation = argc > 5 ? strToFloat(argv[5]) : 0.0f;
   return S32(object->addNode(getStringElementVector(argv[2]), rotation, weight, location));
}

ConsoleMethod(o2dPath, removeNode, S32, 3, 3, "(index) Removes a node; the node count.")
{
   // The index goes on as a signed number without a range test at this level.
   return S32(object->removeNode(strToInt(argv[2])));
}

ConsoleMethod(o2dPath, clear, void, 2, 2, "() Lets every rider go and removes every node.")
{
   object->clear();
}

// This and the other rider setters below ignore a name that is no scene object without a warning,
// unlike attachObject and detachObject. Whether the object rides this path is left to the path's
// own method.
ConsoleMethod(o2dPath, setStartNode, void, 4, 4, "(object, node) The rider's start node.")
{
   if (o2dSceneObject* rider = findSceneObject(argv[2]))
   {
      object->setStartNode(rider, strToInt(argv[3]));
   }
}

ConsoleMethod(o2dPath, setEndNode, void, 4, 4, "(object, node) The rider's end node.")
{
   if (o2dSceneObject* rider = findSceneObject(argv[2]))
   {
      object->setEndNode(rider, strToInt(argv[3]));
   }
}

ConsoleMethod(o2dPath, setSpeed, void, 4, 4, "(object, speed) The rider's speed in world units a second.")
{
   if (o2dSceneObject* rider = findSceneObject(argv[2]))
   {
      object->setSpeed(rider, strToFloat(argv[3]));
   }
}

ConsoleMethod(o2dPath, setMoveForward, void, 4, 4, "(object, forward) Whether the rider goes forward.")
{
   if (o2dSceneObject* rider = findSceneObject(argv[2]))
   {
      object->setMoveForward(rider, strToBool(argv[3]));
   }
}

ConsoleMethod(o2dPath, setOrient, void, 4, 4, "(object, orient) Whether the rider turns with the path.")
{
   if (o2dSceneObject* rider = findSceneObject(argv[2]))
   {
      object->setOrient(rider, strToBool(argv[3]));
   }
}

ConsoleMethod(o2dPath, setRotationOffset, void, 4, 4, "(object, degrees) Taken from the rider's facing.")
{
   if (o2dSceneObject* rider = findSceneObject(argv[2]))
   {
      object->setRotationOffset(rider, strToFloat(argv[3]));
   }
}

ConsoleMethod(o2dPath, setLoops, void, 4, 4, "(object, loops) Loops to make; 0 is endless.")
{
   if (o2dSceneObject* rider = findSceneObject(argv[2]))
   {
      object->setLoops(rider, strToInt(argv[3]));
   }
}

ConsoleMethod(o2dPath, setFollowMode, void, 4, 4, "(object, mode) WRAP, REVERSE or RESTART at the end node.")
{
   if (o2dSceneObject* rider = findSceneObject(argv[2]))
   {
      object->setFollowMode(rider, followModeFromName(argv[3]));
   }
}

// The rider getters go through riderOf, so an unknown name and an object that is not on this path
// give the same fallback. Here it is -1, which is no node's index.
ConsoleMethod(o2dPath, getStartNode, S32, 3, 3, "(object) The rider's start node, or -1.")
{
   const o2dPath::Rider* rider = riderOf(object, argv[2]);
   return rider ? rider->startNode : -1;
}

ConsoleMethod(o2dPath, getEndNode, S32, 3, 3, "(object) The rider's end node, or -1.")
{
   const o2dPath::Rider* rider = riderOf(object, argv[2]);
   return rider ? rider->endNode : -1;
}

// 0 is also the speed of a rider that stands still, so the result alone does not tell whether the
// object is on the path.
ConsoleMethod(o2dPath, getSpeed, F32, 3, 3, "(object) The rider's speed, or 0.")
{
   const o2dPath::Rider* rider = riderOf(object, argv[2]);
   return rider ? rider->speed : 0.0f;
}

ConsoleMethod(o2dPath, getMoveForward, bool, 3, 3, "(object) Whether the rider goes forward now.")
{
   const o2dPath::Rider* rider = riderOf(object, argv[2]);
   // This reads the direction the rider has at the moment, where 1 is forward. False also covers
   // an object that is not a rider.
   return rider && rider->currentDirection == 1;
}

ConsoleMethod(o2dPath, getOrient, bool, 3, 3, "(object) Whether the rider turns with the path.")
{
   const o2dPath::Rider* rider = riderOf(object, argv[2]);
   return rider && rider->orient;
}

ConsoleMethod(o2dPath, getRotationOffset, F32, 3, 3, "(object) Taken from the rider's facing.")
{
   const o2dPath::Rider* rider = riderOf(object, argv[2]);
   return rider ? rider->rotationOffset : 0.0f;
}

// The fallback is -1 because 0 already means endless.
ConsoleMethod(o2dPath, getLoops, S32, 3, 3, "(object) Loops to make, or -1.")
{
   const o2dPath::Rider* rider = riderOf(object, argv[2]);
   return rider ? rider->loops : -1;
}

ConsoleMethod(o2dPath, getFollowMode, const char*, 3, 3, "(object) What the rider does at its end node.")
{
   const o2dPath::Rider* rider = riderOf(object, argv[2]);
   // Without a rider this names the Wrap mode, which looks the same as a rider that really wraps.
   return o2dEnumName(o2dPathFollowModeTable, rider ? rider->followMode : o2dPath::Wrap);
}

ConsoleMethod(o2dPath, getNodeCount, S32, 2, 2, "() The number of nodes.")
{
   return S32(object->getNodeCount());
}

// The order is rotation, then weight, as in the saved node fields. addNode takes weight first, so
// a script copying a node must swap the two.
ConsoleMethod(o2dPath, getNode, const char*, 3, 3, "(index) \"x y rotation weight\" of a node; \"\" without nodes.")
{
   // This test must come first: the fallback below is node 0, which exists only when the list is
   // not empty.
   if (object->getNodeCount() == 0)
   {
      return "";
   }
   const S32 index = strToInt(argv[2]);
   // An index out of range gives node 0: with three nodes, both "-1" and "3" do. The sign is
   // tested before the cast, since a negative index would otherwise become a large unsigned one.
   const o2dPath::Node& node =
      object->getNode(index >= 0 && U32(index) < object->getNodeCount() ? U32(index) : 0);
   const F32 values[4] = {node.position.x, node.position.y, node.rotation, node.weight};
   return formatScriptFloats(4, values);
}

// Each ConsoleMethod above has its line here; add or remove the two together.
void registerO2DPath()
{
   ConsoleDeclareClass(o2dPath);
   ConsoleDeclareMethod(o2dPath, setPathType);
   ConsoleDeclareMethod(o2dPath, getPathType);
   ConsoleDeclareMethod(o2dPath, attachObject);
   ConsoleDeclareMethod(o2dPath, getAttachedObjectCount);
   ConsoleDeclareMethod(o2dPath, getAttachedObject);
   ConsoleDeclareMethod(o2dPath, detachObject);
   ConsoleDeclareMethod(o2dPath, addNode);
   ConsoleDeclareMethod(o2dPath, removeNode);
   ConsoleDeclareMethod(o2dPath, clear);
   ConsoleDeclareMethod(o2dPath, setStartNode);
   ConsoleDeclareMethod(o2dPath, setEndNode);
   ConsoleDeclareMethod(o2dPath, setSpeed);
   ConsoleDeclareMethod(o2dPath, setMoveForward);
   ConsoleDeclareMethod(o2dPath, setOrient);
   ConsoleDeclareMethod(o2dPath, setRotationOffset);
   ConsoleDeclareMethod(o2dPath, setLoops);
   ConsoleDeclareMethod(o2dPath, setFollowMode);
   ConsoleDeclareMethod(o2dPath, getStartNode);
   ConsoleDeclareMethod(o2dPath, getEndNode);
   ConsoleDeclareMethod(o2dPath, getSpeed);
   ConsoleDeclareMethod(o2dPath, getMoveForward);
   ConsoleDeclareMethod(o2dPath, getOrient);
   ConsoleDeclareMethod(o2dPath, getRotationOffset);
   ConsoleDeclareMethod(o2dPath, getLoops);
   ConsoleDeclareMethod(o2dPath, getFollowMode);
   ConsoleDeclareMethod(o2dPath, getNodeCount);
   ConsoleDeclareMethod(o2dPath, getNode);
}
