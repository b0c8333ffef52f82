#pragma once
// The configuration of a scene graph's bins and sorting, read by the graph's onAdd only.

#include "O2D/o2dBaseDatablock.h"

class o2dSceneGraphDatablock : public o2dBaseDatablock
{
   typedef o2dBaseDatablock Parent;

public:
   ConsoleClass(o2dSceneGraphDatablock);
   static void initPersistFields();

   F32 getContainerBinSize() const { return mContainerBinSize; }
   S32 getContainerBinCount() const { return mContainerBinCount; }
   bool getUseLayerSorting() const { return mUseLayerSorting; }
   bool getLastInFrontSorting() const { return mLastInFrontSorting; }

private:
   F32 mContainerBinSize = 20.0f;
   S32 mContainerBinCount = 256;
   bool mUseLayerSorting = true;
   bool mLastInFrontSorting = true;
};
