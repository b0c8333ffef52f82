/*
 * Carries a scene object through joining and leaving a scene, placement, layers, lifetime, world
 * limit and link points. Placement ends in setWorldPosition, which passes the position to mPhysics
 * and then brings link points and mounted children along. The world limit is handled as a
 * collision: updateWorldLimit tests the object against four large bodies made on first use, and
 * handleWorldLimit applies the response of the chosen mode. Script callbacks and safeDelete may
 * destroy the object on the spot, so the world limit code checks a SimObjectPtr after them.
 */
#include "O2D/o2dSceneObject.h"

#include "O2D/o2dEnumTables.h"
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObjectDatablock.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "gui/core/guiCanvas.h"
#include "platform/platformString.h"
#include "platform/profiler.h"

#include <bit>
#include <vector>

ImplementConsoleClass(o2dSceneObject);

namespace
{
   constexpr F32 WorldLimitEdgeSize = 10000.0f;
}

// The four bodies standing just outside the sides of the world limit (left, right, top, bottom)
// and the object's prepared collision against each.
struct o2dSceneObject::WorldLimitEdges
{
   // Each status keeps a pointer to the edge of the same index, so this struct must stay at one
   // address once it is filled.
   o2dPhysics edge[4];
   o2dCollisionStatus status[4];
};

// The object starts as a ring of one, linked to itself, so unlinkProcess needs no null tests even
// before a scene is joined.
o2dSceneObject::o2dSceneObject() : mSceneNext(this), mScenePrev(this)
{
   mMountRotationMatrix.setRotation(mMountRotation);
   mPhysics.initialise(this, nullptr);
   mCollisionPhysicsList.push_back(&mPhysics);
}

o2dSceneObject::~o2dSceneObject()
{
   detachGui();
   // Also an object that joined a scene and then failed to register: the ring must not keep it.
   if (mSceneGraph)
   {
      mSceneGraph->removeFromScene(this);
   }
}

// An object without a scene joins the default one, unless its owner manages it. mSceneGraph is
// read again after the script callback, so a scene joined within that callback is announced too.
bool o2dSceneObject::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   if (!mSceneGraph && !mOwnerManaged)
   {
      if (o2dSceneGraph* current = o2dSceneGraph::getDefaultSceneGraph())
      {
         current->addToScene(this, true);
      }
   }
   addBehaviors();
   Con::callMethod(this, OnAddCallback);
   if (mSceneGraph)
   {
      Con::callMethod(this, 2, "onAddToScene", mSceneGraph->getIdString());
   }
   return true;
}

void o2dSceneObject::onRemove()
{
   Con::callMethod(this, OnRemoveCallback);
   if (mSceneGraph)
   {
      mSceneGraph->removeFromScene(this);
   }
   removeAllMountNodes();
   Parent::onRemove();
}

// ---- Ring of the scene graph --------------------------------------------------------------------

void o2dSceneObject::linkProcessBefore(o2dSceneObject* object)
{
   // The object must not be in another ring, whose neighbours would go on pointing to it.
   // object->mScenePrev is read here before the last line replaces it.
   mSceneNext = object;
   mScenePrev = object->mScenePrev;
   mScenePrev->mSceneNext = this;
   object->mScenePrev = this;
}

void o2dSceneObject::linkProcessAfter(o2dSceneObject* object)
{
   mScenePrev = object;
   mSceneNext = object->mSceneNext;
   mSceneNext->mScenePrev = this;
   object->mSceneNext = this;
}

// The neighbours are joined while the links to them still exist. Afterwards the object is a ring
// of one again, so a second call alters no other object.
void o2dSceneObject::unlinkProcess()
{
   mScenePrev->mSceneNext = mSceneNext;
   mSceneNext->mScenePrev = mScenePrev;
   mSceneNext = mScenePrev = this;
   mMountParent = nullptr;
}

// ---- Placement ------------------------------------------------------------------------------------

void o2dSceneObject::setArea(const o2dVector& corner1, const o2dVector& corner2)
{
   // The corners may come in any order: (10, 2) and (4, 8) give minimum (4, 2), extent (6, 6) and
   // centre (7, 5).
   const o2dVector minimum(mMinF(corner1.x, corner2.x), mMinF(corner1.y, corner2.y));
   const o2dVector maximum(corner1.x > corner2.x ? corner1.x : corner2.x,
                           corner1.y > corner2.y ? corner1.y : corner2.y);
   const o2dVector extent = maximum - minimum;
   setRotation(0.0f);
   setPosition(minimum + extent * 0.5f);
   setSize(extent);
}

