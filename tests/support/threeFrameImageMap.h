#pragma once
// A valid image map registered under a name, cut in KEY mode from a small image into three
// frames of one, one and two texels wide and two high, as the controls that draw a left, middle
// and right frame use it. It builds its pages only while someone uses it.

#include "support/imageMapFiles.h"

inline o2dImageMapDatablock* makeThreeFrameImageMap(const ImageMapFolder& folder, const char* name)
{
   const std::string image = folder.writeImage("threeFrames", {"######", ".#.#..", ".#.#.."});
   o2dImageMapDatablock* map = makeImageMap(name, image, "imageMode = KEY; preload = false;");
   EXPECT_TRUE(o2dBaseDatablock::isValid(map));
   return map;
}
