// The path object's nodes and riders, and the tick that carries the riders along.
#include "O2D/o2dPath.h"

#include "console/console.h"
#include "math/mMathFn.h"
#include "platform/platformString.h"

#include <algorithm>

// Moves its riders from preIntegrate, which takes them one at a time through stepRider: a rider
// within one step of its destination goes through reachNode, which picks the next segment and
// tells the scripts, and moveRider then sets a velocity, places the object or calls a script, by
// path type. Those calls can detach riders or delete the path midway, so riders are looked up
// again by serial, and a false return means the path is gone and no member may be touched. Node
// edits refresh the cached segment lengths that curve travel divides by, then the path's box.
// Rider settings go through changeRider, which sends the rider back to its start.
ImplementConsoleClass(o2dPath);

namespace
{
   // mAtan2F works in radians, while object rotations here are in degrees.
   constexpr F32 DegreesPerRadian = 180.0f / M_PI_F;

   // A linear rider keeps the velocity it was last given, so one that is let go or has finished
   // must have it zeroed, or the scene's integration would carry it on.
   void stop(o2dSceneObject* object)
   {
      object->getPhysics().setGrossLinearVelocity(o2dVector::zero);
   }

   // index + direction, taken back into the list: at or past the end node 0, below 0 the last.
   S32 stepIndex(S32 index, S32 direction, U32 count)
   {
      // Added in 64 bits, since attachObject stores the direction unchecked and a 32-bit sum could
      // overflow. With 4 nodes, 3 + 1 gives 0 and 0 - 1 gives 3.
      const S64 next = S64(index) + S64(direction);
      if (next >= S64(count))
      {
         return 0;
      }
      return next < 0 ? S32(count) - 1 : S32(next);
   }

   // The largest float prints with %f as 39 digits, a point and 6 decimals, 47 characters with a
   // sign. Two of them, a space and the terminator make exactly 96.
   void formatPosition(char (&text)[96], const o2dVector& position)
   {
      strFormat(text, sizeof(text), "%f %f", position.x, position.y);
   }
}

o2dPath::o2dPath() = default;

o2dPath::~o2dPath()
{
   clear();
}

// ---- Life -----------------------------------------------------------------------------------------

void o2dPath::onRemove()
{
   // Riders are let go before the parent's removal runs. The destructor calls clear again, which
   // then finds both lists empty unless something was added in between.
   clear();
   Parent::onRemove();
}

// Compares ids rather than the rider's object pointer, which turns null by itself when its object
// goes. The record is dropped without releaseObject, as there is no need to stop or unwatch an
// object that is being deleted. One match is enough, because attachObject refuses an object that
// already has a path.
void o2dPath::onDeleteNotify(SimObject* object)
{
   const SimObjectId id = object->getId();
   for (auto rider = mRiders.begin(); rider != mRiders.end(); ++rider)
   {
      if ((*rider)->objectId == id)
      {
         mRiders.erase(rider);
         break;
      }
   }
   Parent::onDeleteNotify(object);
}

// ---- Riders ---------------------------------------------------------------------------------------

void o2dPath::attachObject(S32 startNode, o2dSceneObject* object, F32 speed, S32 direction, bool orient, S32 endNode,
                           S32 followMode, S32 loops, bool sendToStart)
{
   if (sendToStart && startNode >= 0 && startNode < S32(mNodes.size()))
   {
      object->setPosition(mNodes[U32(startNode)].position);
   }
   // A rider that starts on its end node reaches that end on its first arrival, where Reverse
   // turns it round. Negating the direction now cancels that turn: given 1, it is stored as -1 and
   // becomes 1 again when the rider sets off.
   if (startNode == endNode && followMode == Reverse)
   {
      direction = -direction;
   }
   if (object->getAttachedPath())
   {
      return;
   }
   if (object == this)
   {
      Con::warn("o2dPath::attachObject - Can't attach to self!");
      return;
   }
   object->setAttachedPath(this);
   o2dPhysics& physics = object->getPhysics();
   // The force and the velocity are cleared so that earlier motion doesn't add to the path's; the
   // gravitic setting is passed back as it was.
   physics.setConstantForce(o2dVector::zero, physics.getGraviticConstantForce());
   physics.setGrossLinearVelocity(o2dVector::zero);
   // Makes onDeleteNotify arrive for this object; releaseObject takes the watch back.
   object->watchDeletion(this);

   auto rider = std::make_unique<PathedObject>();
   rider->object = object;
   rider->objectId = object->getId();
   rider->serial = mNextRiderSerial++;
   rider->speed = speed;
   rider->direction = rider->currentDirection = direction;
   rider->orient = orient;
   // The start node is also the first destination, so the rider first travels to it, and arriving
   // there picks the first real segment. An object already on it arrives on its first tick,
   // provided it has a positive speed.
   rider->startNode = rider->sourceNode = rider->destinationNode = startNode;
   rider->endNode = endNode;
   rider->followMode = followMode;
   rider->loops = loops;
   mRiders.push_back(std::move(rider));
}

