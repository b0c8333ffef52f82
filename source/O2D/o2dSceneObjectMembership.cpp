// How scripts put an object into a scene and take it out, switch it on and off, pause it, lock
// the mouse to it, change its pace, and file it under a layer and a group.
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

// The flag mirrors membership in the scene's list of mouse-locked objects. The list is touched
// only when the state changes, so locking twice adds the object once. Without a scene the flag
// keeps its old value.
void o2dSceneObject::setMouseLocked(bool locked)
{
   o2dSceneGraph* graph = mSceneGraph;
   if (!graph)
   {
      Con::error("o2dSceneObject::setMouseLocked - Object is not in a scenegraph!");
      return;
   }
   if (locked && !mMouseLocked)
   {
      graph->getMouseLockedObjects().addObject(this);
   }
   else if (!locked && mMouseLocked)
   {
      graph->getMouseLockedObjects().removeObject(this);
   }
   mMouseLocked = locked;
}

ConsoleMethod(o2dSceneObject, addToScene, void, 3, 3, "(sceneGraph) Joins the scene graph.")
{
   // The cast gives null for a missing object as well as for one of another class, so one warning
   // covers both.
   auto* graph = dynamic_cast<o2dSceneGraph*>(Sim::findObject(argv[2]));
   if (!graph)
   {
      Con::warn("o2dSceneObject::addToScene() - Couldn't find/Invalid object '%s'.", argv[2]);
      return;
   }
   graph->addToScene(object, true);
}

ConsoleMethod(o2dSceneObject, removeFromScene, void, 2, 2, "() Leaves its scene graph.")
{
   o2dSceneGraph* graph = object->getSceneGraph();
   if (!graph)
   {
      Con::warn("o2dSceneObject::removeFromScene() - Object is not in Scene! (%s)", object->getIdString());
      return;
   }
   graph->removeFromScene(object);
}

ConsoleMethod(o2dSceneObject, getSceneGraph, S32, 2, 2, "() The scene graph's id, or 0.")
{
   const o2dSceneGraph* graph = object->getSceneGraph();
   return graph ? S32(graph->getId()) : 0;
}

ConsoleMethod(o2dSceneObject, setEnabled, void, 3, 3, "(enabled) Switches the object on or off.")
{
   object->setEnabledFlag(strToBool(argv[2]));
   // Runs after the flag is set, so that the update meets the new enabled state.
   object->updateSpatialConfig(true);
}

ConsoleMethod(o2dSceneObject, setVisible, void, 3, 3, "(visible) Whether it is drawn.")
{
   object->setVisible(strToBool(argv[2]));
}

ConsoleMethod(o2dSceneObject, getVisible, bool, 2, 2, "() Whether it is drawn.")
{
   return object->getVisible();
}

ConsoleMethod(o2dSceneObject, setPaused, void, 3, 3, "(paused) Stops its ticks while the scene runs on.")
{
   object->setPaused(strToBool(argv[2]));
}

ConsoleMethod(o2dSceneObject, getPaused, bool, 2, 2, "() Whether it is paused.")
{
   return object->getPaused();
}

// The object must be in a scene first: before addToScene this only logs an error and the lock is
// not remembered.
ConsoleMethod(o2dSceneObject, setMouseLocked, void, 3, 3,
              "(locked) Gets every mouse event of the scene's windows, wherever the mouse is.")
{
   object->setMouseLocked(strToBool(argv[2]));
}

ConsoleMethod(o2dSceneObject, getMouseLocked, bool, 2, 2, "() Whether the mouse is locked to it.")
{
   return object->getMouseLocked();
}

// Tells about ownership, not mounting: an object mounted by a script is reported by getIsMounted
// instead.
ConsoleMethod(o2dSceneObject, getIsChild, bool, 2, 2, "() Whether another object made and owns it.")
{
   return object->isOwnerManaged();
}

ConsoleMethod(o2dSceneObject, setTimeMod, void, 3, 3, "(factor) Its pace against the scene's.")
{
   // The factor is passed on as read, with no range check at this level.
   object->setTimeMod(strToFloat(argv[2]));
}

ConsoleMethod(o2dSceneObject, getTimeMod, F32, 2, 2, "() Its pace against the scene's.")
{
   return object->getTimeMod();
}

ConsoleMethod(o2dSceneObject, setLayer, void, 3, 3, "(layer) Its render layer, 0 to 31.")
{
   // The number goes on unchecked; what happens to one outside 0 to 31 is up to setLayer.
   object->setLayer(strToInt(argv[2]));
}

ConsoleMethod(o2dSceneObject, getLayer, S32, 2, 2, "() Its render layer.")
{
   return object->getLayer();
}

// This group is a plain number and has nothing to do with o2dSceneObjectGroup, whose membership
// goes through setSceneObjectGroup.
ConsoleMethod(o2dSceneObject, setGraphGroup, void, 3, 3, "(group) Its graph group, 0 to 31.")
{
   object->setGroup(strToInt(argv[2]));
}

ConsoleMethod(o2dSceneObject, getGraphGroup, S32, 2, 2, "() Its graph group.")
{
   // Reads the number that setGraphGroup stores through setGroup, not the o2dSceneObjectGroup that
   // holds the object.
   return object->getGraphGroup();
}

// Has one line for each script method defined above. A method added to this list of definitions
// needs its line here too, under the same class and method name.
void registerO2DSceneObjectMembership()
{
   ConsoleDeclareMethod(o2dSceneObject, addToScene);
   ConsoleDeclareMethod(o2dSceneObject, removeFromScene);
   ConsoleDeclareMethod(o2dSceneObject, getSceneGraph);
   ConsoleDeclareMethod(o2dSceneObject, setEnabled);
   ConsoleDeclareMethod(o2dSceneObject, setVisible);
   ConsoleDeclareMethod(o2dSceneObject, getVisible);
   ConsoleDeclareMethod(o2dSceneObject, setPaused);
   ConsoleDeclareMethod(o2dSceneObject, getPaused);
   ConsoleDeclareMethod(o2dSceneObject, setMouseLocked);
   ConsoleDeclareMethod(o2dSceneObject, getMouseLocked);
   ConsoleDeclareMethod(o2dSceneObject, getIsChild);
   ConsoleDeclareMethod(o2dSceneObject, setTimeMod);
   ConsoleDeclareMethod(o2dSceneObject, getTimeMod);
   ConsoleDeclareMethod(o2dSceneObject, setLayer);
   ConsoleDeclareMethod(o2dSceneObject, getLayer);
   ConsoleDeclareMethod(o2dSceneObject, setGraphGroup);
   ConsoleDeclareMethod(o2dSceneObject, getGraphGroup);
}