void o2dSceneObject::setPosition(const o2dVector& position)
{
   if (mCanvasPositioning && Canvas)
   {
      // Canvas pixels, from the canvas's top-left corner, to world units around the centre.
      const Point2I& canvas = Canvas->getExtent();
      // Here position is the object's top-left corner, hence the added half size. With a canvas of
      // 800 by 600, a size of 100 by 50 and a zero origin, (0, 0) becomes (-350, -275).
      const o2dVector& size = mPhysics.getSize();
      setWorldPosition({position.x + size.x * 0.5f - F32(canvas.x / 2) + mOrigin.x,
                        position.y + size.y * 0.5f - F32(canvas.y / 2) + mOrigin.y});
   }
   else
   {
      setWorldPosition(position);
   }
}

void o2dSceneObject::setWorldPosition(const o2dVector& position)
{
   mPhysics.setPosition(position);
   mPhysics.snapRenderPosition();
   calculateMountNodes(mPhysics.getPosition());
   updateMountedChildren();
}

void o2dSceneObject::setRotation(F32 degrees)
{
   mPhysics.setRotation(degrees);
   mPhysics.snapRenderRotation();
}

void o2dSceneObject::setFlip(bool flipX, bool flipY)
{
   if (flipX == mFlipX && flipY == mFlipY)
   {
      return;
   }
   mFlipX = flipX;
   mFlipY = flipY;
   mPhysics.generateCollisionPoly();
   mPhysics.setSpatialsDirty(true);
}

void o2dSceneObject::setSize(const o2dVector& size)
{
   mPhysics.setSize(size);
   updatePixelScale();
}

void o2dSceneObject::setCollisionPolyCustom(U32 count, const o2dVector* points)
{
   // The points are checked before the polygon is handed over, so one bad point leaves the old
   // polygon in place. Exactly -1 and +1 are allowed.
   for (U32 index = 0; index < count; index++)
   {
      const o2dVector& point = points[index];
      if (point.x < -1.0f || point.x > 1.0f || point.y < -1.0f || point.y > 1.0f)
      {
         Con::warn(
            "o2dSceneObject::setCollisionPolyCustom() - Invalid Polygon Coordinate range; Must be -1 to +1! "
            "'(%f,%f)'",
            point.x, point.y);
         return;
      }
   }
   mPhysics.setCollisionPolyCustom(count, points);
}

// Objects managed by an owner ignore the request. In a scene the deletion is queued with the scene
// graph; without one it happens here, so callers must not touch the object afterwards.
void o2dSceneObject::safeDelete()
{
   if (mOwnerManaged)
   {
      return;
   }
   if (mSceneGraph)
   {
      mSceneGraph->addDeleteRequest(this);
   }
   else
   {
      deleteObject();
   }
}

// ---- Layers, lifetime and world limit -----------------------------------------------------------

void o2dSceneObject::setLayer(S32 layer)
{
   // The cast turns a negative layer into a huge number, so one comparison covers both ends. Layer
   // 3 gives the mask 8.
   if (U32(layer) >= MaxLayers)
   {
      Con::warn("o2dSceneObject::setLayer() - Invalid Layer '%d' (0-31).", layer);
      return;
   }
   mLayer = layer;
   mLayerMask = 1U << layer;
}

void o2dSceneObject::setGroup(S32 group)
{
   if (U32(group) >= MaxLayers)
   {
      Con::warn("o2dSceneObject::setGroup() - Invalid Group '%d' (0-31).", group);
      return;
   }
   mGraphGroup = group;
   mGraphGroupMask = 1U << group;
}

void o2dSceneObject::setLifetime(F32 seconds)
{
   PROFILE_START(O2D_o2dSceneObject_setLifetime);
   mLifetimeActive = seconds > 0.0f;
   mLifetime = mLifetimeActive ? seconds : 0.0f;
   ownStepsChanged();
   PROFILE_END();
}

