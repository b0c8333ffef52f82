// The script methods of a scene graph: its set-up, membership, draw order, scene force, pause,
// clock, object lists and debug modes. Picks are in o2dSceneGraphPick.cpp, scene files in
// o2dSceneGraphFile.cpp.
#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dTransforms.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/utility.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

namespace
{
   // Modes 0 to 7 stand for bits 0 to 7 of the debug mask.
   constexpr U32 DebugModeCount = 8;

   // A draw-order command for the named object; false after the method's message.
   bool readDrawOrder(const char* method, const char** argv, o2dSceneObject*& object,
                      o2dSceneGraph::DrawOrderCommand& command)
   {
      // A name that finds nothing and an object of another class both end up null here, and so
      // share one message.
      object = dynamic_cast<o2dSceneObject*>(Sim::findObject(argv[2]));
      if (!object)
      {
         Con::warn("o2dSceneGraph::%s - Couldn't find/Invalid object '%s'.", method, argv[2]);
         return false;
      }
      command = o2dSceneGraph::getDrawOrderCommand(argv[3]);
      if (command == o2dSceneGraph::DrawOrderInvalid)
      {
         Con::warn("o2dSceneGraph::%s - Invalid Draw-Order Command! '%s'.", method, argv[3]);
         return false;
      }
      return true;
   }

   // The modes of setDebugOn or setDebugOff: the elements of the one argument, or one per
   // argument. Each valid mode's bit goes into (or out of) the mask.
   void changeDebugModes(o2dSceneGraph* graph, const char* method, S32 argc, const char** argv, bool on)
   {
      // Only the first argument is split into elements. Their number counts when it is the sole
      // argument: "0 3" gives two modes, and so do 0 and 3 passed apart, where the arguments
      // themselves are counted.
      const U32 elements = getStringElementCount(argv[2]);
      if (elements == 0)
      {
         Con::warn("o2dSceneGraph::%s() - Invalid number of parameters!", method);
         return;
      }
      const bool packed = argc == 3;
      const U32 count = packed ? elements : U32(argc - 2);
      // The changes gather in a copy that is set once at the end, so an invalid mode is skipped
      // while the valid ones around it still take effect.
      U32 mask = U32(graph->getDebugMask());
      for (U32 index = 0; index < count; index++)
      {
         const S32 mode = strToInt(packed ? getStringElement(argv[2], index) : argv[2 + index]);
         // As unsigned, a negative mode becomes a huge number, -1 for instance 4294967295, so one
         // comparison refuses both ends of the range.
         if (U32(mode) >= DebugModeCount)
         {
            Con::warn("o2dSceneGraph::%s() - Invalid debug mode specified (%d); skipped!", method, mode);
            continue;
         }
         // With mask 5, which is modes 0 and 2, turning mode 1 on gives 7, and turning mode 2 off
         // gives 1.
         mask = on ? mask | (1U << mode) : mask & ~(1U << mode);
      }
      graph->setDebugMask(S32(mask));
   }
}

ConsoleMethod(o2dSceneGraph, getGlobalTileMap, S32, 2, 2, "() The scene's own tile map, 0 when it has none.")
{
   o2dSceneObject* tileMap = object->getGlobalTileMap();
   return tileMap ? S32(tileMap->getId()) : 0;
}

ConsoleMethod(o2dSceneGraph, initialise, void, 6, 6,
              "(containerBinSize, containerBinCount, useLayerSorting, lastInFrontSorting) Deletes every object "
              "and sets up the spatial bins anew.")
{
   const F32 binSize = strToFloat(argv[2]);
   const S32 binCount = strToInt(argv[3]);
   // The layout is checked first because initialise deletes every object: bad values leave the
   // scene and its contents as they were.
   if (!o2dSceneGraph::isValidBinLayout(binSize, binCount))
   {
      Con::warn("o2dSceneGraph::initialise() - Invalid bin size '%g' or bin count '%d'!", binSize, binCount);
      return;
   }
   object->initialise(binSize, binCount, strToBool(argv[4]), strToBool(argv[5]));
}

ConsoleMethod(o2dSceneGraph, resizeContainerBins, void, 4, 4,
              "(containerBinSize, containerBinCount) Sets up the spatial bins anew, keeping the objects.")
{
   object->resizeContainerBins(strToFloat(argv[2]), strToInt(argv[3]));
}

ConsoleMethod(o2dSceneGraph, addToScene, void, 3, 3, "(object) Adds a scene object or group to the scene.")
{
   if (!object->addObjectOrGroup(Sim::findObject(argv[2])))
   {
      Con::warn("o2dSceneGraph::addToScene - Couldn't find/Invalid object '%s'.", argv[2]);
   }
}

