/*
 * Moves a point in place, reading all three sums from a copy taken before p.x changes.
 */
#include "math/mMatrix.h"

void MatrixF::mulPoint(Point3F& p) const
{
   const Point3F source = p;
   p.x = m[0] * source.x + m[1] * source.y + m[2] * source.z + m[3];
   p.y = m[4] * source.x + m[5] * source.y + m[6] * source.z + m[7];
   p.z = m[8] * source.x + m[9] * source.y + m[10] * source.z + m[11];
}
