// Finding the objects of a scene at a point, along a line, in a rectangle or in a circle, front
// to back, and the script methods that return them as lists of ids.
#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dCollisionStatus.h"
#include "O2D/o2dLayerSortKeys.h"
#include "O2D/o2dPhysics.h"
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/utility.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

#include <algorithm>

namespace
{
   using Less = bool (*)(const o2dSceneObject*, const o2dSceneObject*);

   // A body met by a rectangle or circle probe is one the probe overlaps in a very short step.
   constexpr F32 ProbeElapsed = 1.0f / 300.0f;

   // One setting shared by every scene, not kept per graph. Only pickPoint looks at it; the line,
   // rectangle and radius picks do not.
   bool layerCheck = false;

   // Like the other orders here, this one uses a strict comparison: two equal objects must give
   // false both ways, or std::sort has no valid order to work with.
   bool newerFirst(const o2dSceneObject* a, const o2dSceneObject* b)
   {
      return a->getSerialId() > b->getSerialId();
   }

   bool higherZLevelFirst(const o2dSceneObject* a, const o2dSceneObject* b)
   {
      return a->getZLevel() > b->getZLevel();
   }

   bool lowerZLevelFirst(const o2dSceneObject* a, const o2dSceneObject* b)
   {
      return a->getZLevel() < b->getZLevel();
   }

   bool higherYFirst(const o2dSceneObject* a, const o2dSceneObject* b)
   {
      return o2dSortY(a) > o2dSortY(b);
   }

   bool lowerYFirst(const o2dSceneObject* a, const o2dSceneObject* b)
   {
      return o2dSortY(a) < o2dSortY(b);
   }

   // Unlike the plain orders, this one settles ties: of two objects at the same height with serial
   // ids 3 and 8, the one with 8 comes first.
   bool lowerYThenNewerFirst(const o2dSceneObject* a, const o2dSceneObject* b)
   {
      const F32 ya = o2dSortY(a);
      const F32 yb = o2dSortY(b);
      return ya != yb ? ya < yb : a->getSerialId() > b->getSerialId();
   }

   bool higherXFirst(const o2dSceneObject* a, const o2dSceneObject* b)
   {
      return o2dSortX(a) > o2dSortX(b);
   }

   bool lowerXFirst(const o2dSceneObject* a, const o2dSceneObject* b)
   {
      return o2dSortX(a) < o2dSortX(b);
   }

   // The front-first order of a point pick in each layer sort mode.
   Less pointPickCompare(S32 mode)
   {
      // Mode 0 and any mode not listed fall back to the newest object first.
      switch (mode)
      {
         case 1:
            return higherZLevelFirst;
         case 2:
            return higherYFirst;
         case 3:
            return higherXFirst;
         case 4:
            return lowerYFirst;
         case 5:
            return lowerXFirst;
         default:
            return newerFirst;
      }
   }

   // The order of a rectangle or radius pick, which lists what is drawn behind first.
   Less areaPickCompare(S32 mode)
   {
      // Modes 1 to 5 run the opposite way to pointPickCompare, and mode 2 also settles ties by
      // age. The default is the same in both.
      switch (mode)
      {
         case 1:
            return lowerZLevelFirst;
         case 2:
            return lowerYThenNewerFirst;
         case 3:
            return lowerXFirst;
         case 4:
            return higherYFirst;
         case 5:
            return higherXFirst;
         default:
            return newerFirst;
      }
   }

   // Whether the object's collision box lies wholly inside the area, so that its body overlaps a
   // probe filling the area without a test. This serves every rectangle pick: most objects it
   // finds lie inside, and only those across its edges need the collision test. A body that
   // decides its collisions itself, or whose polygon has fewer than three points, is tested.
   bool liesInside(const o2dSceneObject* object, const RectF& area)
   {
      const o2dPhysics& body = object->getPhysics();
      // Such a body can't be judged by its box alone, so the answer is false, which only means
      // that the full collision test must decide.
      if (body.getCollisionDetectionMode() == o2dPhysics::DetectCustom || body.getCollisionPolyScaled().size() < 3)
      {
         return false;
      }
      const RectF& box = object->getCollisionClip();
      // The comparisons are strict, so a box touching an edge goes to the full test. In an area
      // from 0,0 to 10,10, a box at 2,2 of size 3 by 3 lies inside, while one at 0,2 does not, as
      // 0 is not greater than 0.
      return box.point.x > area.point.x && box.point.y > area.point.y &&
             box.point.x + box.extent.x < area.point.x + area.extent.x &&
             box.point.y + box.extent.y < area.point.y + area.extent.y;
   }

