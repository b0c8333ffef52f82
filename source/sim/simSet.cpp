/*
 * Keeps an ordered list of objects in step with the deletion watch on each, and lets scripts
 * change and search it. Adding first rules out a ring of sets, then lists the object and starts
 * the watch. Removal takes the object off the list before ending the watch, and a deleted member
 * arrives through onDeleteNotify at the same removeObject. List and watch have to change together,
 * because addObject takes a missing watch as proof that the object isn't listed. The console
 * methods at the end turn their arguments into objects with Sim::findObject and call the C++
 * methods.
 */
#include "sim/simSet.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

ImplementConsoleClass(SimSet);

namespace
{
   // The arguments are addresses of list slots, and each slot is itself a pointer, hence the two
   // dereferences. The result comes from comparisons because a difference of ids might not fit an
   // S32.
   S32 compareIds(const void* a, const void* b)
   {
      const SimObjectId first = (*static_cast<SimObject* const*>(a))->getId();
      const SimObjectId second = (*static_cast<SimObject* const*>(b))->getId();
      return first < second ? -1 : (first > second ? 1 : 0);
   }
}

SimSet::SimSet() : SimObject(LinkClassName | LinkSuperClassName) {}

void SimSet::sortById()
{
   sortArray(mObjectList.address(), mObjectList.size(), sizeof(SimObject*), compareIds);
}

// With five members and the wanted one at index 3, the slots tried are 0, 4, 1 and 3. Since front
// < back means back is at least 1, the unsigned decrement can't wrap.
S32 SimSet::findMember(const SimObject* object) const
{
   // Members leave in any order, the oldest (a queue) as often as the newest (a stack), so the
   // search runs from both ends.
   U32 front = 0;
   U32 back = mObjectList.size();
   while (front < back)
   {
      if (mObjectList[front] == object)
      {
         return S32(front);
      }
      back--;
      if (mObjectList[back] == object)
      {
         return S32(back);
      }
      front++;
   }
   return -1;
}

void SimSet::eraseMember(const SimObject* object)
{
   // Erasing closes the gap, so the next member takes over the erased index: after A leaves A, B,
   // C at 0, B is at 0 and needs no search. The index is only a guess, as pushObject, popObject
   // and reOrder don't update it, so its range and the object there are checked first.
   const S32 index = mLastErasedAt < mObjectList.size() && mObjectList[mLastErasedAt] == object
                        ? S32(mLastErasedAt)
                        : findMember(object);
   if (index >= 0)
   {
      mObjectList.erase(U32(index));
      mLastErasedAt = U32(index);
   }
}

bool SimSet::holds(const SimSet* target) const
{
   // A set joining another is most often new, and empty.
   if (mObjectList.empty())
   {
      return false;
   }
   // Sets may share members, so each is visited once; the walk keeps its own stack.
   Vector<const SimSet*> visited;
   Vector<const SimSet*> pending;
   pending.push_back(this);
   while (!pending.empty())
   {
      const SimSet* set = pending.last();
      pending.pop_back();
      for (SimObject* member : set->mObjectList)
      {
         const SimSet* memberSet = classCast<const SimSet>(member);
         if (memberSet == nullptr || visited.contains(memberSet))
         {
            continue;
         }
         if (memberSet == target)
         {
            return true;
         }
         // Marked when pushed rather than when popped, so a set shared by two others goes on the
         // stack once.
         visited.push_back(memberSet);
         pending.push_back(memberSet);
      }
   }
   return false;
}

bool SimSet::refusesMember(SimObject* object, const char* operation)
{
   const SimSet* set = classCast<const SimSet>(object);
   // The set being added is the one searched: if A holds B, adding A to B is refused because A
   // already reaches B. An object that isn't a set can't close a ring.
   if (set == nullptr || (set != this && !set->holds(this)))
   {
      return false;
   }
   Con::error("%s - (%d) can't add (%d), which is or holds this set!", operation, S32(getId()),
              S32(object->getId()));
   return true;
}

void SimSet::addObject(SimObject* object)
{
   if (refusesMember(object, "SimSet::addObject"))
   {
      return;
   }
   // The set watches every member, so an object it does not watch (the usual case) is no member
   // and needs no search of the list.
   if (!object->isWatchedBy(this) || findMember(object) < 0)
   {
      mObjectList.push_back(object);
   }
   object->watchDeletion(this);
}

void SimSet::removeObject(SimObject* object)
{
   eraseMember(object);
   unwatchDeletion(object);
}

