// Mounts: an object hangs on a link point of another object of its scene, pulled there rigidly
// or by a force each tick, copying the parent's rotation and display flags when asked. The link
// points themselves live in o2dSceneObject.cpp.
#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "core/utility.h"
#include "platform/platformString.h"
#include "platform/profiler.h"
#include "sim/simManager.h"

#include <cmath>

namespace
{
   // Forces just above or below zero count as rigid too, so a rounded zero from a script does not
   // become an endlessly slow pull.
   bool isRigid(F32 force)
   {
      return mAbsF(force) < O2D_EPSILON;
   }

   // Null both for a name that finds nothing and for an object of another class.
   o2dSceneObject* findSceneObject(const char* name)
   {
      return dynamic_cast<o2dSceneObject*>(Sim::findObject(name));
   }

   // The mount settings that follow a mount's position or link point, from argument first on.
   struct MountSettings
   {
      F32 force = 0.0f;
      bool trackRotation = true;
      bool sendToMount = true;
      bool owned = true;
      bool inheritAttributes = true;

      // Arguments that were left out keep the defaults above. With first at 4 and argc at 6,
      // argv[4] is the force and argv[5] sets trackRotation, while the other three flags stay
      // true.
      MountSettings(S32 argc, const char** argv, S32 first)
      {
         if (argc > first)
         {
            force = strToFloat(argv[first]);
         }
         // The order here is the order of the script arguments; changing it would silently swap
         // their meaning.
         bool* flags[] = {&trackRotation, &sendToMount, &owned, &inheritAttributes};
         for (S32 index = 0; index < 4; index++)
         {
            if (argc > first + 1 + index)
            {
               *flags[index] = strToBool(argv[first + 1 + index]);
            }
         }
      }
   };
}

// ---- Mounting -------------------------------------------------------------------------------------

S32 o2dSceneObject::mount(o2dSceneObject* parent, const o2dVector& offset, F32 force, bool trackRotation,
                          bool sendToMount, bool owned, bool inheritAttributes)
{
   if (!parent)
   {
      Con::warn("o2dSceneObject::mount() - invalid object pointer provided!");
      return -1;
   }
   // Counted before addMountNode, which may reuse a link point at the same offset: a list that has
   // grown after the mount shows that a new one was made.
   const U32 linkPointsBefore = parent->mLinkPoints.size();
   const U32 id = parent->addMountNode(offset);
   const S32 result = mount(parent, S32(id), force, trackRotation, sendToMount, owned, inheritAttributes);
   // A link point this mount made stays with the parent; any other keeps only the mount's use.
   if (result < 0 || parent->mLinkPoints.size() == linkPointsBefore)
   {
      // Gives back the use that addMountNode took. The mount itself counts its own use, so a
      // reused link point would otherwise be held twice by one mount, and a failed mount would
      // leave a use nobody releases.
      parent->removeMountNode(S32(id));
   }
   return result;
}

