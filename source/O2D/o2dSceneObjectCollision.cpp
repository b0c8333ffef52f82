// A sending object's collisions: the candidates its swept box meets, the collisions with their
// shapes, the response to the earliest or the notice of every one, and the "onCollision"
// callbacks on both sides. The same search without a response serves castCollision and
// castCollisionList.
#include "O2D/o2dPreferences.h"
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "platform/platformString.h"
#include "platform/profiler.h"
#include "sim/simManager.h"

#include <algorithm>

namespace
{
   // The comparison must stay strict, since std::sort requires that equal elements compare false
   // both ways. Collisions with equal times may therefore come out in either order.
   bool earlier(const o2dCollisionStatus& a, const o2dCollisionStatus& b)
   {
      return a.time < b.time;
   }

   // A null object refuses nothing, so it does not block the response by itself.
   bool refusesResponse(const o2dSceneObject* object)
   {
      return object && object->getNoCollisionResponse();
   }

   // A mount force of about zero, of either sign, means a rigid mount and not a loose one.
   bool isRigidMountForce(F32 force)
   {
      return mAbsF(force) < O2D_EPSILON;
   }
}

// The caller passes the flag for the object's role, send or receive. The mount force counts only
// while there is a mount parent, so an unmounted object with a force of 0 can still respond.
bool o2dSceneObject::takesPhysicsResponse(bool physicsFlag) const
{
   return physicsFlag && !mPhysics.getPhysicsSuppress() && !(mMountParent && isRigidMountForce(mMountForce)) &&
          !mPhysics.isStatic();
}

// Both lists are cleared before the scene is checked, so callers can rely on an empty status list
// meaning that nothing was hit. The search adds one status for each shape hit, so a collider with
// several shapes can appear more than once.
void o2dSceneObject::gatherCollisions(F32 elapsed, o2dCollisionStatus& working)
{
   mPotentialColliders.clear();
   mCollisionStatuses.clear();
   // A callback earlier in the sweep may have taken the object out of its scene.
   o2dSceneGraph* graph = mSceneGraph;
   // The broad search receives this box and the narrow pass hands it to each collider to choose
   // its shapes.
   RectF area;
   if (!graph || graph->getContainer().findPotentialCollisions(this, elapsed, mPotentialColliders, area) == 0)
   {
      return;
   }
   working.handled = working.collided = working.overlapped = false;
   working.sourceSolve = working.destinationSolve = false;
   working.sourceObject = this;
   working.sourcePhysics = &mPhysics;
   for (o2dSceneObject* collider : mPotentialColliders)
   {
      if (!collider->mCollisionActiveReceive || collider->mCollisionSuppress)
      {
         continue;
      }
      working.destinationObject = collider;
      for (o2dPhysics* shape : collider->getCollisionAreaPhysics(area))
      {
         working.destinationPhysics = shape;
         if (o2dPhysics::calculateCollision(working, elapsed))
         {
            // A copy is stored, which lets the next shape reuse the working status.
            mCollisionStatuses.push_back(working);
         }
      }
   }
}