void SimSet::pushObject(SimObject* object)
{
   if (refusesMember(object, "SimSet::pushObject"))
   {
      return;
   }
   const S32 index = mObjectList.find_next(object);
   if (index >= 0)
   {
      mObjectList.erase(U32(index));
   }
   mObjectList.push_back(object);
   object->watchDeletion(this);
}

// Doesn't go through removeObject, so an override of that doesn't run for a popped member.
void SimSet::popObject()
{
   if (!mObjectList.empty())
   {
      SimObject* object = mObjectList.last();
      mObjectList.pop_back();
      unwatchDeletion(object);
   }
}

bool SimSet::reOrder(SimObject* object, SimObject* target)
{
   bool done = false;
   const S32 index = mObjectList.find_next(object);
   if (index < 0)
   {
      done = false;
   }
   else if (target == object)
   {
      done = true;
   }
   else if (target)
   {
      // Looked for before object is taken out, so a false result leaves the list unchanged.
      done = mObjectList.contains(target);
      if (done)
      {
         mObjectList.erase(U32(index));
         // The erase may have shifted target, so its index is looked up afterwards: moving A
         // before C in A, B, C leaves B, C with C at 1, and inserting there gives B, A, C.
         mObjectList.insert(U32(mObjectList.find_next(target)), object);
      }
   }
   else
   {
      mObjectList.erase(U32(index));
      mObjectList.push_back(object);
      done = true;
   }
   return done;
}

void SimSet::onDeleteNotify(SimObject* object)
{
   removeObject(object);
}

void SimSet::onRemove()
{
   sortById();
   // Unregistering ends every watch of the set after this, so no member needs unwatching here.
   Parent::onRemove();
}

void SimSet::removeAllObjects()
{
   // removeObject may be replaced by one that runs script; the list is read again each time.
   while (!mObjectList.empty())
   {
      // Taking the last member leaves nothing behind it to shift, and findMember meets it by its
      // second comparison.
      removeObject(mObjectList.last());
   }
}

bool SimSet::isMember(SimObject* object)
{
   return findMember(object) >= 0;
}

SimObject* SimSet::findObject(const char* path)
{
   const char* slash = strFindChar(path, '/');
   const U32 length = slash ? U32(slash - path) : U32(strLength(path));
   // Only a lookup: a name missing from the string table can't belong to a member. The loop below
   // can then compare entries by pointer.
   const StringTableEntry name = StringTable::lookupn(path, length);
   if (!name)
   {
      return nullptr;
   }
   SimObject* found = nullptr;
   for (SimObject* member : mObjectList)
   {
      if (member->getName() == name)
      {
         found = member;
         break;
      }
   }
   if (!found || !slash)
   {
      return found;
   }
   // For "a/b", the member named a is asked for "b". If that fails, later members also named a
   // aren't tried.
   return found->findObject(slash + 1);
}

SimObject* SimSet::findObjectByInternalName(StringTableEntry internalName, bool searchChildren)
{
   if (!internalName)
   {
      return nullptr;
   }
   // Depth first, each member set right after the member itself; the walk keeps its own stack so
   // that sets nested however deep cannot exhaust the native one.
   struct Position
   {
      const SimSet* set;
      U32 next;
   };
   Vector<Position> walk;
   walk.push_back({this, 0});
   while (!walk.empty())
   {
      Position& at = walk.last();
      if (at.next >= at.set->mObjectList.size())
      {
         walk.pop_back();
         continue;
      }
      // Advanced before a child set is pushed, so the walk resumes behind it later. That push may
      // move the stack's storage, so at must not be used after it.
      SimObject* member = at.set->mObjectList[at.next++];
      if (member->getInternalName() && strCompare(member->getInternalName(), internalName) == 0)
      {
         return member;
      }
      if (searchChildren)
      {
         if (const SimSet* set = classCast<const SimSet>(member))
         {
            // A set reachable by two routes is searched twice, but the walk ends because
            // refusesMember keeps sets from holding themselves.
            walk.push_back({set, 0});
         }
      }
   }
   return nullptr;
}

void SimSet::listObjects()
{
   for (SimObject* member : mObjectList)
   {
      const char* setMark = dynamic_cast<SimSet*>(member) ? "(g)" : "";
      if (member->getName())
      {
         Con::print("   %d,\"%s\": %s %s", S32(member->getId()), member->getName(), member->getClassName(),
                    setMark);
      }
      else
      {
         Con::print("   %d: %s %s", S32(member->getId()), member->getClassName(), setMark);
      }
   }
}

