#pragma once
// A valid image map registered under a name, over the kept page "page" with three frames (one,
// one and two texels wide), as the controls that draw a left, middle and right frame use it.

#include "support/skinBitmap.h"

#include "O2D/imageMapStandIns.h"
#include "sim/simManager.h"

#include <gtest/gtest.h>

inline o2dImageMapDatablock* keepThreeFrameImageMap(const char* name)
{
   keepRowsBitmap("page", {"....", "...."});
   o2dImageMapDatablock* map = new o2dImageMapDatablock();
   map->addPage("page");
   map->addFrame(0, RectI(0, 0, 1, 2));
   map->addFrame(0, RectI(1, 0, 1, 2));
   map->addFrame(0, RectI(2, 0, 2, 2));
   map->setIsValid(true);
   EXPECT_TRUE(map->registerObjectNamed(name));
   Sim::getRootGroup()->addObject(map);
   return map;
}