// Two modes follow. A sender that takes part in physics handles just the earliest collision and
// returns true with it in status. Any other sender has all its collisions reported and returns
// false, even when there were some.
bool o2dSceneObject::checkCollisionSend(F32 elapsed, o2dCollisionStatus& status, o2dDebugStats& stats)
{
   PROFILE_START(O2D_o2dSceneObject_checkCollisionSend);
   status.handled = false;
   status.collided = false;
   gatherCollisions(elapsed, status);
   // This counts the candidates of the broad search, including those gatherCollisions then skipped
   // for not receiving.
   stats.potentialCollisions += mPotentialColliders.size();
   bool stopped = false;
   if (mCollisionPhysicsSend && !mPhysics.getPhysicsSuppress() && !mNoCollisionResponse)
   {
      if (!mCollisionStatuses.empty())
      {
         // The first of the earliest: a later collision at the same time does not replace it.
         const o2dCollisionStatus* earliest = &mCollisionStatuses[0];
         for (const o2dCollisionStatus& found : mCollisionStatuses)
         {
            // The strict comparison keeps the first on a tie: times 0.2, 0.1, 0.1 choose the
            // second entry, where castCollision would choose the third.
            earliest = found.time < earliest->time ? &found : earliest;
         }
         // The copy has to come before the lists are cleared, because earliest points into one of
         // them. Clearing them before the callbacks run leaves the lists free for a cast made by a
         // script.
         status = *earliest;
         // This can still be false for a static or rigidly mounted sender. The destination may
         // then respond alone, and the result is true either way.
         status.sourceSolve = takesPhysicsResponse(mCollisionPhysicsSend);
         status.destinationSolve =
            status.destinationObject->takesPhysicsResponse(status.destinationObject->mCollisionPhysicsReceive);
         mPotentialColliders.clear();
         mCollisionStatuses.clear();
         processCollisionStatus(status, stats);
         stopped = true;
      }
   }
   else if (!mCollisionStatuses.empty())
   {
      processAllCollisionStatus(mCollisionStatuses, stats);
   }
   PROFILE_END();
   return stopped;
}

void o2dSceneObject::processCollisionStatus(o2dCollisionStatus& status, o2dDebugStats& stats)
{
   PROFILE_START(O2D_o2dSceneObject_processCollisionStatus);
   stats.contacts += status.contactCount;
   // The history is written here only when the preference is set to false, since an unset one
   // counts as true.
   if (status.sourcePhysics->recordsContactHistory() && status.collided &&
       !o2dPreferenceTrueWhenUnset("$pref::O2D::contactHistorySolvedOnly"))
   {
      status.sourcePhysics->recordContactHistory(status);
   }
   // Callbacks may delete either side: each is held, and the other side's texts are read first.
   const SimObjectPtr<o2dSceneObject> source(status.sourceObject);
   const SimObjectPtr<o2dSceneObject> destination(status.destinationObject);
   // One willing side is enough to resolve the collision, but a refusal by either side cancels it
   // for both. The callbacks below go out regardless.
   if ((status.sourceSolve || status.destinationSolve) && !refusesResponse(status.sourceObject) &&
       !refusesResponse(status.destinationObject))
   {
      stats.actualCollisions++;
      o2dPhysics::resolveCollision(status);
   }
   // An id of 0 stands for a side that no longer exists. Reading both ids now lets the destination
   // still be told who hit it if the source's own callback deletes the source.
   const SimObjectId sourceId = source.isNull() ? 0 : source->getId();
   const SimObjectId destinationId = destination.isNull() ? 0 : destination->getId();
   const StringTableEntry sourceName = status.sourcePhysics->getName();
   const StringTableEntry destinationName = status.destinationPhysics->getName();
   if (!source.isNull() && source->mCollisionCallback)
   {
      source->sendCollisionCallback(status, destinationId, sourceName, destinationName);
   }
   if (!destination.isNull() && destination->mCollisionCallback &&
       o2dPreferenceTrueWhenUnset("$pref::O2D::dualCollisionCallbacks"))
   {
      // The destination's script sees the collision from its own side, so the status is reversed
      // and the two names change places to match.
      o2dCollisionStatus reversed;
      o2dCollisionStatus::reverse(reversed, status);
      destination->sendCollisionCallback(reversed, sourceId, destinationName, sourceName);
   }
   // Both objects get the same unreversed status here, whatever their callback flags, so the
   // destination finds itself in destinationObject. The null checks are repeated because the
   // script callbacks have run in between.
   if (!source.isNull())
   {
      source->onCollision(status);
   }
   if (!destination.isNull())
   {
      destination->onCollision(status);
   }
   PROFILE_END();
}