   // The corners may be any two opposite ones, in either order: 5,1 and 2,4 give the point 2,1 and
   // the extent 3,3.
   RectF rectangleBetween(const o2dVector& corner1, const o2dVector& corner2)
   {
      return RectF(mMinF(corner1.x, corner2.x), mMinF(corner1.y, corner2.y), mAbsF(corner2.x - corner1.x),
                   mAbsF(corner2.y - corner1.y));
   }
}

void o2dSceneGraph::setLayerCheck(bool check)
{
   layerCheck = check;
}

bool o2dSceneGraph::getLayerCheck()
{
   return layerCheck;
}

// Empties both the result and the per-layer candidates. The lists live in the graph and are
// reused, so each pick begins with this; otherwise objects from the last pick would show up again.
void o2dSceneGraph::clearPickLists()
{
   mPickList.clear();
   for (Vector<o2dSceneObject*>& list : mPickLayerLists)
   {
      list.clear();
   }
}

// Finds candidates through the container, sorts them within their layer, then keeps those that the
// exact tests confirm. The result stays in the pick list until it is cleared.
U32 o2dSceneGraph::pickPoint(const o2dVector& point, U32 groupMask, U32 layerMask, bool showInvisible,
                             const o2dSceneObject* exclude)
{
   clearPickLists();
   // The container takes the layer mask before the group mask, the reverse of this method. Both
   // are U32, so the compiler would not notice a swap.
   if (mContainer.findObjectsAtPoint(point, layerMask, groupMask, showInvisible, mPickLayerLists, exclude) == 0)
   {
      return 0;
   }
   // Layers are taken from 0 up and appended in turn, so sorting happens only within a layer and
   // never mixes two.
   for (U32 layer = 0; layer < LayerCount; layer++)
   {
      Vector<o2dSceneObject*>& list = mPickLayerLists[layer];
      if (list.empty())
      {
         continue;
      }
      // Without layer sorting the objects stay in the order in which the container found them.
      if (mUseLayerSorting && list.size() > 1)
      {
         std::sort(list.begin(), list.end(), pointPickCompare(mLayerSortMode[layer]));
      }
      for (o2dSceneObject* object : list)
      {
         // An object counts only where it is drawn: the point must be in its shape and the pixel
         // there must not be fully transparent. The mouse event test applies only while the layer
         // check is on.
         if (object->getIsPointInObject(point) && object->getPixelAlphaAt(point.x, point.y) != 0 &&
             (!layerCheck || object->getUseMouseEvents()))
         {
            mPickList.push_back(object);
         }
      }
   }
   return mPickList.size();
}

// The container fills the pick list directly, without the layer lists, because the order along the
// line matters here and not the layers.
U32 o2dSceneGraph::pickLine(const o2dVector& start, const o2dVector& end, U32 groupMask, U32 layerMask,
                            bool showInvisible, const o2dSceneObject* exclude)
{
   clearPickLists();
   mContainer.findObjectsOnLine(start, end, layerMask, groupMask, showInvisible, mPickList, exclude);
   if (mPickList.size() > 1)
   {
      std::sort(mPickList.begin(), mPickList.end(), [](const o2dSceneObject* a, const o2dSceneObject* b) {
         // The hit time is kept on the object itself, so it has to be read before another line
         // search replaces it.
         return a->getLineHitTime() < b->getLineHitTime();
      });
   }
   return mPickList.size();
}