// Does the real work for both forms of mount. The checks up to the scene comparison run before
// anything changes, so a refusal there leaves an existing mount in place.
S32 o2dSceneObject::mount(o2dSceneObject* parent, S32 linkPointId, F32 force, bool trackRotation, bool sendToMount,
                          bool owned, bool inheritAttributes)
{
   if (!parent)
   {
      Con::warn("o2dSceneObject::mount() - invalid object pointer provided!");
      return -1;
   }
   if (!parent->findMountNode(linkPointId))
   {
      Con::warn("o2dSceneObject::mount() - '%d' is not in a valid mount node!", linkPointId);
      return -1;
   }
   if (!mSceneGraph)
   {
      Con::warn("o2dSceneObject::mount() - Object '%s' is not in a SceneGraph!", getIdString());
      return -1;
   }
   if (parent == this)
   {
      Con::warn("o2dSceneObject::mount() - Cannot mount to myself! ('%s')", getIdString());
      return -1;
   }
   if (!parent->mSceneGraph)
   {
      Con::warn("o2dSceneObject::mount() - Object '%s' is not in a SceneGraph!", parent->getIdString());
      return -1;
   }
   if (parent->mSceneGraph != mSceneGraph)
   {
      Con::warn("o2dSceneObject::mount() - Object '%s' is not in the same SceneGraph!", parent->getIdString());
      return -1;
   }
   // Left dismounted when the cycle check below refuses the new mount.
   if (mMountParent)
   {
      // Ends the old mount first, so that its link point gets its use back and the old parent
      // drops this object from its list.
      dismount();
   }
   // Starts at the parent's own parent, since the parent itself was compared above. With C on B
   // and B on A, mounting A on C walks B, then A, and is refused; a closed loop would keep this
   // walk from ending.
   for (const o2dSceneObject* ancestor = parent->mMountParent; ancestor; ancestor = ancestor->mMountParent)
   {
      if (ancestor == this)
      {
         Con::warn("o2dSceneObject::mount() - Cannot mount to object that's mounted to me! ('%s')", getIdString());
         return -1;
      }
   }

   // Children tick after their parent has moved; a pass in progress goes on past the move.
   mSceneGraph->onLeaveRing(this);
   unlinkProcess();
   linkProcessAfter(parent);

   LinkPoint& point = *parent->findMountNode(linkPointId);
   mMountParent = parent;
   mMountOffset = o2dVector(point.localPosition.x, point.localPosition.y);
   mMountForce = force;
   // Comes after both the parent and the force are set; dismount and setMountForce likewise call
   // it after their change.
   tickNeedsChanged();
   mMountTrackRotation = trackRotation;
   mMountOwned = owned;
   mMountInheritAttributes = inheritAttributes;
   // The object's rotation at this moment becomes its angle relative to the parent. An object at
   // 30 degrees mounted with tracking on a parent at 90, whose link points have no extra rotation,
   // is later turned to 120.
   mMountRotationOffset = mPhysics.getRotation();
   mMountNodeId = linkPointId;
   parent->addMountedChild(this);
   // This use belongs to the mount and is given back by dismount.
   point.useCount++;
   if (sendToMount)
   {
      // Without this the object stays where it is until a later mount update moves it.
      setPosition(point.worldPosition);
   }
   return linkPointId;
}

// Must run while the object is still in its scene; without one it warns and leaves the mount as it
// is. An object that is not mounted just gets false, without a warning.
bool o2dSceneObject::dismount()
{
   if (!mSceneGraph)
   {
      Con::warn("o2dSceneObject::dismount - Object '%s' is not in a SceneGraph!.", getIdString());
      return false;
   }
   if (!mMountParent)
   {
      return false;
   }
   // The parent's scripts may have removed the link point already.
   if (mMountParent->findMountNode(mMountNodeId))
   {
      mMountParent->removeMountNode(mMountNodeId);
   }
   mMountParent->removeMountedChild(this);
   // Cleared last, because the steps above still reach the parent through it.
   mMountParent = nullptr;
   tickNeedsChanged();
   return true;
}

void o2dSceneObject::addMountedChild(o2dSceneObject* child)
{
   // Keeps each child in the list once, so that one removal is enough to take it out.
   if (!mMountChildren.contains(child))
   {
      mMountChildren.push_back(child);
   }
}

void o2dSceneObject::removeMountedChild(o2dSceneObject* child)
{
   const S32 index = mMountChildren.find_next(child);
   if (index >= 0)
   {
      mMountChildren.erase(U32(index));
   }
}

// Takes the first child until the list is empty. Each round drops that child, through its own
// dismount or by the fallback below, so the loop ends even when callbacks change the list.
void o2dSceneObject::releaseMountedChildren()
{
   while (!mMountChildren.empty())
   {
      o2dSceneObject* child = mMountChildren.first();
      child->onMountParentRemoved(this);
      // An override that keeps its mount still leaves this list.
      if (!mMountChildren.empty() && mMountChildren.first() == child)
      {
         // Also catches a child without a scene, whose dismount returns before it touches the
         // list. Only the list entry and the parent pointer are cleared here; the link point's use
         // is not given back.
         mMountChildren.erase(0);
         child->mMountParent = nullptr;
         child->tickNeedsChanged();
      }
   }
}