void o2dSceneObject::processAllCollisionStatus(Vector<o2dCollisionStatus>& statuses, o2dDebugStats& stats)
{
   PROFILE_START(O2D_o2dSceneObject_processAllCollisionStatus);
   std::sort(statuses.begin(), statuses.end(), earlier);
   // The callbacks may cast again from this object, refilling its lists, or delete any object: the
   // statuses are worked through from a list of their own, each destination looked up again by id,
   // and the loop ends with this object.
   mProcessingStatuses.clear();
   mProcessingIds.clear();
   for (const o2dCollisionStatus& status : statuses)
   {
      mProcessingStatuses.push_back(status);
      mProcessingIds.push_back(status.destinationObject->getId());
   }
   const SimObjectPtr<o2dSceneObject> self(this);
   for (U32 index = 0; index < mProcessingStatuses.size(); index++)
   {
      // Working on a copy keeps this status intact whatever the callbacks do to the list.
      o2dCollisionStatus status = mProcessingStatuses[index];
      // The stored pointer is only compared here. It is not followed until the lookup has shown
      // that the id still belongs to that same object.
      if (Sim::findObjectById(mProcessingIds[index]) != status.destinationObject)
      {
         continue;
      }
      // The source never responds in this mode, but a receiver that accepts physics still can,
      // unless either side refuses responses altogether.
      status.sourceSolve = false;
      status.destinationSolve =
         status.destinationObject->takesPhysicsResponse(status.destinationObject->mCollisionPhysicsReceive);
      processCollisionStatus(status, stats);
      // The list and its index test belong to this object, so the loop must not go round again
      // once it is gone.
      if (self.isNull())
      {
         break;
      }
   }
   PROFILE_END();
}

bool o2dSceneObject::onCustomCollisionDetection(F32, o2dCollisionStatus&)
{
   return false;
}

void o2dSceneObject::onCustomCollisionResponse(o2dCollisionStatus& status)
{
   status.handled = true;
}

// The area is ignored and the whole shape list is returned, leaving calculateCollision to rule out
// the shapes that are not met.
const Vector<o2dPhysics*>& o2dSceneObject::getCollisionAreaPhysics(const RectF&)
{
   return mCollisionPhysicsList;
}

// Ids and names are read at the time of the call, so both physics shapes must still exist.
// processCollisionStatus passes texts it read earlier instead.
void o2dSceneObject::onScriptCollision(const o2dCollisionStatus& status)
{
   sendCollisionCallback(status, status.destinationObject ? status.destinationObject->getId() : 0,
                         status.sourcePhysics->getName(), status.destinationPhysics->getName());
}

void o2dSceneObject::sendCollisionCallback(const o2dCollisionStatus& status, SimObjectId otherId,
                                           StringTableEntry ownName, StringTableEntry otherName)
{
   PROFILE_START(O2D_o2dSceneObject_onScriptCollision);
   char id[16];
   char time[32];
   char normal[64];
   char count[16];
   char contacts[128];
   strFormat(id, sizeof(id), "%d", S32(otherId));
   strFormat(time, sizeof(time), "%f", status.time);
   strFormat(normal, sizeof(normal), "%f %f", status.normal.x, status.normal.y);
   strFormat(count, sizeof(count), "%d", S32(status.contactCount));
   // One contact gives two numbers and two contacts give four. Any other count leaves this text
   // empty, though the count itself is still sent.
   contacts[0] = '\0';
   if (status.contactCount == 1)
   {
      strFormat(contacts, sizeof(contacts), "%f %f", status.sourceContacts[0].x, status.sourceContacts[0].y);
   }
   else if (status.contactCount == 2)
   {
      strFormat(contacts, sizeof(contacts), "%f %f %f %f", status.sourceContacts[0].x, status.sourceContacts[0].y,
                status.sourceContacts[1].x, status.sourceContacts[1].y);
   }
   // The 8 counts the method name and its seven arguments.
   Con::callMethod(this, 8, "onCollision", id, ownName, otherName, time, normal, count, contacts);
   PROFILE_END();
}

