// Mounting is not built yet: no object is ever mounted. A mount asked for by a stream or a scene
// file leaves the object where it is, as an unmounted object.
#include "O2D/o2dSceneObject.h"

S32 o2dSceneObject::mount(o2dSceneObject*, const o2dVector&, F32, bool, bool, bool, bool)
{
   return 0;
}
