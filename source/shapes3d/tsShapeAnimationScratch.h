#pragma once
// The pose of the instance and sub-shape animated last: per node its rotation, translation and
// scale and the thread that set each (null for a default). Process-wide and reused by every
// instance (main thread); a transition captures it only right after refreshing its own
// instance's transforms.

#include "core/tVector.h"
#include "math/mPoint.h"
#include "math/mQuat.h"
#include "shapes3d/tsTransform.h"

class TSAnimThread;

struct TSShapeAnimationScratch
{
   static TSShapeAnimationScratch& get();
   // Grows every array to count nodes; never shrinks.
   void resize(U32 count);
   // For tests: every array emptied.
   void release();

   Vector<QuatF> rotations;
   Vector<Point3F> translations;
   Vector<const TSAnimThread*> rotationOwners;
   Vector<const TSAnimThread*> translationOwners;
   Vector<F32> uniformScales;
   Vector<Point3F> alignedScales;
   Vector<ArbitraryScale> arbitraryScales;
   Vector<const TSAnimThread*> scaleOwners;
};
