#include "core/stream.h"
#include "shapes3d/tsShape.h"

bool TSShape::readOldShape(Stream&, S32, std::vector<U8>&, S32&, S32&, S32&)
{
   return false;
}