void o2dSceneObject::onMountParentRemoved(o2dSceneObject* departing)
{
   // A notice from anything but the current parent is ignored, so a late one cannot break a newer
   // mount.
   if (departing != mMountParent)
   {
      return;
   }
   if (mMountOwned)
   {
      // The dismount below still runs on this object, so safeDelete has to leave it alive until
      // then.
      safeDelete();
   }
   dismount();
}

// ---- Following the parent -------------------------------------------------------------------------

void o2dSceneObject::updateMount(F32 elapsed, bool sendToMount)
{
   // An object that is not mounted is left untouched, so callers need not check first.
   if (!mMountParent)
   {
      return;
   }
   const LinkPoint* point = mMountParent->findMountNode(mMountNodeId, mMountNodeIndex);
   if (!point)
   {
      // The parent's scripts removed the link point this object hung on.
      dismount();
      return;
   }
   // Started after the early returns, so that each start meets its matching end.
   PROFILE_START(O2D_o2dSceneObject_updateMount);
   followLinkPoint(*point, elapsed, sendToMount);
   // Applies the position, rotation and flags that followLinkPoint has just set, including the
   // enabled flag, which it sets without an update of its own.
   updateSpatialConfig(false);
   PROFILE_END();
}

// Unlike updateMount, this uses the parent without a null test, so it may be called only for a
// mounted object.
void o2dSceneObject::followMountOnly(F32 elapsed)
{
   // The spatial update of the physics step: a script may have moved the object since its last tick.
   placeSpatials<false>();
   if (const LinkPoint* point = mMountParent->findMountNode(mMountNodeId, mMountNodeIndex))
   {
      followLinkPoint(*point, elapsed, false);
      placeSpatials<false>();
   }
   else
   {
      dismount();
   }
   // Runs after the follow step, so that this object's own link points are worked out from its new
   // position and not from where it stood before.
   calculateMountNodes(mPhysics.getPosition());
   placeSpatials<false>();
}

// Moves the object towards the link point in one of three ways: a very small gap is closed at
// once, a rigid mount jumps to the point, and any other force covers part of the gap. Rotation and
// the parent's flags follow after that.
void o2dSceneObject::followLinkPoint(const LinkPoint& point, F32 elapsed, bool sendToMount)
{
   const o2dVector target(point.worldPosition.x, point.worldPosition.y);
   mMountOffset = o2dVector(point.localPosition.x, point.localPosition.y);

   const o2dVector position = mPhysics.getPosition();
   const o2dVector d = target - position;
   const bool apart = mAbsF(d.x) >= O2D_EPSILON || mAbsF(d.y) >= O2D_EPSILON;
   // The squared length is compared with the same epsilon, so this closes gaps up to the square
   // root of it. For an epsilon below 1 that is wider than the test for each axis above.
   if (apart && d.lenSquared() < O2D_EPSILON)
   {
      mPhysics.setTickPosition(target);
   }
   else if (isRigid(mMountForce))
   {
      // Only this branch looks at sendToMount; small gaps and forced mounts use the tick position
      // whatever it says.
      if (sendToMount)
      {
         setPosition(target);
      }
      else
      {
         mPhysics.setTickPosition(target);
      }
   }
   else
   {
      const F32 distance = d.len();
      // Stays the whole gap when the distance is below the epsilon. The test below then puts the
      // object on the target, and a vector of almost no length is never normalised.
      o2dVector step = d;
      if (distance >= O2D_EPSILON)
      {
         // The step grows with the gap, so the pull is fast when far away and slows down near the
         // point. A gap of 10 with force 5 and 0.032 seconds gives a step of 1.6.
         step.normaliseSafeTo(distance * mMountForce * elapsed);
      }
      // Keeps a strong force from overshooting: with force 40, the same gap and time give a step
      // of 12.8, which is more than 10, so the object lands on the target.
      mPhysics.setTickPosition(step.len() >= distance ? target : position + step);
   }

   if (mMountTrackRotation)
   {
      // Adds the parent's rotation, the extra turn of its link points and the angle kept when the
      // mount was made.
      const F32 rotation = mMountParent->mPhysics.getRotation() + mMountParent->mMountRotation + mMountRotationOffset;
      mPhysics.setTickRotationFrom(mMountParent->mPhysics, rotation);
      // Sets the angle directly when the tick rotation did not arrive at it. The difference is not
      // wrapped, so 380 and 20 degrees count as different here.
      if (mAbsF(mPhysics.getRotation() - rotation) >= O2D_EPSILON)
      {
         setRotation(rotation);
      }
   }
   else
   {
      mPhysics.storeTickRotation();
   }

   if (mMountInheritAttributes)
   {
      const o2dSceneObject& parent = *mMountParent;
      // These flags are copied on each follow, so a value set on the child itself lasts only until
      // the next one while inheriting is on.
      setEnabledFlag(parent.isEnabled());
      setVisible(parent.getVisible());
      setFlip(parent.getFlipX(), parent.getFlipY());
      setPaused(parent.getPaused());
   }
}

