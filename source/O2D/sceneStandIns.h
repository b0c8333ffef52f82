#pragma once
// The parts of the 2D scene that stand in for later layers: a scene's tile map is a plain scene
// object.

#include "O2D/o2dSceneObject.h"

// The scene's own tile map until tile maps exist: a plain scene object.
class o2dTileMap : public o2dSceneObject
{
   typedef o2dSceneObject Parent;

public:
   ConsoleClass(o2dTileMap);
};
