#pragma once
// A scene object that holds a closed list of nodes and carries other scene objects along it. Each
// rider goes from node to node at its own speed: in straight lines (LINEAR: the path sets its
// velocity and the scene's integration moves it), on curves the path places it on every tick
// (BEZIER, CATMULL), or as its scripts move it (CUSTOM: the path reports the segment). At its end
// node a rider wraps, reverses or restarts, and stops once it has made its loops; scripts hear
// "onReachNode", "onPathFinished" and "onUpdatePath".
//
// The path's own size and position are the box around its nodes; moving or sizing the path moves
// or scales its nodes. It saves its nodes and riders as dynamic fields of its saved script and
// takes them back in postInit.
//
// Source files: o2dPath.cpp (nodes, riders and the tick), o2dPathCurves.cpp (curve points and
// segment lengths, debug drawing), o2dPathPersistence.cpp (saved fields and postInit) and
// o2dPathMethods.cpp (fields and script methods).

#include "O2D/o2dSceneObject.h"

#include <memory>
#include <vector>

class o2dPath : public o2dSceneObject
{
   typedef o2dSceneObject Parent;

public:
   ConsoleClass(o2dPath);
   static void initPersistFields();

   enum PathType : S32
   {
      Linear = 0,
      Bezier,
      Catmull,
      Custom,
   };

   enum FollowMode : S32
   {
      Wrap = 0,
      Reverse,
      Restart,
   };

   struct PathNode
   {
      o2dVector position;
      // Degrees: the Bezier handles' direction and the rotation given to riders put on the node.
      F32 rotation;
      // The length of the node's Bezier handles.
      F32 weight;
      // Arc lengths of the segments from this node to the next one.
      F32 bezierLength;
      F32 catmullLength;
   };

   // One rider: where it comes from and goes to, and how it travels.
   struct PathedObject
   {
      SimObjectPtr<o2dSceneObject> object;
      // Matches the rider when its object's deletion is reported.
      SimObjectId objectId = 0;
      // Tells this record from one made later at the same address.
      U32 serial = 0;
      S32 sourceNode = 0;
      S32 destinationNode = 0;
      S32 startNode = 0;
      // -1 stands for the last node.
      S32 endNode = 0;
      F32 speed = 10.0f;
      // The configured direction, +1 or -1, and the one in effect (REVERSE turns it).
      S32 direction = 1;
      S32 currentDirection = 1;
      bool orient = true;
      S32 loopCounter = 0;
      // Loops to make; 0 or less is endless.
      S32 loops = 0;
      // Travelled on the current curve segment.
      F32 distance = 0.0f;
      S32 followMode = Wrap;
      F32 rotationOffset = 0.0f;
   };

   o2dPath();
   ~o2dPath() override;

   void onRemove() override;
   void onDeleteNotify(SimObject* object) override;
   void writeFields(Stream& stream, U32 tabStop) override;
   void postInit() override;
   void setPosition(const o2dVector& position) override;
   void setSize(const o2dVector& size) override;
   void preIntegrate(F32 sceneTime, F32 elapsed, o2dDebugStats& stats) override;
   bool needsPreIntegrate() const override { return true; }
   void integrateObject(F32 sceneTime, F32 elapsed, o2dDebugStats& stats) override;
   void renderObject(const RectF& viewArea, const RectF& viewIntersection) override;

   // ---- Riders -------------------------------------------------------------------------------------
   // Puts the object on the path unless it rides one already; sendToStart first places it on a
   // start node that exists. Start and end are stored as given.
   void attachObject(S32 startNode, o2dSceneObject* object, F32 speed, S32 direction, bool orient, S32 endNode,
                     S32 followMode, S32 loops, bool sendToStart);
   void detachObject(o2dSceneObject* object);
   // Lets every rider go and removes every node.
   void clear();
   U32 getRiderCount() const { return U32(mRiders.size()); }
   const PathedObject* getRider(U32 index) const { return index < mRiders.size() ? mRiders[index].get() : nullptr; }
   // The first rider carrying the object, or null.
   PathedObject* findRider(const o2dSceneObject* object) const;