// Brings rigid children along at once. Children on a force are skipped, because their movement
// depends on elapsed time and this call has none to give.
void o2dSceneObject::updateMountedChildren()
{
   // The size is read again each round and the index moves on only if the same child still sits
   // there. When a child dismounts, the next one takes its slot and is visited without being
   // skipped.
   for (U32 index = 0; index < mMountChildren.size();)
   {
      o2dSceneObject* child = mMountChildren[index];
      if (isRigid(child->mMountForce))
      {
         child->updateMount(0.0f, true);
      }
      // A child whose link point has gone dismounts and leaves the list.
      if (index < mMountChildren.size() && mMountChildren[index] == child)
      {
         index++;
      }
   }
}

void o2dSceneObject::setMountForce(F32 force)
{
   mMountForce = force;
   // A change of force can turn a rigid mount into a pulled one or back, so the tick needs are
   // worked out again.
   tickNeedsChanged();
}

void o2dSceneObject::setMountRotation(F32 degrees)
{
   // Keeps the sign while dropping full turns: 450 becomes 90 and -450 becomes -90.
   mMountRotation = std::fmod(degrees, 360.0f);
   updateSpatialConfig(true);
}

void o2dSceneObject::setAutoMountRotation(F32 degreesPerSecond)
{
   mAutoMountRotation = degreesPerSecond;
   // A speed too small to matter counts as none, so the turning is switched off and not run with a
   // tiny step.
   mAutoMountRotationActive = mAbsF(degreesPerSecond) >= O2D_EPSILON;
   ownStepsChanged();
}

// ---- Script methods -------------------------------------------------------------------------------

ConsoleMethod(o2dSceneObject, mount, S32, 3, 10,
              "(object, [offsetX offsetY], [force], [trackRotation], [sendToMount], [owned], [inheritAttributes]) "
              "Mounts this object on the object at a link point made or reused at the offset; its id, or -1.")
{
   o2dSceneObject* parent = findSceneObject(argv[2]);
   if (!parent)
   {
      Con::warn("o2dSceneObject::mount() - Couldn't find/Invalid object '%s'.", argv[2]);
      return -1;
   }
   o2dVector offset;
   // Stays 2 when no offset is given, which puts the first setting at argument 4, beyond the
   // arguments present, so all defaults hold.
   U32 elements = 2;
   if (argc >= 4)
   {
      elements = getStringElementCount(argv[3]);
      // An offset in one string leaves room for at most nine arguments, so ten is one too many. An
      // offset as two numbers needs the second one, hence at least five.
      const bool valid = elements == 2 ? argc != 10 : elements == 1 && argc >= 5;
      if (!valid)
      {
         Con::warn("o2dSceneObject::mount() - Invalid number of parameters!");
         return -1;
      }
      offset = elements == 2 ? getStringElementVector(argv[3]) : o2dVector(strToFloat(argv[3]), strToFloat(argv[4]));
   }
   // The settings start at argument 4 after an offset in one string and at 5 after two separate
   // numbers. For an object, 0.5, 1 and 2, argv[5] is the force 2.
   const MountSettings settings(argc, argv, S32(6 - elements));
   const S32 id = object->mount(parent, offset, settings.force, settings.trackRotation, settings.sendToMount,
                                settings.owned, settings.inheritAttributes);
   if (id >= 0)
   {
      // The parent goes first because the object's place depends on it.
      parent->updateSpatialConfig(true);
      object->updateSpatialConfig(true);
   }
   return id;
}