// Call this only while a lifetime is active, because with 0 left a step leads straight to
// safeDelete. With 0.1 seconds left and 0.25 elapsed, setLifetime turns -0.15 into 0 and the
// object is given up for deletion.
void o2dSceneObject::updateLifetime(F32 elapsed)
{
   setLifetime(mLifetime - elapsed);
   if (mLifetime <= 0.0f)
   {
      setLifetime(0.0f);
      safeDelete();
   }
}

o2dSceneObject::WorldLimitEdges& o2dSceneObject::worldLimitEdges()
{
   if (!mWorldLimitEdges)
   {
      mWorldLimitEdges = std::make_unique<WorldLimitEdges>();
      for (U32 side = 0; side < 4; side++)
      {
         o2dPhysics& edge = mWorldLimitEdges->edge[side];
         o2dCollisionStatus& status = mWorldLimitEdges->status[side];
         status.sourceObject = this;
         status.sourcePhysics = &mPhysics;
         status.destinationPhysics = &edge;
         status.sourceSolve = true;
         edge.initialise(this, nullptr);
         edge.setDensity(0.0f);
         edge.setDynamicFriction(0.0f);
         edge.setCollisionPolyPrimitive(4);
         edge.setSize(o2dVector(WorldLimitEdgeSize, WorldLimitEdgeSize));
         edge.setCollisionDetection(o2dPhysics::DetectPolygon);
         edge.setCollisionResponse(o2dPhysics::ResponseNone);
      }
      placeWorldLimitEdges();
   }
   return *mWorldLimitEdges;
}

// The mask wraps the index into 0 to 3, so 5 gives edge 1.
const o2dPhysics& o2dSceneObject::getWorldLimitEdge(U32 edge)
{
   return worldLimitEdges().edge[edge & 3];
}

void o2dSceneObject::placeWorldLimitEdges()
{
   // Edges not made yet are placed when they are.
   if (!mWorldLimitEdges)
   {
      return;
   }
   WorldLimitEdges& edges = *mWorldLimitEdges;
   // The edges are squares of one size, so this serves for the four. With a left limit of -50 the
   // left body is centred at x -5050 and its right side lies on the limit.
   const F32 t = edges.edge[0].getHalfSize().x;
   const o2dVector centre = (mWorldLimitMin + mWorldLimitMax) * 0.5f;
   edges.edge[0].setPosition(o2dVector(mWorldLimitMin.x - t, centre.y));
   edges.edge[1].setPosition(o2dVector(mWorldLimitMax.x + t, centre.y));
   edges.edge[2].setPosition(o2dVector(centre.x, mWorldLimitMin.y - t));
   edges.edge[3].setPosition(o2dVector(centre.x, mWorldLimitMax.y + t));
}

void o2dSceneObject::updateWorldLimit(F32 elapsed)
{
   PROFILE_START(O2D_o2dSceneObject_updateWorldLimit);
   WorldLimitEdges& edges = worldLimitEdges();
   // The sides are judged once, before a response moves the object. Their order must match the
   // edges and the names below.
   const bool outside[4] = {mWorldClipLeft < mWorldLimitMin.x, mWorldClipRight > mWorldLimitMax.x,
                            mWorldClipTop < mWorldLimitMin.y, mWorldClipBottom > mWorldLimitMax.y};
   static const char* const names[4] = {"left", "right", "top", "bottom"};
   // "onWorldLimit" may delete the object.
   const SimObjectPtr<o2dSceneObject> self(this);
   bool handled = false;
   for (U32 side = 0; side < 4; side++)
   {
      o2dCollisionStatus& status = edges.status[side];
      if (outside[side] && o2dPhysics::calculateCollision(status, elapsed))
      {
         handleWorldLimit(names[side], status);
         if (self.isNull())
         {
            PROFILE_END();
            return;
         }
         handled = true;
      }
   }
   if (handled)
   {
      updateSpatialConfig(false);
   }
   PROFILE_END();
}