// Undoes what attachObject did to the object but leaves the rider's record, which the caller must
// erase. That lets clear release the riders while looping over the list.
void o2dPath::releaseObject(o2dSceneObject* object)
{
   stop(object);
   object->setAttachedPath(nullptr);
   unwatchDeletion(object);
}

void o2dPath::detachObject(o2dSceneObject* object)
{
   for (auto rider = mRiders.begin(); rider != mRiders.end(); ++rider)
   {
      if ((*rider)->object == object)
      {
         releaseObject(object);
         mRiders.erase(rider);
         return;
      }
   }
}

void o2dPath::clear()
{
   for (const std::unique_ptr<PathedObject>& rider : mRiders)
   {
      if (o2dSceneObject* object = rider->object)
      {
         releaseObject(object);
      }
   }
   mRiders.clear();
   mNodes.clear();
}

o2dPath::PathedObject* o2dPath::findRider(const o2dSceneObject* object) const
{
   for (const std::unique_ptr<PathedObject>& rider : mRiders)
   {
      if (rider->object == object)
      {
         return rider.get();
      }
   }
   return nullptr;
}

// Serials come from a counter raised at each attach, so a lookup after a callback can't mistake a
// newer record for the old one, as comparing addresses could.
o2dPath::PathedObject* o2dPath::findRiderBySerial(U32 serial) const
{
   for (const std::unique_ptr<PathedObject>& rider : mRiders)
   {
      if (rider->serial == serial)
      {
         return rider.get();
      }
   }
   return nullptr;
}

// Restarts the trip but keeps the settings. Making the start node the destination again means the
// next tick handles arrival there as it does after attachObject, and copying direction undoes a
// turn made by Reverse.
void o2dPath::resetRider(PathedObject& rider)
{
   rider.distance = 0.0f;
   rider.loopCounter = 0;
   rider.sourceNode = rider.destinationNode = rider.startNode;
   rider.currentDirection = rider.direction;
}

void o2dPath::moveObjectToNode(PathedObject& rider, S32 index)
{
   o2dSceneObject* object = rider.object;
   if (!object || mNodes.empty())
   {
      return;
   }
   const PathNode& node = mNodes[resolveNode(index)];
   object->setPosition(node.position);
   if (rider.orient)
   {
      object->setRotation(node.rotation);
   }
}

// The value is stored first, so that a new start node or orient setting already counts when the
// object is placed. The reset comes last and only if the rider is still there.
template <typename Set>
void o2dPath::changeRider(o2dSceneObject* object, Set set)
{
   PathedObject* rider = findRider(object);
   if (!rider)
   {
      return;
   }
   set(*rider);
   // Moving the object may run its scripts, which may take the rider away.
   const U32 serial = rider->serial;
   moveObjectToNode(*rider, rider->startNode);
   if ((rider = findRiderBySerial(serial)) != nullptr)
   {
      resetRider(*rider);
   }
}

void o2dPath::setStartNode(o2dSceneObject* object, S32 node)
{
   // An index outside the list, -1 included, changes nothing and doesn't restart the rider.
   if (node >= 0 && node < S32(mNodes.size()))
   {
      changeRider(object, [node](PathedObject& rider) { rider.startNode = node; });
   }
}

void o2dPath::setEndNode(o2dSceneObject* object, S32 node)
{
   if (node >= 0 && node < S32(mNodes.size()))
   {
      changeRider(object, [node](PathedObject& rider) { rider.endNode = node; });
   }
}

void o2dPath::setSpeed(o2dSceneObject* object, F32 speed)
{
   changeRider(object, [speed](PathedObject& rider) { rider.speed = speed; });
}