U32 o2dSceneGraph::pickRect(const o2dVector& corner1, const o2dVector& corner2, U32 groupMask, U32 layerMask,
                            bool showInvisible, const o2dSceneObject* exclude)
{
   clearPickLists();
   const RectF area = rectangleBetween(corner1, corner2);
   if (mContainer.findObjectsInArea(area, layerMask, groupMask, showInvisible, mPickLayerLists, exclude) == 0)
   {
      return 0;
   }
   // A temporary body with no scene object stands in for the rectangle, so the pick can use the
   // same collision test as moving bodies. It is built only when there are candidates.
   o2dPhysics probe;
   probe.initialise(nullptr, "");
   // A body is placed by its centre: an area at 2,1 with extent 3,3 puts the probe at 3.5,2.5.
   probe.setPosition(o2dVector(area.point.x + area.extent.x * 0.5f, area.point.y + area.extent.y * 0.5f));
   probe.setCollisionPolyPrimitive(4);
   probe.setSize(o2dVector(area.extent.x, area.extent.y));
   // Passing the area allows the shortcut for objects wholly inside, which holds because the probe
   // fills it exactly.
   return pickOverlapping(probe, &area);
}

U32 o2dSceneGraph::pickRadius(const o2dVector& centre, F32 radius, U32 groupMask, U32 layerMask, bool showInvisible,
                              const o2dSceneObject* exclude)
{
   clearPickLists();
   // Written as a negated test so that a radius that is not a number is refused as well as zero
   // and negative ones.
   if (!(radius > 0.0f))
   {
      Con::warn("o2dSceneGraph::pickRadius() - Radius must be greater than zero! (%f)", radius);
      return 0;
   }
   // The square around the circle serves only to find candidates: centre 10,10 and radius 3 give
   // the point 7,7 and the extent 6,6.
   const RectF area(centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
   if (mContainer.findObjectsInArea(area, layerMask, groupMask, showInvisible, mPickLayerLists, exclude) == 0)
   {
      return 0;
   }
   o2dPhysics probe;
   probe.initialise(nullptr, "");
   probe.setPosition(centre);
   // The size is the diameter, and the circle is not superscribed, so it is meant to fit within
   // that square and not to reach round its corners.
   probe.setSize(o2dVector(radius * 2.0f, radius * 2.0f));
   probe.setCollisionDetection(o2dPhysics::DetectCircle);
   probe.setCollisionCircleSuperscribed(false);
   // No area is passed, so every candidate is tested: an object in a corner of the square can lie
   // inside the square and still miss the circle.
   return pickOverlapping(probe, nullptr);
}

// The shared second half of the rectangle and radius picks. It expects the layer lists to be
// filled and the probe to be set up, and it appends the objects that overlap the probe to the pick
// list, layer by layer.
U32 o2dSceneGraph::pickOverlapping(o2dPhysics& probe, const RectF* probeArea)
{
   // One status serves all the tests: the probe stays the source, and only the destination changes
   // from object to object.
   o2dCollisionStatus status;
   status.sourcePhysics = &probe;
   for (U32 layer = 0; layer < LayerCount; layer++)
   {
      Vector<o2dSceneObject*>& list = mPickLayerLists[layer];
      if (list.empty())
      {
         continue;
      }
      if (mUseLayerSorting && list.size() > 1)
      {
         std::sort(list.begin(), list.end(), areaPickCompare(mLayerSortMode[layer]));
      }
      for (o2dSceneObject* object : list)
      {
         if (probeArea && liesInside(object, *probeArea))
         {
            mPickList.push_back(object);
            continue;
         }
         status.destinationObject = object;
         status.destinationPhysics = &object->getPhysics();
         if (o2dPhysics::calculateCollision(status, ProbeElapsed))
         {
            mPickList.push_back(object);
         }
      }
   }
   return mPickList.size();
}

// ---- Script methods ---------------------------------------------------------------------------------

namespace
{
   // What every pick takes after its shape: the masks, whether hidden objects count, and an
   // object to leave out.
   struct PickOptions
   {
      // All bits set lets every group and every layer through when the script passes no mask.
      U32 groupMask = U32(-1);
      U32 layerMask = U32(-1);
      bool showInvisible = false;
      const o2dSceneObject* exclude = nullptr;
   };

   // Reads the options from argv[first] on, at most four; false after the method's message when
   // the object to leave out is no scene object.
   bool readPickOptions(const char* method, S32 argc, const char** argv, S32 first, PickOptions& options)
   {
      // The options go by position, so a later one can be given only together with those before
      // it: leaving an object out needs both masks and the visibility flag.
      const S32 count = argc - first;
      if (count > 0)
      {
         options.groupMask = U32(strToInt(argv[first]));
      }
      if (count > 1)
      {
         options.layerMask = U32(strToInt(argv[first + 1]));
      }
      if (count > 2)
      {
         options.showInvisible = strToBool(argv[first + 2]);
      }
      if (count > 3)
      {
         options.exclude = dynamic_cast<o2dSceneObject*>(Sim::findObject(argv[first + 3]));
         // A name that finds no scene object cancels the whole pick, so that the script does not
         // get a list still holding the object it meant to leave out.
         if (!options.exclude)
         {
            Con::warn("o2dSceneGraph::%s() - Couldn't find/Invalid object '%s'.", method, argv[first + 3]);
            return false;
         }
      }
      return true;
   }

   void warnParameters(const char* method)
   {
      Con::warn("o2dSceneGraph::%s() - Invalid number of parameters!", method);
   }

   // The ids of the pick list, then the lists emptied.
   const char* pickResult(o2dSceneGraph* graph, const char* method)
   {
      if (graph->getPickList().empty())
      {
         // The layer lists can still hold candidates that failed the exact tests, so they are
         // emptied even when nothing was picked.
         graph->clearPickLists();
         return "";
      }
      o2dIdList list;
      for (const o2dSceneObject* object : graph->getPickList())
      {
         // Once the list is full the remaining ids are dropped, but those already added are still
         // returned.
         if (!list.append(S32(object->getId())))
         {
            Con::warn("o2dSceneGraph::%s() - Too many collisions to return to scripts!", method);
            break;
         }
      }
      // The ids have been copied into the list by now. Emptying the pick lists keeps no pointers
      // to objects that may be deleted before the next pick.
      graph->clearPickLists();
      return list.text();
   }

   // Two points given as "x1 y1 x2 y2", as "x1 y1", "x2 y2" or as x1, y1, x2, y2; the index of the
   // first option, or 0 when the arguments have no such shape.
   S32 readTwoPoints(S32 argc, const char** argv, o2dVector& first, o2dVector& second)
   {
      // The number of elements in the first argument tells which of the three forms is used, and
      // the index returned is 3, 4 or 6 to match. Since a valid index is never 0, 0 can stand for
      // failure.
      switch (getStringElementCount(argv[2]))
      {
         case 4:
            first = getStringElementVector(argv[2], 0);
            second = getStringElementVector(argv[2], 2);
            // Four options after index 3 make argc 7, so 8 lets one extra argument through. The
            // limit of 9 in the next form does the same, and twoPointOptionsEnd keeps the extra
            // one from being read.
            return argc <= 8 ? 3 : 0;
         case 2:
            if (argc < 4 || argc > 9)
            {
               return 0;
            }
            first = getStringElementVector(argv[2]);
            second = getStringElementVector(argv[3]);
            return 4;
         case 1:
            if (argc < 6)
            {
               return 0;
            }
            first = o2dVector(strToFloat(argv[2]), strToFloat(argv[3]));
            second = o2dVector(strToFloat(argv[4]), strToFloat(argv[5]));
            return 6;
         default:
            return 0;
      }
   }

   // The options of a pick of two points, of which only four are read.
   S32 twoPointOptionsEnd(S32 argc, S32 first)
   {
      // With the first option at 3 and argc 8, the end is 7, so argv[7] is left alone; with argc 5
      // the end stays 5.
      return argc < first + 4 ? argc : first + 4;
   }

   // A point given as "x y" or as x, y at argv[2]; the index after it, or 0 when the arguments
   // have no such shape.
   S32 readPickPoint(S32 argc, const char** argv, o2dVector& point)
   {
      // For pickPoint the index returned is that of the first option, and for pickRadius that of
      // the radius.
      switch (getStringElementCount(argv[2]))
      {
         case 2:
            point = getStringElementVector(argv[2]);
            return 3;
         case 1:
            if (argc < 4)
            {
               return 0;
            }
            point = o2dVector(strToFloat(argv[2]), strToFloat(argv[3]));
            return 4;
         default:
            return 0;
      }
   }
}

ConsoleMethod(o2dSceneGraph, pickPoint, const char*, 3, 8,
              "(x y or x, y, [groupMask, layerMask, showInvisible, excludeObject]) The ids of the objects at the "
              "point, front first.")
{
   o2dVector point;
   const S32 first = readPickPoint(argc, argv, point);
   // The argument limit of 8 suits x and y passed apart. With the point in one argument the
   // options start at 3, so the second test refuses an argc of 8, which would make five options.
   if (first == 0 || argc - first > 4)
   {
      warnParameters("pickPoint");
      return "";
   }
   PickOptions options;
   if (!readPickOptions("pickPoint", argc, argv, first, options))
   {
      return "";
   }
   object->pickPoint(point, options.groupMask, options.layerMask, options.showInvisible, options.exclude);
   return pickResult(object, "pickPoint");
}

ConsoleMethod(o2dSceneGraph, pickLine, const char*, 3, 10,
              "(x1 y1 x2 y2, [groupMask, layerMask, showInvisible, excludeObject]) The ids of the objects on the "
              "segment, the one met first first.")
{
   o2dVector start;
   o2dVector end;
   const S32 first = readTwoPoints(argc, argv, start, end);
   if (first == 0)
   {
      warnParameters("pickLine");
      return "";
   }
   PickOptions options;
   // The capped count is passed in place of argc, so readPickOptions never sees an argument beyond
   // the fourth option.
   if (!readPickOptions("pickLine", twoPointOptionsEnd(argc, first), argv, first, options))
   {
      return "";
   }
   object->pickLine(start, end, options.groupMask, options.layerMask, options.showInvisible, options.exclude);
   return pickResult(object, "pickLine");
}

ConsoleMethod(o2dSceneGraph, pickRect, const char*, 3, 10,
              "(x1 y1 x2 y2, [groupMask, layerMask, showInvisible, excludeObject]) The ids of the objects in the "
              "rectangle between the two corners.")
{
   o2dVector corner1;
   o2dVector corner2;
   const S32 first = readTwoPoints(argc, argv, corner1, corner2);
   if (first == 0)
   {
      warnParameters("pickRect");
      return "";
   }
   PickOptions options;
   if (!readPickOptions("pickRect", twoPointOptionsEnd(argc, first), argv, first, options))
   {
      return "";
   }
   // The pick leaves its result in the graph, and pickResult must follow at once to turn it into
   // ids and empty the lists.
   object->pickRect(corner1, corner2, options.groupMask, options.layerMask, options.showInvisible, options.exclude);
   return pickResult(object, "pickRect");
}

ConsoleMethod(o2dSceneGraph, pickRadius, const char*, 4, 9,
              "(x y, radius or x, y, radius, [groupMask, layerMask, showInvisible, excludeObject]) The ids of the "
              "objects in the circle.")
{
   o2dVector centre;
   const S32 radiusIndex = readPickPoint(argc, argv, centre);
   // The second test catches a point with no radius after it: 5 and 7 passed apart make argc 4 and
   // put the radius at index 4, one past the end. The third allows at most four options after the
   // radius.
   if (radiusIndex == 0 || radiusIndex >= argc || argc - (radiusIndex + 1) > 4)
   {
      warnParameters("pickRadius");
      return "";
   }
   PickOptions options;
   if (!readPickOptions("pickRadius", argc, argv, radiusIndex + 1, options))
   {
      return "";
   }
   object->pickRadius(centre, strToFloat(argv[radiusIndex]), options.groupMask, options.layerMask,
                      options.showInvisible, options.exclude);
   return pickResult(object, "pickRadius");
}

ConsoleFunction(setLayerCheck, void, 2, 2, "(bLayerCheck) Whether point picks keep only objects taking mouse events.")
{
   // This is a plain function with no object before its arguments, so the first one is argv[1],
   // where the methods above start at argv[2].
   o2dSceneGraph::setLayerCheck(strToBool(argv[1]));
}

void registerO2DScenePicks()
{
   ConsoleDeclareMethod(o2dSceneGraph, pickPoint);
   ConsoleDeclareMethod(o2dSceneGraph, pickLine);
   ConsoleDeclareMethod(o2dSceneGraph, pickRect);
   ConsoleDeclareMethod(o2dSceneGraph, pickRadius);
   // setLayerCheck belongs to no class, so it is declared without one.
   ConsoleDeclare(setLayerCheck);
}