ConsoleMethod(o2dSceneGraph, removeFromScene, void, 3, 3, "(object) Takes a scene object or group out of the scene.")
{
   // The removal stands first in the condition so that it is tried whatever the preference says.
   // The preference, off by default, decides only whether a failure is reported.
   if (!object->removeObjectOrGroup(Sim::findObject(argv[2])) &&
       Con::getBoolVariable("$pref::O2D::warnSceneOccupancy", false))
   {
      Con::warn("o2dSceneGraph::removeFromScene() - Couldn't find/Invalid object '%s'.", argv[2]);
   }
}

ConsoleMethod(o2dSceneGraph, clearScene, void, 2, 3,
              "([deleteObjects]) Takes every object out of the scene, deleting them unless told not to.")
{
   // With no argument the first test is already true, so deleting is the default and argv[2] is
   // read only when it was passed.
   object->clearScene(argc < 3 || strToBool(argv[2]));
}

ConsoleMethod(o2dSceneGraph, setLayerDrawOrder, bool, 4, 4,
              "(object, FRONT|BACK|FORWARD|BACKWARD) Moves the object in front of or behind the others of its "
              "layer.")
{
   o2dSceneObject* sceneObject = nullptr;
   o2dSceneGraph::DrawOrderCommand command = o2dSceneGraph::DrawOrderInvalid;
   // The draw order changes only when both the object and the command could be read; otherwise the
   // method returns false after the warning.
   return readDrawOrder("setLayerDrawOrder", argv, sceneObject, command) &&
          object->setLayerDrawOrder(sceneObject, command);
}

ConsoleMethod(o2dSceneGraph, setSceneDrawOrder, bool, 4, 4,
              "(object, FRONT|BACK|FORWARD|BACKWARD) Moves the object in front of or behind the others of the "
              "scene.")
{
   o2dSceneObject* sceneObject = nullptr;
   o2dSceneGraph::DrawOrderCommand command = o2dSceneGraph::DrawOrderInvalid;
   // This differs from setLayerDrawOrder only in the range of the move; the arguments are read and
   // refused in the same way.
   return readDrawOrder("setSceneDrawOrder", argv, sceneObject, command) &&
          object->setSceneDrawOrder(sceneObject, command);
}

ConsoleMethod(o2dSceneGraph, setConstantForce, void, 3, 4,
              "(forceX forceY, [gravitic]) or (forceX, forceY) The force on every object of the scene; a "
              "gravitic force is scaled by each object's mass.")
{
   // The elements of the first argument decide the form. For "0 10" a further argument is the
   // gravitic flag, but for 0, 10 it is the y part, so a force passed as two numbers is never
   // gravitic.
   const U32 elements = getStringElementCount(argv[2]);
   if (elements == 2)
   {
      object->setConstantForce(getStringElementVector(argv[2]), argc > 3 && strToBool(argv[3]));
   }
   else if (elements == 1 && argc == 4)
   {
      object->setConstantForce(o2dVector(strToFloat(argv[2]), strToFloat(argv[3])), false);
   }
   else
   {
      // This catches a lone number, such as 5 with nothing after it, and a first argument of no
      // elements or of three or more.
      Con::warn("o2dSceneGraph::setConstantForce() - Invalid number of parameters!");
   }
}

ConsoleMethod(o2dSceneGraph, setConstantForcePolar, void, 4, 5,
              "(angle, force, [gravitic]) The scene force by direction (0 degrees points up) and strength.")
{
   // Without the last argument the force is not gravitic, and argv[4] is not read.
   object->setConstantForce(polarVector(strToFloat(argv[2]), strToFloat(argv[3])), argc > 4 && strToBool(argv[4]));
}

ConsoleMethod(o2dSceneGraph, getConstantForce, const char*, 2, 2, "() The scene force as \"x y\".")
{
   return formatScriptVector(object->getConstantForce());
}

ConsoleMethod(o2dSceneGraph, stopConstantForce, void, 2, 2, "() Removes the scene force.")
{
   // The gravitic flag is reset along with the force.
   object->setConstantForce(o2dVector(), false);
}

ConsoleMethod(o2dSceneGraph, setScenePause, void, 3, 3, "(status) Stops or restarts the scene's clock and ticks.")
{
   object->setScenePause(strToBool(argv[2]));
}

ConsoleMethod(o2dSceneGraph, getScenePause, bool, 2, 2, "() Whether the scene is paused.")
{
   return object->getScenePause();
}

ConsoleMethod(o2dSceneGraph, getSceneTime, F32, 2, 2, "() Seconds of scene time that have run.")
{
   return object->getSceneTime();
}

ConsoleMethod(o2dSceneGraph, getSceneObjectCount, S32, 2, 2, "() The number of objects in the scene.")
{
   return S32(object->getSceneObjectCount());
}