void o2dSceneObject::handleWorldLimit(const char* edgeName, o2dCollisionStatus& status)
{
   // Rigid mode also acts on a contact that is still ahead; the other modes wait until the bodies
   // overlap.
   if (!status.overlapped && mWorldLimitMode != WorldLimitRigid)
   {
      return;
   }
   // The script is told before the response. It may delete the object, and status with it, or
   // change the mode, which the switch below reads afresh.
   if (mWorldLimitCallback)
   {
      const SimObjectPtr<o2dSceneObject> self(this);
      Con::callMethod(this, 3, "onWorldLimit", o2dEnumName(o2dWorldLimitTable, mWorldLimitMode), edgeName);
      if (self.isNull())
      {
         return;
      }
   }
   status.mergeContacts();
   switch (mWorldLimitMode)
   {
   case WorldLimitRigid:
   case WorldLimitBounce:
   case WorldLimitClamp:
   {
      // Indexed by the mode minus WorldLimitRigid, so the three modes must stay consecutive in the
      // enum and in this order.
      static constexpr U32 responses[3] = {o2dPhysics::ResponseRigid, o2dPhysics::ResponseBounce,
                                           o2dPhysics::ResponseClamp};
      // The object's own response is replaced just for the two resolve calls and then put back, so
      // its other collisions keep it.
      const U32 previous = mPhysics.getCollisionResponseMode();
      mPhysics.setCollisionResponse(responses[mWorldLimitMode - WorldLimitRigid]);
      o2dPhysics::resolveOverlap(status);
      o2dPhysics::resolveForwardCollision(status);
      mPhysics.setCollisionResponse(previous);
      break;
   }
   case WorldLimitSticky:
      o2dPhysics::resolveOverlap(status);
      mPhysics.setAtRest();
      break;
   case WorldLimitKill:
      // Without a scene this destroys the object at once, so nothing after it may use a member.
      // updateWorldLimit tests its pointer on return.
      safeDelete();
      break;
   default:
      break;
   }
}

// The checks come before the first write, so a refused call leaves the old limit untouched. The
// size test is skipped when the mode is off.
void o2dSceneObject::setWorldLimit(S32 mode, const o2dVector& minimum, const o2dVector& maximum,
                                   bool callback)
{
   if (mode < WorldLimitOff || mode >= WorldLimitInvalid)
   {
      Con::warn("o2dSceneObject::setWorldLimit - Invalid World Limit!");
      return;
   }
   if (mode != WorldLimitOff &&
       (mAbsF(maximum.x - minimum.x) > MaxWorldLimitSize || mAbsF(maximum.y - minimum.y) > MaxWorldLimitSize))
   {
      Con::warn("o2dSceneObject::setWorldLimit - World Limit Area is too large!  Maximum width/height is %f!",
                MaxWorldLimitSize);
      return;
   }
   mWorldLimitMode = mode;
   mWorldLimitMin = o2dVector(minimum.x, minimum.y);
   mWorldLimitMax = o2dVector(maximum.x, maximum.y);
   mWorldLimitCallback = callback;
   ownStepsChanged();
   placeWorldLimitEdges();
}

void o2dSceneObject::setDefaultWorldLimit()
{
   const o2dVector& position = mPhysics.getPosition();
   // Half of 25 sizes to either side: size (4, 2) at (10, 0) gives (-40, -25) to (60, 25). If
   // setWorldLimit finds the area too large, the old limit stays.
   const o2dVector half = mPhysics.getSize() * 12.5f;
   setWorldLimit(mWorldLimitMode, position - half, position + half, mWorldLimitCallback);
}

// ---- Link points ----------------------------------------------------------------------------------

void o2dSceneObject::worldPointOfLinkPoint(LinkPoint& point) const
{
   // Local positions count in half sizes: x 0.5 with a half size of 20 is 10 units from the
   // centre, before rotation.
   const o2dVector& half = mPhysics.getHalfSize();
   point.worldPosition =
      mMountRotationMatrix.mul(o2dVector(point.localPosition.x * half.x, point.localPosition.y * half.y)) +
      mPhysics.getPosition();
}

// Requests for the same spot, within O2D_EPSILON on both axes, share one point and id. useCount
// tells how many removeMountNode calls it takes to drop it.
U32 o2dSceneObject::addMountNode(const o2dVector& localPosition)
{
   // n link points leave at least one of the ids 1 to n + 1 free.
   std::vector<bool> used(mLinkPoints.size() + 2, false);
   for (LinkPoint& point : mLinkPoints)
   {
      if (mAbsF(point.localPosition.x - localPosition.x) < O2D_EPSILON &&
          mAbsF(point.localPosition.y - localPosition.y) < O2D_EPSILON)
      {
         point.useCount++;
         return point.id;
      }
      // Higher ids cannot be the lowest free one and are passed over. With ids 1 and 7 the table
      // covers 0 to 3, and 2 is returned.
      if (point.id < used.size())
      {
         used[point.id] = true;
      }
   }
   U32 id = 1;
   while (used[id])
   {
      id++;
   }
   LinkPoint point{id, 1, o2dVector(localPosition.x, localPosition.y), o2dVector()};
   worldPointOfLinkPoint(point);
   mLinkPoints.push_back(point);
   return id;
}

