#pragma once
// The result of one A* search over a path grid: the route's nodes from the exact start point over
// the centres of the route's tiles to the centre of the destination tile, its step count and
// length, and the world position and heading at any distance along it, on straight segments or
// on a Catmull-Rom spline. Nodes are kept in the grid's local space, so a path follows its grid
// (and the layer under it) when that moves. It is registered but never joins a scene.

#include "O2D/o2dSceneObject.h"
#include "sim/simObjectPtr.h"

class pathGrid2d;

class pathAStar2d : public o2dSceneObject
{
   typedef o2dSceneObject Parent;

public:
   ConsoleClass(pathAStar2d);

   struct PathNode
   {
      // In the grid's local space.
      o2dVector position;
      // Degrees of the segment leaving the node (arriving, for the last node).
      F32 heading;
      // World distance to the next node; 0 for the last.
      F32 length;
   };

   // The open list: a binary min-heap by f, 1-based (slot 0 is unused, the children of slot i
   // are 2i and 2i + 1). A record never rises above one of equal f, so of equal records the one
   // pushed first comes out first along any one branch.
   class OpenList
   {
   public:
      struct Record
      {
         U32 cell;
         F32 f;
      };

      OpenList();
      void push(const Record& record);
      void pop();
      const Record& top() const { return mSlots[1]; }
      bool empty() const { return mCount == 0; }
      void clear() { mCount = 0; }

   private:
      Vector<Record> mSlots;
      U32 mCount = 0;
   };

   // The result a script makes has no grid to search.
   pathAStar2d() = default;
   pathAStar2d(pathGrid2d* grid, bool noDiagonal);
   void onRemove() override;

   // Searches from start to destination (world points); false, with no nodes and distance 0,
   // when either point is off the grid or blocked, or no route exists.
   bool calculate(const o2dVector& start, const o2dVector& destination, bool cutCorners, bool optimise);
   // Empties the open list and the nodes; steps and distance stay.
   void clear();

   U32 getSteps() const { return mSteps; }
   F32 getDistance() const { return mDistance; }
   U32 getNodeCount() const { return mNodes.size(); }
   const PathNode& getNode(U32 index) const { return mNodes[index]; }
   o2dVector getNodeWorld(U32 index) const;

   // The node whose segment holds the distance, and the fraction of that segment; false when
   // the distance lies beyond the path or there are no nodes.
   bool getCurrentNode(F32 distance, U32& index, F32& fraction) const;
   o2dVector getLinearWorld(F32 distance) const;
   o2dVector getSplineWorld(F32 distance) const;
   // The heading between the points 10 units apart from the distance onward (back from it near
   // the end).
   F32 headingAt(F32 distance, bool spline) const;

private:
   // True when the destination was reached.
   bool search(U32 start, U32 destination, bool cutCorners);
   void buildPath(U32 destination, U32 start, const o2dVector& startPoint);
   // Merges nodes that go on in the heading of the one before.
   void optimise();
   void addDebugShape(const PathNode& node);
   // The failure ending: no nodes and distance 0; steps stay.
   bool fail();

   SimObjectPtr<pathGrid2d> mGrid;
   bool mNoDiagonal = false;
   U32 mSteps = 0;
   F32 mDistance = 0.0f;
   Vector<PathNode> mNodes;
   OpenList mOpenList;
};
