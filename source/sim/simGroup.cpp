#include "sim/simGroup.h"

#include "console/console.h"
#include "platform/platformString.h"
#include "sim/simManager.h"
#include "sim/simObjectPtr.h"

ImplementConsoleClass(SimGroup);

SimGroup::SimGroup() : mNameDictionary(SimNameDictionary::Link::Group, 0) {}

SimGroup::~SimGroup()
{
   sortById();
   // Members are normally unregistered by onRemove; one added since is deleted properly.
   while (!mObjectList.empty())
   {
      SimObject* member = mObjectList.last();
      mObjectList.pop_back();
      mNameDictionary.remove(member);
      member->mGroup = nullptr;
      if (member->isProperlyAdded())
      {
         member->deleteObject();
      }
      else
      {
         delete member;
      }
   }
}

void SimGroup::addObject(SimObject* object)
{
   if (object == this)
   {
      Con::error("SimGroup::addObject - (%d) can't add self!", S32(getId()));
   }
   else if (isInside(object))
   {
      // A group inside its own member would own itself, and deleting either would never end.
      Con::error("SimGroup::addObject - (%d) can't add (%d), which holds this group!", S32(getId()),
                 S32(object->getId()));
   }
   else if (Sim::isStartupObject(object) && this != Sim::getRootGroup())
   {
      // Moved into another group, it would be deleted with that group.
      Con::error("SimGroup::addObject - (%d) can't take (%d), which the simulation itself keeps!",
                 S32(getId()), S32(object->getId()));
   }
   else if (object->mGroup != this && !refusesMember(object, "SimGroup::addObject"))
   {
      if (object->mGroup)
      {
         object->mGroup->removeObject(object);
      }
      object->mGroup = this;
      mNameDictionary.insert(object);
      mObjectList.push_back(object);
      object->onGroupAdd();
   }
}

void SimGroup::removeObject(SimObject* object)
{
   if (object->mGroup == this)
   {
      object->onGroupRemove();
      mNameDictionary.remove(object);
      eraseMember(object);
      object->mGroup = nullptr;
   }
}

bool SimGroup::isInside(const SimObject* object) const
{
   for (const SimGroup* walk = getGroup(); walk; walk = walk->getGroup())
   {
      if (walk == object)
      {
         return true;
      }
   }
   return false;
}

bool SimGroup::processArguments(S32, const char**)
{
   return true;
}

void SimGroup::onRemove()
{
   sortById();
   // Members' callbacks may delete, move or add members: each member is held by a pointer that
   // clears itself, and a pass runs again while a member that was not removed is left. An empty
   // group (one of many made and deleted) needs no pass.
   const auto holdsUnremovedMember = [this]()
   {
      for (SimObject* member : mObjectList)
      {
         if (!member->isRemoved())
         {
            return true;
         }
      }
      return false;
   };
   while (holdsUnremovedMember())
   {
      const U32 count = mObjectList.size();
      SimObjectPtr<SimObject>* held = new SimObjectPtr<SimObject>[count];
      for (U32 i = 0; i < count; i++)
      {
         held[i] = mObjectList[i];
      }
      for (U32 i = count; i-- > 0;)
      {
         SimObject* member = held[i];
         if (!member || member->mGroup != this || member->isRemoved())
         {
            continue;
         }
         member->onGroupRemove();
         member->mGroup = nullptr;
         member->mHoldCount++;
         member->unregisterObject();
         member->mHoldCount--;
         member->mGroup = this;
         if (member->mHoldCount == 0 && member->mDeletePending)
         {
            member->finishPendingDeletion();
         }
      }
      delete[] held;
   }
   Parent::onRemove();
}

SimObject* SimGroup::findObject(const char* path)
{
   const char* slash = strFindChar(path, '/');
   const U32 length = slash ? U32(slash - path) : U32(strLength(path));
   const StringTableEntry name = StringTable::lookupn(path, length);
   if (!name)
   {
      return nullptr;
   }
   SimObject* found = mNameDictionary.find(name);
   if (!found || !slash)
   {
      return found;
   }
   return found->findObject(slash + 1);
}
