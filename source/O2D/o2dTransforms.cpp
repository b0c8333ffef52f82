/*
 * Tests a segment against an axis-aligned box by keeping the stretch of it, as fractions from 0 at
 * the start to 1 at the end, that lies inside both axes' slabs.
 */
#include "O2D/o2dTransforms.h"

namespace
{
   // Narrows [entry, exit] to the part of the segment inside one axis's slab; false when nothing
   // is left.
   bool clipAxis(F32 start, F32 end, F32 low, F32 high, F32& entry, F32& exit)
   {
      if ((start < low && end < low) || (start > high && end > high))
      {
         return false;
      }
      const F32 delta = end - start;
      // Without movement on this axis the check above has settled it, and there is nothing to
      // divide by.
      if (delta != 0.0f)
      {
         // From 0 to 10, a slab of 2 to 4 gives 0.2 and 0.4; from 10 to 0 it gives 0.8 and 0.6,
         // which are swapped.
         F32 near = (low - start) / delta;
         F32 far = (high - start) / delta;
         if (near > far)
         {
            const F32 swap = near;
            near = far;
            far = swap;
         }
         near = near < 0.0f ? 0.0f : (near > 1.0f ? 1.0f : near);
         far = far < 0.0f ? 0.0f : (far > 1.0f ? 1.0f : far);
         entry = near > entry ? near : entry;
         exit = far < exit ? far : exit;
      }
      return entry <= exit;
   }
}

bool segmentIntersectsBox(const o2dVector& start, const o2dVector& end, const o2dVector& boxMin,
                          const o2dVector& boxMax)
{
   F32 entry = 0.0f;
   F32 exit = 1.0f;
   return clipAxis(start.x, end.x, boxMin.x, boxMax.x, entry, exit) &&
          clipAxis(start.y, end.y, boxMin.y, boxMax.y, entry, exit);
}
