/*
 * Keeps two records of membership in step: the member list held by the base set and a back pointer
 * in the member itself, reached through getGroupOf and setGroupOf because scene objects and groups
 * store it separately. addObject does its checks first, then takes the object out of its old group
 * or scene, writes both records and, if needed, hands the object to this group's scene.
 * removeObject undoes both records and leaves the scene alone. Saving numbers the gathered objects
 * before the base set writes them.
 */
#include "O2D/o2dSceneObjectGroup.h"

#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/stringTable.h"
#include "platform/platformString.h"

ImplementConsoleClass(o2dSceneObjectGroup);

o2dSceneObjectGroup* o2dSceneObject::getSceneObjectGroup() const
{
   return mSceneObjectGroup;
}

// Changes only the back pointer; the group's member list is the business of addObject and
// removeObject.
void o2dSceneObject::setSceneObjectGroup(o2dSceneObjectGroup* group)
{
   mSceneObjectGroup = group;
}

o2dSceneObjectGroup::o2dSceneObjectGroup()
{
   setNamespaceLinkMask(LinkSuperClassName | LinkClassName);
}

bool o2dSceneObjectGroup::onAdd()
{
   if (!SimObject::onAdd())
   {
      return false;
   }
   // Linked before the callback, so that a handler in a linked script class is found; onRemove
   // runs its callback before unlinking for the same reason.
   linkNamespaces();
   Con::callMethod(this, OnAddCallback);
   return true;
}

void o2dSceneObjectGroup::onRemove()
{
   Con::callMethod(this, OnRemoveCallback);
   unlinkNamespaces();
   SimSet::onRemove();
}

o2dSceneGraph* o2dSceneObjectGroup::getSceneGraph() const
{
   return mSceneGraph;
}

void o2dSceneObjectGroup::setSceneGraph(o2dSceneGraph* graph)
{
   mSceneGraph = graph;
}

o2dSceneObjectGroup* o2dSceneObjectGroup::getGroupOf(SimObject* object)
{
   if (auto* sceneObject = dynamic_cast<o2dSceneObject*>(object))
   {
      return sceneObject->getSceneObjectGroup();
   }
   if (auto* group = dynamic_cast<o2dSceneObjectGroup*>(object))
   {
      return group->mParentGroup;
   }
   return nullptr;
}

void o2dSceneObjectGroup::setGroupOf(SimObject* object, o2dSceneObjectGroup* group)
{
   if (auto* sceneObject = dynamic_cast<o2dSceneObject*>(object))
   {
      sceneObject->setSceneObjectGroup(group);
   }
   else if (auto* member = dynamic_cast<o2dSceneObjectGroup*>(object))
   {
      member->mParentGroup = group;
   }
}

o2dSceneGraph* o2dSceneObjectGroup::getSceneGraphOf(SimObject* object)
{
   if (auto* sceneObject = dynamic_cast<o2dSceneObject*>(object))
   {
      return sceneObject->getSceneGraph();
   }
   if (auto* group = dynamic_cast<o2dSceneObjectGroup*>(object))
   {
      return group->getSceneGraph();
   }
   return nullptr;
}

// Compares members only, so a group is not a member of itself and addObject needs its own test for
// that.
bool o2dSceneObjectGroup::isMemberRecursive(const SimObject* object) const
{
   // Groups never form cycles, so a plain walk down the tree ends.
   Vector<const o2dSceneObjectGroup*> pending;
   pending.push_back(this);
   while (!pending.empty())
   {
      const o2dSceneObjectGroup* group = pending.last();
      pending.pop_back();
      for (SimObject* member : *group)
      {
         if (member == object)
         {
            return true;
         }
         if (const auto* memberGroup = dynamic_cast<const o2dSceneObjectGroup*>(member))
         {
            pending.push_back(memberGroup);
         }
      }
   }
   return false;
}

void o2dSceneObjectGroup::addObject(SimObject* object)
{
   if (object == this)
   {
      Con::error("o2dSceneObjectGroup::addObject - (%d) can't add self!", S32(getId()));
      return;
   }
   auto* group = dynamic_cast<o2dSceneObjectGroup*>(object);
   if (!group && !dynamic_cast<o2dSceneObject*>(object))
   {
      Con::error("o2dSceneObjectGroup::addObject - (%d) can only hold scene objects and groups!", S32(getId()));
      return;
   }
   // If A holds B and B holds C, adding A to C finds C below A and is refused.
   if (group && group->isMemberRecursive(this))
   {
      Con::error("o2dSceneObjectGroup::addObject - (%d) can't add parent!", S32(object->getId()));
      return;
   }
   // Both are read before the object is taken out, since the scene is compared again at the end.
   o2dSceneObjectGroup* current = getGroupOf(object);
   o2dSceneGraph* scene = getSceneGraphOf(object);
   if (current == this)
   {
      return;
   }
   if (current)
   {
      current->removeObject(object);
   }
   else if (scene)
   {
      scene->removeObject(object);
   }
   setGroupOf(object, this);
   Parent::addObject(object);
   // An object already in this scene is not added again, which would list it at the top level as
   // well.
   if (mSceneGraph && mSceneGraph != scene)
   {
      mSceneGraph->addObjectOrGroup(object);
   }
}

void o2dSceneObjectGroup::removeObject(SimObject* object)
{
   // The back pointer decides, so a call for another group's member changes nothing.
   if (getGroupOf(object) != this)
   {
      return;
   }
   setGroupOf(object, nullptr);
   Parent::removeObject(object);
}

void o2dSceneObjectGroup::write(Stream& stream, U32 tabStop, U32 flags)
{
   Vector<o2dSceneObject*> objects;
   gatherObjects(objects);
   const StringTableEntry mountId = StringTable::insert("mountID");
   for (U32 index = 0; index < objects.size(); index++)
   {
      if (objects[index]->getDataField(mountId, nullptr)[0] == '\0')
      {
         char number[16];
         // With three objects of which only the second has an id, the first gets 1 and the third
         // gets 3.
         strFormat(number, sizeof(number), "%d", S32(index + 1));
         objects[index]->setDataField(mountId, nullptr, number);
      }
   }
   SimSet::write(stream, tabStop, flags);
}

void registerO2DSceneObjectGroup()
{
   ConsoleDeclareClass(o2dSceneObjectGroup);
}