void o2dPath::setMoveForward(o2dSceneObject* object, bool forward)
{
   changeRider(object, [forward](PathedObject& rider) { rider.direction = forward ? 1 : -1; });
}

void o2dPath::setOrient(o2dSceneObject* object, bool orient)
{
   changeRider(object, [orient](PathedObject& rider) { rider.orient = orient; });
}

void o2dPath::setRotationOffset(o2dSceneObject* object, F32 degrees)
{
   // moveRider subtracts this from the travel heading: a heading of 90 with an offset of 90 gives
   // a rotation of 0.
   changeRider(object, [degrees](PathedObject& rider) { rider.rotationOffset = degrees; });
}

void o2dPath::setLoops(o2dSceneObject* object, S32 loops)
{
   changeRider(object, [loops](PathedObject& rider) { rider.loops = loops; });
}

void o2dPath::setFollowMode(o2dSceneObject* object, S32 followMode)
{
   changeRider(object, [followMode](PathedObject& rider) { rider.followMode = followMode; });
}

// ---- Nodes ----------------------------------------------------------------------------------------

U32 o2dPath::resolveNode(S32 index) const
{
   if (index < 0)
   {
      return mNodes.size() - 1;
   }
   return U32(index) < mNodes.size() ? U32(index) : 0;
}

U32 o2dPath::addNode(const o2dVector& position, F32 rotation, F32 weight, S32 location)
{
   // Both lengths start at 0 and are filled in by recalculateLengthsAround once the node is in the
   // list.
   const PathNode node{o2dVector(position.x, position.y), rotation, weight, 0.0f, 0.0f};
   U32 index = mNodes.size();
   if (location < 0 || location >= S32(mNodes.size()))
   {
      mNodes.push_back(node);
   }
   else
   {
      index = U32(location);
      mNodes.insert(index, node);
   }
   recalculateLengthsAround(index, true);
   updateSize();
   return mNodes.size();
}

U32 o2dPath::removeNode(S32 index)
{
   const bool inList = index >= 0 && index < S32(mNodes.size());
   if (inList)
   {
      mNodes.erase(U32(index));
   }
   // Must come before the lengths and the box: if the last node has gone, this also releases the
   // riders, and nothing is left to measure.
   checkObjectNodes();
   if (mNodes.empty())
   {
      return 0;
   }
   // An index outside the list changed nothing, and the lengths around it would read past it.
   if (inList)
   {
      // After a removal, index names the node that moved up into the gap. If the last node was
      // removed, index equals the count and there is no such node to measure.
      recalculateLengthsAround(U32(index), U32(index) < mNodes.size());
   }
   updateSize();
   return mNodes.size();
}

void o2dPath::recalculateLengthsAround(U32 index, bool includeIndex)
{
   const U32 count = mNodes.size();
   const auto wrap = [count](U32 value) { return value >= count ? 0 : value; };
   // Neighbours wrap because the list is closed: with 5 nodes and index 0, before is 4, after is 1
   // and afterNext is 2. With a single node, all of them are 0.
   const U32 before = index == 0 ? count - 1 : index - 1;
   const U32 after = wrap(index + 1);
   const U32 afterNext = wrap(after + 1);
   calculateBezierLength(before);
   if (includeIndex)
   {
      calculateBezierLength(index);
   }
   calculateBezierLength(after);
   calculateCatmullLength(before);
   if (includeIndex)
   {
      calculateCatmullLength(index);
   }
   calculateCatmullLength(after);
   calculateCatmullLength(afterNext);
}

S32 o2dPath::findNode(const o2dVector& position, F32 rotation, F32 weight) const
{
   for (U32 index = 0; index < mNodes.size(); index++)
   {
      const PathNode& node = mNodes[index];
      if (node.position.x == position.x && node.position.y == position.y && node.rotation == rotation &&
          node.weight == weight)
      {
         return S32(index);
      }
   }
   return -1;
}

void o2dPath::checkObjectNodes()
{
   if (mNodes.empty())
   {
      Con::warn("o2dPath has no nodes. Detaching all objects.");
      clear();
      return;
   }
   // With 3 nodes left, a start node of 3 becomes 0, while an end, source or destination of 3
   // becomes 2. An endNode of -1 also counts as outside and becomes the last index.
   const S32 last = S32(mNodes.size()) - 1;
   const auto outside = [last](S32 node) { return node < 0 || node > last; };
   for (const std::unique_ptr<PathedObject>& rider : mRiders)
   {
      if (outside(rider->startNode))
      {
         rider->startNode = 0;
      }
      for (S32* node : {&rider->endNode, &rider->sourceNode, &rider->destinationNode})
      {
         if (outside(*node))
         {
            *node = last;
         }
      }
   }
}

