#pragma once
// Stand-ins for the billboard details, which are built later: a billboard level's pictures of
// a shape. Each keeps the contract of the service it stands for and goes when that service
// exists.

#include "shapes3d/tsShape.h"

class BillboardDetail;
class TSShapeInstance;

// The pictures of the instance's shape for one billboard level; null while billboards are not
// drawn.
BillboardDetail* createBillboardDetail(TSShapeInstance* instance, const TSShape::BillboardSettings& settings);
void destroyBillboardDetail(BillboardDetail* detail);