ConsoleMethod(o2dSceneGraph, getSceneObject, S32, 3, 3,
              "(objectIndex) The object at that place in the order objects joined, 0 the oldest.")
{
   const S32 index = strToInt(argv[2]);
   // The sign is tested before the cast, and with three objects the valid places are 0 to 2. An
   // index that passes always has an object, so the walk below needs no null check.
   if (index >= 0 && U32(index) < object->getSceneObjectCount())
   {
      o2dSceneObject* found = object->getFirstSceneObject();
      // Each call walks from the oldest object, so fetching n objects one by one takes about n * n
      // / 2 steps, where getSceneObjectList needs a single walk.
      for (S32 step = 0; step < index; step++)
      {
         found = object->getNextSceneObject(found);
      }
      return S32(found->getId());
   }
   Con::warn("o2dSceneGraph::getSceneObject() - Cannot retrieve specified object index (%d)!", index);
   return 0;
}

ConsoleMethod(o2dSceneGraph, getSceneObjectList, const char*, 2, 2,
              "() The ids of the scene's objects in the order they joined.")
{
   // Room for twelve characters an object, as the list has always had.
   const U32 count = object->getSceneObjectCount();
   // An empty scene returns here, so the list is never made with a size of 0.
   if (count == 0)
   {
      return "";
   }
   // An id has at most ten digits, which leaves two characters for each object to spare for what
   // goes between: three objects get room for 36.
   o2dIdList list(count * 12);
   for (o2dSceneObject* member = object->getFirstSceneObject(); member; member = object->getNextSceneObject(member))
   {
      // When the room runs out the walk stops, and the ids gathered so far are still returned.
      if (!list.append(S32(member->getId())))
      {
         Con::warn("o2dSceneGraph::getSceneObjectList() - Not enough space to return all %d objects!", S32(count));
         break;
      }
   }
   return list.text();
}

ConsoleMethod(o2dSceneGraph, setDebugOn, void, 3, 10,
              "(modes) Turns debug modes 0 to 7 on, given in one argument or one per argument.")
{
   // The limit of ten arguments counts the method name and the object, which leaves eight, one for
   // each mode.
   changeDebugModes(object, "setDebugOn", argc, argv, true);
}

ConsoleMethod(o2dSceneGraph, getDebugOn, bool, 3, 3, "(debugMode) Whether the debug mode is on.")
{
   // The remainder keeps the shift between 0 and 31, as shifting a 32-bit value by 32 or more is
   // undefined. A mode above 31 therefore wraps round: 33 looks at bit 1.
   return (U32(object->getDebugMask()) & (1U << (U32(strToInt(argv[2])) % 32))) != 0;
}

ConsoleMethod(o2dSceneGraph, setDebugOff, void, 3, 10,
              "(modes) Turns debug modes 0 to 7 off, given in one argument or one per argument.")
{
   changeDebugModes(object, "setDebugOff", argc, argv, false);
}

// Each script method defined above has its line here, so the two are kept in step.
void registerO2DSceneGraphMethods()
{
   ConsoleDeclareMethod(o2dSceneGraph, getGlobalTileMap);
   ConsoleDeclareMethod(o2dSceneGraph, initialise);
   ConsoleDeclareMethod(o2dSceneGraph, resizeContainerBins);
   ConsoleDeclareMethod(o2dSceneGraph, addToScene);
   ConsoleDeclareMethod(o2dSceneGraph, removeFromScene);
   ConsoleDeclareMethod(o2dSceneGraph, clearScene);
   ConsoleDeclareMethod(o2dSceneGraph, setLayerDrawOrder);
   ConsoleDeclareMethod(o2dSceneGraph, setSceneDrawOrder);
   ConsoleDeclareMethod(o2dSceneGraph, setConstantForce);
   ConsoleDeclareMethod(o2dSceneGraph, setConstantForcePolar);
   ConsoleDeclareMethod(o2dSceneGraph, getConstantForce);
   ConsoleDeclareMethod(o2dSceneGraph, stopConstantForce);
   ConsoleDeclareMethod(o2dSceneGraph, setScenePause);
   ConsoleDeclareMethod(o2dSceneGraph, getScenePause);
   ConsoleDeclareMethod(o2dSceneGraph, getSceneTime);
   ConsoleDeclareMethod(o2dSceneGraph, getSceneObjectCount);
   ConsoleDeclareMethod(o2dSceneGraph, getSceneObject);
   ConsoleDeclareMethod(o2dSceneGraph, getSceneObjectList);
   ConsoleDeclareMethod(o2dSceneGraph, setDebugOn);
   ConsoleDeclareMethod(o2dSceneGraph, getDebugOn);
   ConsoleDeclareMethod(o2dSceneGraph, setDebugOff);
}
