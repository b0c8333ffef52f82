#include "shapes3d/tsShape.h"

// No shape reader exists yet: no file becomes a shape.

ResourceInstance* createShapeResource(Stream& stream)
{
   (void)stream;
   return nullptr;
}
