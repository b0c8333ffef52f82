#include "O2D/o2dTileLayer.h"

void o2dTileLayer::renderObject(const RectF& viewArea, const RectF& viewIntersection)
{
   Parent::renderObject(viewArea, viewIntersection);
}