// ---- Script methods -------------------------------------------------------------------------------

ConsoleMethod(SimSet, listObjects, void, 2, 2, "set.listObjects();")
{
   object->listObjects();
}

ConsoleMethod(SimSet, add, void, 3, 0, "set.add(obj1,...)")
{
   for (S32 i = 2; i < argc; i++)
   {
      SimObject* member = Sim::findObject(argv[i]);
      if (member)
      {
         object->addObject(member);
      }
      else
      {
         Con::print("Set::add: Object \"%s\" doesn't exist", argv[i]);
      }
   }
}

ConsoleMethod(SimSet, remove, void, 3, 0, "set.remove(obj1,...)")
{
   for (S32 i = 2; i < argc; i++)
   {
      SimObject* member = Sim::findObject(argv[i]);
      // removeObject says nothing about a non-member, so membership is tested here to report it.
      if (member && object->isMember(member))
      {
         object->removeObject(member);
      }
      else
      {
         Con::print("Set::remove: Object \"%s\" does not exist in set", argv[i]);
      }
   }
}

ConsoleMethod(SimSet, clear, void, 2, 2, "set.clear()")
{
   object->removeAllObjects();
}

ConsoleMethod(SimSet, reorderChild, void, 4, 4,
              "set.reorderChild(child1, child2) - places child1 before child2")
{
   SimObject* moved = Sim::findObject(argv[2]);
   SimObject* target = Sim::findObject(argv[3]);
   // Both must be found: passing a null target on would move child1 to the end instead.
   if (moved && target)
   {
      object->reOrder(moved, target);
   }
}

ConsoleMethod(SimSet, getCount, S32, 2, 2, "set.getCount()")
{
   return S32(object->size());
}

ConsoleMethod(SimSet, getObject, S32, 3, 3, "set.getObject(objIndex)")
{
   const S32 index = strToInt(argv[2]);
   // With three members, 0 to 2 are valid. A bad index gives -1, while findObjectByInternalName
   // reports a miss as 0.
   if (index < 0 || U32(index) >= object->size())
   {
      Con::print("Set::getObject index out of range.");
      return -1;
   }
   return S32(object->at(U32(index))->getId());
}

ConsoleMethod(SimSet, isMember, bool, 3, 3, "set.isMember(object)")
{
   SimObject* member = Sim::findObject(argv[2]);
   if (!member)
   {
      Con::print("SimSet::isMember: %s is not an object.", argv[2]);
      return false;
   }
   return object->isMember(member);
}

ConsoleMethod(SimSet, findObjectByInternalName, S32, 3, 4,
              "set.findObjectByInternalName(internalName, [searchChildren]) - the id of the member with that "
              "internal name, or 0")
{
   const StringTableEntry name = StringTable::insert(argv[2]);
   const bool searchChildren = argc > 3 && strToBool(argv[3]);
   SimObject* found = object->findObjectByInternalName(name, searchChildren);
   return found ? S32(found->getId()) : 0;
}

ConsoleMethod(SimSet, bringToFront, void, 3, 3, "set.bringToFront(object) - moves the member to the front")
{
   SimObject* member = Sim::findObject(argv[2]);
   // An empty set has no first member to use as target. Bringing C forward in A, B, C inserts it
   // before A, giving C, A, B; reOrder ignores a non-member.
   if (member && !object->empty())
   {
      object->reOrder(member, object->first());
   }
}

ConsoleMethod(SimSet, pushToBack, void, 3, 3, "set.pushToBack(object) - moves the member to the back")
{
   SimObject* member = Sim::findObject(argv[2]);
   if (member)
   {
      // The null target asks reOrder for the end of the list; an object outside the set isn't
      // added.
      object->reOrder(member, nullptr);
   }
}

void registerSimSetMethods()
{
   ConsoleDeclareMethod(SimSet, listObjects);
   ConsoleDeclareMethod(SimSet, add);
   ConsoleDeclareMethod(SimSet, remove);
   ConsoleDeclareMethod(SimSet, clear);
   ConsoleDeclareMethod(SimSet, reorderChild);
   ConsoleDeclareMethod(SimSet, getCount);
   ConsoleDeclareMethod(SimSet, getObject);
   ConsoleDeclareMethod(SimSet, isMember);
   ConsoleDeclareMethod(SimSet, findObjectByInternalName);
   ConsoleDeclareMethod(SimSet, bringToFront);
   ConsoleDeclareMethod(SimSet, pushToBack);
}
