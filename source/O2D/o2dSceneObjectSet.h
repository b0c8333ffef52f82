#pragma once
// Several scene objects handled as one: the set keeps the box around all of them and moves,
// sizes, turns, mirrors, regroups and re-layers them together, keeping their arrangement. Member
// sets and groups count with all their objects. The set owns none of them.

#include "O2D/o2dVector.h"
#include "math/mRect.h"
#include "sim/simSet.h"

class o2dSceneObject;

class o2dSceneObjectSet : public SimSet
{
   typedef SimSet Parent;

public:
   ConsoleClass(o2dSceneObjectSet);

   void addObject(SimObject* object) override;
   void removeObject(SimObject* object) override;

   // The scene objects of the set in member order, those of member sets and groups in their place.
   void gatherObjects(Vector<o2dSceneObject*>& objects) const;
   // The box around the objects' world clips; empty at the origin without objects.
   void updateArea();
   const RectF& getArea() const { return mArea; }
   o2dVector getCentre() const;

   // Each keeps the objects' places relative to the set's centre.
   void setPosition(const o2dVector& centre);
   void setSize(const o2dVector& size);
   // Turns the objects about the centre to angle degrees from where the last membership change
   // left them.
   void setRotation(F32 degrees);
   void rotateBy(F32 radians);
   // Mirrors the objects about the centre.
   void flipX();
   void flipY();
   bool getFlipX() const { return mFlipX; }
   bool getFlipY() const { return mFlipY; }
   void setGraphGroup(S32 group);
   void setLayer(S32 layer);
   // The group (or layer) all the objects share, else 0.
   S32 getGraphGroup();
   S32 getLayer();
   // The rotation of a set holding one scene object is that object's.
   F32 getRotation() const;

private:
   // Calls visit(index, object) for each gathered object. The objects' setters can run script
   // (a movement target reached), which may delete any object or the set: objects deleted on the
   // way are skipped, and the walk stops, returning false, once the set is gone.
   template <typename Visit>
   bool visitObjects(Visit visit);

   RectF mArea{0.0f, 0.0f, 0.0f, 0.0f};
   F32 mRotation = 0.0f;
   bool mFlipX = false;
   bool mFlipY = false;
   S32 mGraphGroup = 0;
   S32 mLayer = 0;
};