o2dVector o2dPath::clampPathSize(const o2dVector& size)
{
   // Nodes on a horizontal line span a height of 0. The minimum keeps such a path from getting a
   // zero size, which setSize would later divide by.
   return o2dVector(std::max(size.x, 4.0f), std::max(size.y, 4.0f));
}

void o2dPath::updateSize()
{
   if (mNodes.empty())
   {
      return;
   }
   o2dVector low = mNodes[0].position;
   o2dVector high = low;
   for (const PathNode& node : mNodes)
   {
      low = o2dVector(std::min(low.x, node.position.x), std::min(low.y, node.position.y));
      high = o2dVector(std::max(high.x, node.position.x), std::max(high.y, node.position.y));
   }
   // A single node has no extent, so it gets a fixed 10 by 10 box.
   const o2dVector size = mNodes.size() == 1 ? o2dVector(10.0f, 10.0f) : clampPathSize(high - low);
   // The parent's versions are called on purpose: this class's own setSize and setPosition would
   // scale and shift the nodes the box was just measured from. Nodes at (0, 0) and (20, 10) give a
   // size of 20 by 10 centred on (10, 5).
   Parent::setSize(size);
   Parent::setPosition(low + (high - low) * 0.5f);
   updateSpatialConfig(true);
}

// ---- Moving and sizing the path -----------------------------------------------------------------

void o2dPath::setPosition(const o2dVector& position)
{
   const o2dVector old = getPhysics().getPosition();
   Parent::setPosition(position);
   // The shift is read back from the physics, so the nodes follow the position the parent really
   // set. Segment lengths stay valid, because a shift doesn't change them.
   const o2dVector moved = getPhysics().getPosition() - old;
   for (PathNode& node : mNodes)
   {
      node.position += moved;
   }
}

void o2dPath::setSize(const o2dVector& size)
{
   const o2dVector old = getPhysics().getSize();
   Parent::setSize(clampPathSize(size));
   const o2dVector& now = getPhysics().getSize();
   // Scales about the centre, each axis by itself: if the width goes from 10 to 20, a node 5 right
   // of the centre ends up 10 right of it. The ratio uses the size after clamping, so the nodes
   // match the box.
   const o2dVector ratio(now.x / old.x, now.y / old.y);
   const o2dVector centre = getPhysics().getPosition();
   for (PathNode& node : mNodes)
   {
      const o2dVector offset = node.position - centre;
      node.position = o2dVector(centre.x + offset.x * ratio.x, centre.y + offset.y * ratio.y);
   }
   // Measured in a second loop, since a segment's length depends on neighbouring nodes that must
   // all have been scaled first.
   for (U32 index = 0; index < mNodes.size(); index++)
   {
      calculateBezierLength(index);
      calculateCatmullLength(index);
   }
}

// ---- The tick -------------------------------------------------------------------------------------

void o2dPath::preIntegrate(F32 sceneTime, F32 elapsed, o2dDebugStats& stats)
{
   Parent::preIntegrate(sceneTime, elapsed, stats);
   // Callbacks may attach, detach or delete riders: the riders of the tick's start are taken in
   // order, each found again by its serial.
   Vector<U32> serials;
   for (const std::unique_ptr<PathedObject>& rider : mRiders)
   {
      serials.push_back(rider->serial);
   }
   for (U32 serial : serials)
   {
      // False means a callback deleted the path, so the loop must end without reading another
      // member.
      if (!stepRider(serial, elapsed))
      {
         return;
      }
   }
}