ConsoleMethod(o2dSceneObject, mountToLinkpoint, S32, 3, 10,
              "(object, [linkpointID], [force], [trackRotation], [sendToMount], [owned], [inheritAttributes]) "
              "Mounts this object at a link point the object has; its id, or -1.")
{
   o2dSceneObject* parent = findSceneObject(argv[2]);
   if (!parent)
   {
      Con::warn("o2dSceneObject::mountToLinkpoint() - Couldn't find/Invalid object '%s'.", argv[2]);
      return -1;
   }
   const S32 id = argc > 3 ? strToInt(argv[3]) : 0;
   // mount makes this check too, but here the warning can name the object as the script wrote it.
   if (!parent->findMountNode(id))
   {
      Con::warn("o2dSceneObject::mountToLinkpoint() - Couldn't find linkpointID %d on object %s", id, argv[2]);
      return -1;
   }
   // Returns early because mount would first dismount and give up a use of this very link point.
   // Any settings passed along are therefore not applied.
   if (object->getMountParent() == parent && object->getMountNodeId() == id)
   {
      Con::warn("o2dSceneObject::mountToLinkpoint() - Already mounted to %s at linkpoint %d", argv[2], id);
      return id;
   }
   // Argument 3 is the link point id, so the settings start at 4.
   const MountSettings settings(argc, argv, 4);
   const S32 result = object->mount(parent, id, settings.force, settings.trackRotation, settings.sendToMount,
                                    settings.owned, settings.inheritAttributes);
   if (result >= 0)
   {
      parent->updateSpatialConfig(true);
      object->updateSpatialConfig(true);
   }
   return result;
}

ConsoleMethod(o2dSceneObject, dismount, bool, 2, 2, "() Ends the mount; whether there was one.")
{
   return object->dismount();
}

ConsoleMethod(o2dSceneObject, getIsMounted, bool, 2, 2, "() Whether the object is mounted.")
{
   return object->getIsMounted();
}

ConsoleMethod(o2dSceneObject, getMountedParent, S32, 2, 2, "() The mount parent's id, or 0.")
{
   const o2dSceneObject* parent = object->getMountParent();
   return parent ? S32(parent->getId()) : 0;
}

ConsoleMethod(o2dSceneObject, getMountForce, F32, 2, 2, "() The mount force; 0 when not mounted.")
{
   // dismount leaves the old force in its field, so the mounted test keeps a script from seeing a
   // value that no longer applies.
   return object->getIsMounted() ? object->getMountForce() : 0.0f;
}

ConsoleMethod(o2dSceneObject, setMountForce, void, 3, 3, "(force) The mount force; 0 is rigid.")
{
   // Ignored without a mount, since the next mount brings its own force and would overwrite it.
   if (object->getIsMounted())
   {
      object->setMountForce(strToFloat(argv[2]));
   }
}

ConsoleMethod(o2dSceneObject, getMountTrackRotation, bool, 2, 2, "() Whether the mount follows the parent's rotation.")
{
   return object->getIsMounted() && object->getMountTrackRotation();
}

ConsoleMethod(o2dSceneObject, setMountTrackRotation, void, 3, 3, "(track) Follow the parent's rotation.")
{
   if (object->getIsMounted())
   {
      object->setMountTrackRotation(strToBool(argv[2]));
   }
}