   // Each setting finds the object's rider (nothing happens without one), stores the value and
   // starts the rider again from its start node.
   void setStartNode(o2dSceneObject* object, S32 node);
   void setEndNode(o2dSceneObject* object, S32 node);
   void setSpeed(o2dSceneObject* object, F32 speed);
   void setMoveForward(o2dSceneObject* object, bool forward);
   void setOrient(o2dSceneObject* object, bool orient);
   void setRotationOffset(o2dSceneObject* object, F32 degrees);
   void setLoops(o2dSceneObject* object, S32 loops);
   void setFollowMode(o2dSceneObject* object, S32 followMode);

   // ---- Nodes --------------------------------------------------------------------------------------
   // Inserts before location, or appends when location is outside the list; the node count.
   U32 addNode(const o2dVector& position, F32 rotation, F32 weight, S32 location);
   // The node count after removing the node at index (nothing for an index outside the list).
   U32 removeNode(S32 index);
   // The first node with exactly these values, or -1.
   S32 findNode(const o2dVector& position, F32 rotation, F32 weight) const;
   U32 getNodeCount() const { return mNodes.size(); }
   const PathNode& getNode(U32 index) const { return mNodes[index]; }

   S32 getPathType() const { return mPathType; }
   void setPathType(S32 type) { mPathType = type; }
   // The type of that name, ignoring case; LINEAR for a name that is none.
   static S32 pathTypeFromName(const char* name);

private:
   struct Fields;

   // The node an index stands for: below 0 the last, past the end node 0. The list has nodes.
   U32 resolveNode(S32 index) const;
   // Each component at least 4.
   static o2dVector clampPathSize(const o2dVector& size);

   // Pulls the riders' node indexes into the list; with no nodes left, lets every rider go.
   void checkObjectNodes();
   // The path's size and position become the box around its nodes.
   void updateSize();
   // The lengths that change when the node at index comes or goes, as far as the list reaches.
   void recalculateLengthsAround(U32 index, bool includeIndex);
   void calculateBezierLength(U32 node);
   void calculateCatmullLength(U32 node);
   void moveObjectToNode(PathedObject& rider, S32 index);
   static void resetRider(PathedObject& rider);
   // Finds the object's rider, stores through set and starts the rider again.
   template <typename Set>
   void changeRider(o2dSceneObject* object, Set set);
   // The rider whose serial is given, or null once it is gone.
   PathedObject* findRiderBySerial(U32 serial) const;
   void releaseObject(o2dSceneObject* object);

   // One tick of one rider; false when the path was deleted by a callback.
   bool stepRider(U32 serial, F32 elapsed);
   // Arrival at the destination node; false when the path was deleted by a callback. finished
   // tells whether the rider has made its loops.
   bool reachNode(PathedObject& rider, bool& finished);
   void moveRider(PathedObject& rider, F32 elapsed);

   // ---- Curves (o2dPathCurves.cpp) -----------------------------------------------------------------
   // The Bezier segment from node a to node b, handles turned by the travelling direction.
   void bezierControls(U32 a, U32 b, S32 direction, o2dVector (&points)[4]) const;
   // The four nodes of the Catmull-Rom segment whose inner nodes are from and to.
   void catmullControls(U32 from, U32 to, S32 direction, o2dVector (&points)[4]) const;
   static o2dVector bezierPoint(const o2dVector (&points)[4], F32 t);
   static o2dVector catmullPoint(const o2dVector (&points)[4], F32 t);
   // The summed chords of the curve sampled every 0.001.
   template <typename Curve>
   static F32 measure(const o2dVector (&points)[4], Curve curve);
   void renderLines() const;
   void renderNodeMarkers() const;

   S32 mPathModeEnum = Wrap;
   S32 mPathType = Linear;
   // "onPathFinished" was sent and no rider reached a node since: one flag for the whole path.
   bool mFinishedSent = false;
   F32 mNodeMarkerSize = 2.0f;
   U32 mNextRiderSerial = 1;
   std::vector<std::unique_ptr<PathedObject>> mRiders;
   Vector<PathNode> mNodes;
};
