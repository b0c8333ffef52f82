/*
 * Exposes the four settings of a scene graph datablock to script by field name, each tied to its
 * member's offset, so a field left unset in script keeps the member's default.
 */
#include "O2D/o2dSceneGraphDatablock.h"

#include "console/consoleObject.h"

ImplementConsoleClass(o2dSceneGraphDatablock);

void o2dSceneGraphDatablock::initPersistFields()
{
   Parent::initPersistFields();
   addField("containerBinSize", TypeF32, Offset(mContainerBinSize, o2dSceneGraphDatablock));
   addField("containerBinCount", TypeS32, Offset(mContainerBinCount, o2dSceneGraphDatablock));
   addField("useLayerSorting", TypeBool, Offset(mUseLayerSorting, o2dSceneGraphDatablock));
   addField("lastInFrontSorting", TypeBool, Offset(mLastInFrontSorting, o2dSceneGraphDatablock));
}

void registerO2DSceneGraphDatablock()
{
   ConsoleDeclareClass(o2dSceneGraphDatablock);
}