ConsoleMethod(o2dSceneObject, getMountOwned, bool, 2, 2, "() Whether the parent's departure deletes the object.")
{
   // Like the other mount flags, this reads false when not mounted, whatever the last mount left
   // behind.
   return object->getIsMounted() && object->getMountOwned();
}

ConsoleMethod(o2dSceneObject, setMountOwned, void, 3, 3, "(owned) The parent's departure deletes the object.")
{
   if (object->getIsMounted())
   {
      object->setMountOwned(strToBool(argv[2]));
   }
}

ConsoleMethod(o2dSceneObject, getMountInheritAttributes, bool, 2, 2,
              "() Whether the object copies the parent's enabled, visible, flip and paused flags.")
{
   return object->getIsMounted() && object->getMountInheritAttributes();
}

ConsoleMethod(o2dSceneObject, setMountInheritAttributes, void, 3, 3,
              "(inherit) Copy the parent's enabled, visible, flip and paused flags.")
{
   if (object->getIsMounted())
   {
      object->setMountInheritAttributes(strToBool(argv[2]));
   }
}

ConsoleMethod(o2dSceneObject, addLinkPoint, S32, 2, 4,
              "([offsetX offsetY]) A link point at the offset (-1 to +1 are the edges); its id, or -1.")
{
   o2dVector offset;
   // The offset is optional, so arguments are read only if there are some, and only a malformed
   // offset gives -1.
   if (argc > 2 && !getVectorArguments(argc, argv, 2, offset))
   {
      Con::warn("o2dSceneObject::addLinkPoint() - Invalid number of parameters!");
      return -1;
   }
   return S32(object->addMountNode(offset));
}

ConsoleMethod(o2dSceneObject, removeLinkPoint, void, 3, 3, "(mountID) Releases one use of the link point.")
{
   object->removeMountNode(strToInt(argv[2]));
}

ConsoleMethod(o2dSceneObject, removeAllLinkPoints, void, 2, 2, "() Removes every link point.")
{
   // Objects mounted at these points are not told here; each finds its point gone at its next
   // mount update and dismounts then.
   object->removeAllMountNodes();
}

ConsoleMethod(o2dSceneObject, setLinkPoint, void, 4, 5, "(mountID, offsetX offsetY) Moves a link point.")
{
   o2dVector offset;
   // The offset may be one string of two numbers or two separate arguments, which is why four or
   // five arguments are accepted.
   if (getVectorArguments(argc, argv, 3, offset))
   {
      object->setMountNode(strToInt(argv[2]), offset);
   }
   else
   {
      Con::warn("o2dSceneObject::setLinkPoint() - Invalid number of parameters!");
   }
}

ConsoleMethod(o2dSceneObject, getLinkPoint, const char*, 3, 3, "(mountID) The link point's world position.")
{
   const o2dSceneObject::LinkPoint* point = object->findMountNode(strToInt(argv[2]));
   // An unknown id gives two zeros, the same answer as for a link point at the world origin.
   const F32 values[] = {point ? point->worldPosition.x : 0.0f, point ? point->worldPosition.y : 0.0f};
   return formatScriptFloats(2, values);
}

ConsoleMethod(o2dSceneObject, getLinkCount, S32, 2, 2, "() The number of link points.")
{
   return S32(object->getLinkPoints().size());
}

ConsoleMethod(o2dSceneObject, getAllLinkpointIDs, const char*, 2, 2, "() The link points' ids.")
{
   o2dIdList list;
   for (const o2dSceneObject::LinkPoint& point : object->getLinkPoints())
   {
      if (!list.append(S32(point.id)))
      {
         Con::warn("o2dSceneObject::getAllLinkpointIDs() - Too many linkpoint IDs to return to scripts!");
         // The ids gathered so far are still returned, so a script gets a shortened list and the
         // warning.
         break;
      }
   }
   return list.text();
}

