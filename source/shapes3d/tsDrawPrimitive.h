#pragma once
// One primitive of a mesh: a run of its index array drawn as a triangle list, strip or fan with
// one material.

#include "platform/types.h"

struct TSDrawPrimitive
{
   // Bits 30-31 of the material word: the kind, drawn as GL mode 4 + kind.
   static constexpr U32 Triangles = 0x00000000;
   static constexpr U32 Strip = 0x40000000;
   static constexpr U32 Fan = 0x80000000;
   static constexpr U32 TypeMask = 0xC0000000;
   // Bit 28: the primitive has no material. (Not the material flag with the same value.)
   static constexpr U32 NoMaterial = 0x10000000;
   static constexpr U32 MaterialMask = 0x0FFFFFFF;

   bool isList() const { return (matIndex & TypeMask) == Triangles; }

   S16 start = 0;
   S16 numElements = 0;
   U32 matIndex = 0;
};
