#include "O2D/o2dTileLayer.h"

const Vector<o2dPhysics*>& o2dTileLayer::getCollisionAreaPhysics(const RectF&)
{
   mAreaPhysics.clear();
   return mAreaPhysics;
}

void o2dTileLayer::setCollisionPolyCustom(U32, const o2dVector*)
{
}
