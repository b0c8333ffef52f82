#pragma once
// The one textured quad a sprite draws over its object's box: queued in the scene's quad batch
// while a scene render has it open, else drawn at once.

#include "O2D/o2dImageMapDatablock.h"

class o2dSceneObject;

// texture is a GL texture name (0 for none); the coordinates go clockwise from the top left
// corner, as the object's world corners do.
void drawSpriteQuad(const o2dSceneObject& object, U32 texture, const o2dImageMapDatablock::TexCoords& coords);
