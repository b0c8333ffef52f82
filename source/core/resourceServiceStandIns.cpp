#include "core/resourceServiceStandIns.h"

// Until the reader exists, no shape file can be read.
ResourceInstance* createShapeResource(Stream&)
{
   return nullptr;
}
