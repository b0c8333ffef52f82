#pragma once
// The positions by which the objects of one layer are ordered in the "Y Axis" and "X Axis" sort
// modes: the object's sort point (-1 and +1 are its edges) in the world. Drawing and picking
// order by the same keys.

#include "O2D/o2dSceneObject.h"

inline F32 o2dSortX(const o2dSceneObject* object)
{
   return object->getPhysics().getPosition().x + object->getPhysics().getHalfSize().x * object->getSortPoint().x;
}

inline F32 o2dSortY(const o2dSceneObject* object)
{
   return object->getPhysics().getPosition().y + object->getPhysics().getHalfSize().y * object->getSortPoint().y;
}