namespace
{
   // The mounted children's ids, only those at linkPoint when it is not negative.
   const char* mountedChildIds(const o2dSceneObject& parent, S32 linkPoint)
   {
      o2dIdList list;
      for (const o2dSceneObject* child : parent.getMountedChildren())
      {
         // Zero is a real filter value here; only a negative number asks for the children of every
         // link point.
         if (linkPoint >= 0 && child->getMountNodeId() != linkPoint)
         {
            continue;
         }
         if (!list.append(S32(child->getId())))
         {
            Con::warn("o2dSceneObject::getAllMountedChildren() - Too many children to return to scripts!");
            break;
         }
      }
      return list.text();
   }
}

ConsoleMethod(o2dSceneObject, getAllMountedChildren, const char*, 2, 2, "() The mounted children's ids.")
{
   return mountedChildIds(*object, -1);
}

ConsoleMethod(o2dSceneObject, getChildrenOfLinkpoint, const char*, 3, 3,
              "(linkpoint) The ids of the children mounted at the link point.")
{
   // Negative ids are answered before the helper is called, which would take them to mean all
   // children.
   const S32 linkPoint = strToInt(argv[2]);
   // Link point ids start at 1: a negative one has no children.
   return linkPoint < 0 ? "" : mountedChildIds(*object, linkPoint);
}

ConsoleMethod(o2dSceneObject, setMountRotation, void, 3, 3, "(degrees) Turns the object's link points.")
{
   object->setMountRotation(strToFloat(argv[2]));
}

ConsoleMethod(o2dSceneObject, getMountRotation, F32, 2, 2, "() The link points' extra rotation.")
{
   return object->getMountRotation();
}

ConsoleMethod(o2dSceneObject, setAutoMountRotation, void, 3, 3,
              "(degreesPerSecond) Turns the link points each tick.")
{
   object->setAutoMountRotation(strToFloat(argv[2]));
}

ConsoleMethod(o2dSceneObject, getAutoMountRotation, F32, 2, 2, "() The link points' turn per second.")
{
   return object->getAutoMountRotation();
}

// Has one line for each script method defined above; a new one needs its line here as well.
void registerO2DSceneObjectMounts()
{
   ConsoleDeclareMethod(o2dSceneObject, mount);
   ConsoleDeclareMethod(o2dSceneObject, mountToLinkpoint);
   ConsoleDeclareMethod(o2dSceneObject, dismount);
   ConsoleDeclareMethod(o2dSceneObject, getIsMounted);
   ConsoleDeclareMethod(o2dSceneObject, getMountedParent);
   ConsoleDeclareMethod(o2dSceneObject, getMountForce);
   ConsoleDeclareMethod(o2dSceneObject, setMountForce);
   ConsoleDeclareMethod(o2dSceneObject, getMountTrackRotation);
   ConsoleDeclareMethod(o2dSceneObject, setMountTrackRotation);
   ConsoleDeclareMethod(o2dSceneObject, getMountOwned);
   ConsoleDeclareMethod(o2dSceneObject, setMountOwned);
   ConsoleDeclareMethod(o2dSceneObject, getMountInheritAttributes);
   ConsoleDeclareMethod(o2dSceneObject, setMountInheritAttributes);
   ConsoleDeclareMethod(o2dSceneObject, addLinkPoint);
   ConsoleDeclareMethod(o2dSceneObject, removeLinkPoint);
   ConsoleDeclareMethod(o2dSceneObject, removeAllLinkPoints);
   ConsoleDeclareMethod(o2dSceneObject, setLinkPoint);
   ConsoleDeclareMethod(o2dSceneObject, getLinkPoint);
   ConsoleDeclareMethod(o2dSceneObject, getLinkCount);
   ConsoleDeclareMethod(o2dSceneObject, getAllLinkpointIDs);
   ConsoleDeclareMethod(o2dSceneObject, getAllMountedChildren);
   ConsoleDeclareMethod(o2dSceneObject, getChildrenOfLinkpoint);
   ConsoleDeclareMethod(o2dSceneObject, setMountRotation);
   ConsoleDeclareMethod(o2dSceneObject, getMountRotation);
   ConsoleDeclareMethod(o2dSceneObject, setAutoMountRotation);
   ConsoleDeclareMethod(o2dSceneObject, getAutoMountRotation);
}