// Nothing is resolved and no callback is sent. Without a scene status is left untouched; with one
// but no hit, only its collided flag is cleared.
bool o2dSceneObject::castCollision(F32 elapsed, o2dCollisionStatus& status)
{
   if (!mSceneGraph)
   {
      return false;
   }
   status.collided = false;
   o2dCollisionStatus working;
   gatherCollisions(elapsed, working);
   const bool found = !mCollisionStatuses.empty();
   if (found)
   {
      // The last of the earliest: a later collision at the same time replaces an earlier one.
      const o2dCollisionStatus* earliest = &mCollisionStatuses[0];
      for (const o2dCollisionStatus& candidate : mCollisionStatuses)
      {
         earliest = candidate.time <= earliest->time ? &candidate : earliest;
      }
      status = *earliest;
   }
   mPotentialColliders.clear();
   mCollisionStatuses.clear();
   return found;
}

// The sorted statuses stay in the object's list for the caller to read and then clear, unlike
// castCollision, which empties it.
bool o2dSceneObject::castCollisionList(F32 elapsed)
{
   if (!mSceneGraph)
   {
      return false;
   }
   o2dCollisionStatus working;
   gatherCollisions(elapsed, working);
   std::sort(mCollisionStatuses.begin(), mCollisionStatuses.end(), earlier);
   mPotentialColliders.clear();
   return !mCollisionStatuses.empty();
}

ConsoleMethod(o2dSceneObject, castCollision, const char*, 3, 3,
              "(elapsed) The first object met over elapsed seconds: \"id time x y normalX normalY\".")
{
   const F32 elapsed = strToFloat(argv[2]);
   o2dCollisionStatus status;
   if (!object->castCollision(elapsed, status))
   {
      return "";
   }
   o2dVector position = object->getPhysics().getPosition();
   // The reported point is where the object itself will be at impact, not the contact. From (10,
   // 0) at velocity (4, 0), a time of 0.5 gives (12, 0).
   if (status.time > 0.0f)
   {
      position += object->getPhysics().getGrossLinearVelocity() * status.time;
   }
   char* buffer = Con::allocReturnBuffer(256);
   strFormat(buffer, 256, "%d %f %f %f %f %f", S32(status.destinationObject->getId()), status.time, position.x,
             position.y, status.normal.x, status.normal.y);
   return buffer;
}

ConsoleMethod(o2dSceneObject, castCollisionList, const char*, 3, 3,
              "(elapsed) The ids of every object met over elapsed seconds, earliest first.")
{
   if (!object->castCollisionList(strToFloat(argv[2])))
   {
      return "";
   }
   constexpr U32 BufferSize = 4096;
   char* buffer = Con::allocReturnBuffer(BufferSize);
   U32 length = 0;
   buffer[0] = '\0';
   Vector<o2dCollisionStatus>& statuses = object->getCollisionStatuses();
   for (const o2dCollisionStatus& status : statuses)
   {
      // The longest id text is 11 characters with a sign; the space and terminator make 13.
      char entry[16];
      const U32 entryLength = strFormat(entry, sizeof(entry), "%d ", S32(status.destinationObject->getId()));
      // Using >= keeps a byte for the terminator: at length 4090 an entry of 5 fits and one of 6
      // stops the loop. Ids are never cut short.
      if (length + entryLength >= BufferSize)
      {
         Con::warn("o2dSceneObject::castCollisionList() - Too many collisions to return to scripts!");
         break;
      }
      // Each entry overwrites the previous terminator, so the finished text ends in a space. An
      // object hit on several shapes is listed once for each.
      strCopy(buffer + length, entry);
      length += entryLength;
   }
   statuses.clear();
   return buffer;
}

// Both cast methods above are declared here; a further script method in this file needs its own
// line.
void registerO2DSceneObjectCollision()
{
   ConsoleDeclareMethod(o2dSceneObject, castCollision);
   ConsoleDeclareMethod(o2dSceneObject, castCollisionList);
}