o2dSceneObject::LinkPoint* o2dSceneObject::findMountNode(S32 id)
{
   for (LinkPoint& point : mLinkPoints)
   {
      if (point.id == U32(id))
      {
         return &point;
      }
   }
   return nullptr;
}

// hint is an index the caller keeps between calls. It is checked for range and id, as removals can
// change the indices, and is refreshed when the full search succeeds.
o2dSceneObject::LinkPoint* o2dSceneObject::findMountNode(S32 id, U32& hint)
{
   if (hint < mLinkPoints.size() && mLinkPoints[hint].id == U32(id))
   {
      return &mLinkPoints[hint];
   }
   LinkPoint* point = findMountNode(id);
   if (point)
   {
      hint = U32(point - mLinkPoints.begin());
   }
   return point;
}

void o2dSceneObject::removeMountNode(S32 id)
{
   for (U32 index = 0; index < mLinkPoints.size(); index++)
   {
      if (mLinkPoints[index].id == U32(id))
      {
         // The count before the decrement is compared: 2 drops to 1 and the point stays, 1 drops
         // to 0 and it is erased.
         if (mLinkPoints[index].useCount-- == 1)
         {
            mLinkPoints.erase_fast(index);
         }
         return;
      }
   }
   Con::warn("o2dSceneObject::removeMountNode() - Couldn't find mount-ID (%d)", id);
}

void o2dSceneObject::removeAllMountNodes()
{
   mLinkPoints.clear();
}

// The id and use count stay, so whoever shares this point is moved with it.
bool o2dSceneObject::setMountNode(S32 id, const o2dVector& localPosition)
{
   LinkPoint* point = findMountNode(id);
   if (!point)
   {
      return false;
   }
   point->localPosition = o2dVector(localPosition.x, localPosition.y);
   worldPointOfLinkPoint(*point);
   return true;
}

void o2dSceneObject::calculateMountNodes(const o2dVector& position)
{
   if (mLinkPoints.empty())
   {
      return;
   }
   // Only a new angle needs its sine and cosine; compared bit for bit, as 0 and -0 give
   // differently signed zeros.
   const F32 degrees = mPhysics.getRotation() + mMountRotation;
   if (std::bit_cast<U32>(degrees) != std::bit_cast<U32>(mMountMatrixDegrees))
   {
      mMountMatrixDegrees = degrees;
      // At 90 degrees c is about 0 and s about -1, so the matrix holds about 0, -1, 1, 0.
      const F32 b = -degrees * M_PI_F / 180.0f;
      const F32 c = mCosF(b);
      const F32 s = mSinF(b);
      mMountRotationMatrix.m[0] = c;
      mMountRotationMatrix.m[1] = s;
      mMountRotationMatrix.m[2] = -s;
      mMountRotationMatrix.m[3] = c;
   }
   const o2dVector& half = mPhysics.getHalfSize();
   for (LinkPoint& point : mLinkPoints)
   {
      // A flip mirrors the point around the centre before the rotation, while localPosition stays
      // unflipped. Local (0.5, -1) with half size (20, 10) and a flip in x gives (-10, -10).
      const F32 x = (mFlipX ? -point.localPosition.x : point.localPosition.x) * half.x;
      const F32 y = (mFlipY ? -point.localPosition.y : point.localPosition.y) * half.y;
      point.worldPosition = mMountRotationMatrix.mul(o2dVector(x, y)) + position;
   }
}

// The script gets no result back; a refused area shows only as the console warning of
// setWorldLimit.
ConsoleMethod(o2dSceneObject, setDefaultWorldLimit, void, 2, 2,
              "() A world limit 25 times the object's size around it.")
{
   object->setDefaultWorldLimit();
}

void registerO2DSceneObject()
{
   ConsoleDeclareClass(o2dSceneObject);
   ConsoleDeclareMethod(o2dSceneObject, setDefaultWorldLimit);
}
