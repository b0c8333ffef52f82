#pragma once
// One collision between a moving source body and a destination body during a step: when they
// meet, along which normal and at which contact points. Detection fills it, the response and the
// callbacks read it; it is a plain record, copied by value.

#include "O2D/o2dVector.h"

class o2dPhysics;
class o2dSceneObject;

struct o2dCollisionStatus
{
   static constexpr U32 MaxContacts = 2;

   bool handled = false;
   bool collided = false;
   // The bodies already overlap at the start of the step: time is then a penetration measure.
   bool overlapped = false;
   bool sourceSolve = false;
   bool destinationSolve = false;
   o2dSceneObject* sourceObject = nullptr;
   o2dSceneObject* destinationObject = nullptr;
   o2dPhysics* sourcePhysics = nullptr;
   o2dPhysics* destinationPhysics = nullptr;
   // Unit length, from the destination towards the source.
   o2dVector normal;
   F32 timeFraction = 0.0f;
   F32 time = 0.0f;
   F32 elapsed = 0.0f;
   U32 contactCount = 0;
   // World points at the time of collision; pair i is sourceContacts[i] with destinationContacts[i].
   o2dVector sourceContacts[MaxContacts];
   o2dVector destinationContacts[MaxContacts];

   // The same collision seen from the destination; the normal is kept as it is, and the handled,
   // overlapped and solve flags of target are left alone.
   static void reverse(o2dCollisionStatus& target, const o2dCollisionStatus& source);
   // Two contact pairs become one at their midpoints.
   void mergeContacts();
};