bool o2dPath::stepRider(U32 serial, F32 elapsed)
{
   PathedObject* rider = findRiderBySerial(serial);
   if (!rider || !rider->object)
   {
      return true;
   }
   // Objects can be attached to a path without nodes; they are held still until it has some.
   if (mNodes.empty())
   {
      stop(rider->object);
      return true;
   }
   const o2dVector& target = mNodes[resolveNode(rider->destinationNode)].position;
   // Arrival means being closer than one tick's travel: at speed 10 and 0.1 seconds, under 1 unit
   // away. This keeps a linear rider from overshooting its node. The rider then heads for the next
   // node in the same tick.
   if ((target - rider->object->getPhysics().getPosition()).len() < rider->speed * elapsed)
   {
      bool finished = false;
      if (!reachNode(*rider, finished))
      {
         return false;
      }
      // The script called by reachNode may have detached the rider, so the old pointer can't be
      // used.
      rider = findRiderBySerial(serial);
      if (!rider || !rider->object)
      {
         return true;
      }
      if (finished)
      {
         stop(rider->object);
         return true;
      }
   }
   if (mNodes.empty())
   {
      stop(rider->object);
      return true;
   }
   // Becomes null if a script run by moveRider deletes the path, which is how the caller learns of
   // it.
   const SimObjectPtr<o2dPath> self(this);
   moveRider(*rider, elapsed);
   return !self.isNull();
}

bool o2dPath::reachNode(PathedObject& rider, bool& finished)
{
   const U32 count = mNodes.size();
   // Kept outside the record, because the callbacks below may erase the rider while its serial and
   // object are still needed.
   const U32 serial = rider.serial;
   const SimObjectPtr<o2dSceneObject> object(rider.object);
   rider.distance = 0.0f;
   // -1 is resolved at each arrival, so such an end follows the list as nodes are added.
   const S32 end = rider.endNode == -1 ? S32(count) - 1 : rider.endNode;
   bool endReached = false;
   bool restart = false;
   if (rider.destinationNode == end)
   {
      rider.loopCounter++;
      // With loops at 2, the first arrival at the end counts 1 and travel goes on; the second
      // counts 2 and finishes. With 0 the test never holds.
      if (rider.loops > 0 && rider.loopCounter >= rider.loops)
      {
         finished = true;
         // A finished rider keeps its destination, so it arrives again on later ticks; while the
         // flag is set, the callback isn't repeated.
         if (mFinishedSent)
         {
            return true;
         }
         mFinishedSent = true;
         char node[16];
         strFormat(node, sizeof(node), "%d", rider.destinationNode);
         const SimObjectPtr<o2dPath> self(this);
         Con::callMethod(this, 3, "onPathFinished", object->getIdString(), node);
         return !self.isNull();
      }
      endReached = true;
      switch (rider.followMode)
      {
         case Wrap:
            // The end node needn't be the last one: with 5 nodes and an end of 2, a forward rider
            // goes on to 3 and comes round again.
            rider.sourceNode = rider.destinationNode;
            rider.destinationNode = stepIndex(rider.destinationNode, rider.currentDirection, count);
            break;
         case Reverse:
            // Swapping start and end makes the old start the next turning point. From 0 to an end
            // of 3, the rider turns at 3, heads for 2 and next turns at 0.
            rider.currentDirection = -rider.currentDirection;
            std::swap(rider.startNode, rider.endNode);
            rider.sourceNode = rider.destinationNode;
            rider.destinationNode = stepIndex(rider.destinationNode, rider.currentDirection, count);
            break;
         case Restart:
            restart = true;
            // The next segment begins at the start node, so the object has to be put there below
            // before it travels on.
            rider.sourceNode = rider.startNode;
            rider.destinationNode = stepIndex(rider.startNode, rider.currentDirection, count);
            break;
         default:
            break;
      }
   }
   else
   {
      rider.sourceNode = rider.destinationNode;
      rider.destinationNode = stepIndex(rider.destinationNode, rider.currentDirection, count);
   }
   // A destination the step left outside the list (an unknown follow mode) is taken back into it.
   if (rider.destinationNode < 0 || rider.destinationNode >= S32(count))
   {
      rider.destinationNode = rider.destinationNode < 0 ? S32(count) - 1 : 0;
   }
   mFinishedSent = false;
   // Written out before any script can run, as the rider may be gone afterwards. The number is
   // that of the new source node: the node just reached for Wrap and Reverse, the start node for
   // Restart.
   char node[16];
   strFormat(node, sizeof(node), "%d", rider.sourceNode);
   const SimObjectPtr<o2dPath> self(this);
   if (restart)
   {
      // Moving the object may run its scripts.
      moveObjectToNode(rider, rider.startNode);
      if (self.isNull())
      {
         return false;
      }
      if (object.isNull() || !findRiderBySerial(serial))
      {
         return true;
      }
   }
   Con::callMethod(this, 4, "onReachNode", object->getIdString(), node, endReached ? "1" : "0");
   return !self.isNull();
}

