#include "core/resourceServiceStandIns.h"

// Until the readers exist, no file of these types can be read.
ResourceInstance* createFontResource(Stream&)
{
   return nullptr;
}

ResourceInstance* createShapeResource(Stream&)
{
   return nullptr;
}
