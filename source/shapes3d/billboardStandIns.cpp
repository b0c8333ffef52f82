#include "shapes3d/billboardStandIns.h"

// No billboard pictures are taken until billboards can be drawn.
BillboardDetail* createBillboardDetail(TSShapeInstance*, const TSShape::BillboardSettings&)
{
   return nullptr;
}

void destroyBillboardDetail(BillboardDetail*)
{
}