void o2dPath::moveRider(PathedObject& rider, F32 elapsed)
{
   o2dSceneObject* object = rider.object;
   o2dPhysics& physics = object->getPhysics();
   const o2dVector position = physics.getPosition();
   const U32 source = resolveNode(rider.sourceNode);
   const U32 destination = resolveNode(rider.destinationNode);
   switch (mPathType)
   {
      case Linear:
      {
         const o2dVector& target = mNodes[destination].position;
         o2dVector velocity = target - position;
         // Only the direction is kept, so the rider moves at its own speed whatever the distance.
         // It is worked out afresh each tick, which corrects any drift.
         velocity.normaliseSafe();
         physics.setGrossLinearVelocity(velocity * rider.speed);
         if (rider.orient)
         {
            // Measured from the target back to the object, half a turn from the travel direction;
            // the curve case measures along the movement and adds 180 degrees instead, so both
            // give the same heading.
            const o2dVector away = position - target;
            physics.setRotation(-(mAtan2F(away.x, away.y) * DegreesPerRadian) - rider.rotationOffset);
         }
         break;
      }
      case Bezier:
      case Catmull:
      {
         o2dVector points[4];
         const bool forward = rider.currentDirection == 1;
         F32 length;
         if (mPathType == Bezier)
         {
            bezierControls(source, destination, rider.currentDirection, points);
            // A node stores the length to the next node in the list, so backward travel from 3 to
            // 2 uses the length held by node 2.
            length = mNodes[forward ? source : destination].bezierLength;
         }
         else
         {
            catmullControls(source, destination, rider.currentDirection, points);
            length = mNodes[forward ? source : destination].catmullLength;
         }
         // Distance grows by speed times time and its share of the length becomes the curve
         // parameter: at speed 10, 0.1 seconds and length 4, t goes 0.25, 0.5, 0.75, 1. reachNode
         // sets it back to 0 for the next segment.
         rider.distance += rider.speed * elapsed;
         // A segment of no length is done at once.
         const F32 t = length > 0.0f ? std::min(rider.distance / length, 1.0f) : 1.0f;
         const o2dVector point = mPathType == Bezier ? bezierPoint(points, t) : catmullPoint(points, t);
         // Copied before the body is placed, since the callback may also erase the rider these are
         // read from.
         const bool orient = rider.orient;
         const F32 rotationOffset = rider.rotationOffset;
         // Placing the body can reach a position target's callback, which may delete the object.
         const SimObjectPtr<o2dSceneObject> held(object);
         physics.setPosition(point);
         if (orient && !held.isNull())
         {
            const o2dVector moved = point - position;
            physics.setRotation(180.0f - mAtan2F(moved.x, moved.y) * DegreesPerRadian - rotationOffset);
         }
         break;
      }
      // Nothing is moved here: the script gets the object's id and the segment's two end positions
      // as text. stepRider still decides arrival by the object's distance from the destination.
      case Custom:
      {
         char from[96];
         char to[96];
         formatPosition(from, mNodes[source].position);
         formatPosition(to, mNodes[destination].position);
         Con::callMethod(this, 4, "onUpdatePath", object->getIdString(), from, to);
         break;
      }
      default:
         break;
   }
}

void o2dPath::integrateObject(F32 sceneTime, F32 elapsed, o2dDebugStats& stats)
{
   const SimObjectPtr<o2dPath> self(this);
   Parent::integrateObject(sceneTime, elapsed, stats);
   // The parent's step may delete the path, so the scene graph is asked for only if the path is
   // still there.
   o2dSceneGraph* graph = self.isNull() ? nullptr : getSceneGraph();
   if (!graph || graph->getHoldCount() == 0)
   {
      return;
   }
   // While the hold count isn't 0, riders are put back on their start nodes and reset each tick,
   // so they make no progress. Serials are collected first because placing an object can change
   // the rider list.
   Vector<U32> serials;
   for (const std::unique_ptr<PathedObject>& rider : mRiders)
   {
      serials.push_back(rider->serial);
   }
   for (U32 serial : serials)
   {
      PathedObject* rider = findRiderBySerial(serial);
      if (!rider)
      {
         continue;
      }
      moveObjectToNode(*rider, rider->startNode);
      if (self.isNull())
      {
         return;
      }
      if ((rider = findRiderBySerial(serial)) != nullptr)
      {
         resetRider(*rider);
      }
   }
}
