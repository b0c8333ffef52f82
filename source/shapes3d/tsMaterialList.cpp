/*
 * Keeps per-material arrays in step with the names and textures of the base list. read fills the
 * base list first, takes its size for the arrays, gives every slot defaults and then overwrites
 * those that the file version stores. loadMaterial turns the flags into a texture kind before the
 * base class loads, and appendIflFrame grows the base list and the arrays together.
 */
#include "shapes3d/tsMaterialList.h"

#include "core/stream.h"
#include "platform/platformString.h"

#include <initializer_list>

namespace
{
   bool endsWithIfl(const char* name)
   {
      const char* dot = strFindLastChar(name, '.');
      return dot != nullptr && strCompareNoCase(dot, ".ifl") == 0;
   }
}

TSMaterialList::TSMaterialList(const TSMaterialList& other)
    : MaterialList(other), mFlags(other.mFlags), mReflectanceMaps(other.mReflectanceMaps), mBumpMaps(other.mBumpMaps),
      mDetailMaps(other.mDetailMaps), mDetailScales(other.mDetailScales), mReflectionAmounts(other.mReflectionAmounts)
{
}

TSMaterialList::~TSMaterialList()
{
   freeMaterials();
}

void TSMaterialList::freeMaterials()
{
   // IFL slots lose their names before the base class frees the list. This loop needs the flags,
   // so setSize(0) has to come after it; both bounds are tested because the arrays and the base
   // list can differ in length.
   for (U32 i = 0; i < mFlags.size() && i < size(); i++)
   {
      if ((mFlags[i] & IflMaterial) != 0)
      {
         setMaterialName(i, nullptr);
      }
   }
   setSize(0);
   Parent::freeMaterials();
}

void TSMaterialList::loadMaterial(U32 index, const char* pathPrefix)
{
   if (index < mFlags.size())
   {
      const U32 flags = mFlags[index];
      // NoMipMap wins when both flags are set. The kind must be set before the base call that
      // loads the texture.
      setTextureKind((flags & NoMipMap) != 0 ? BitmapTexture
                     : (flags & MipMapZeroBorder) != 0 ? ClearedBorderTexture
                                                       : HeldTexture);
   }
   Parent::loadMaterial(index, pathPrefix);
}

void TSMaterialList::setSize(U32 count)
{
   mFlags.setSize(count);
   mReflectanceMaps.setSize(count);
   mBumpMaps.setSize(count);
   mDetailMaps.setSize(count);
   mDetailScales.setSize(count);
   mReflectionAmounts.setSize(count);
}

void TSMaterialList::setDefaults(U32 index)
{
   // A material reflects through its own slot by default; -1 names no slot for the bump and detail
   // maps.
   mReflectanceMaps[index] = S32(index);
   mBumpMaps[index] = -1;
   mDetailMaps[index] = -1;
   mDetailScales[index] = 1.0f;
   mReflectionAmounts[index] = 1.0f;
}

void TSMaterialList::appendIflFrame(const char* name)
{
   const U32 index = push_back(name);
   setSize(index + 1);
   mFlags[index] = IflFrame;
   setDefaults(index);
}

bool TSMaterialList::read(Stream& stream, S32 version)
{
   if (!Parent::read(stream))
   {
      return false;
   }
   const U32 count = size();
   setSize(count);
   for (U32 i = 0; i < count; i++)
   {
      // Older versions keep these values for what they do not store: a version 3 file replaces the
      // flags and leaves the map indices, scales and amounts at their defaults.
      mFlags[i] = SWrap | TWrap;
      setDefaults(i);
   }
   bool ok = true;
   if (version >= 2)
   {
      for (U32 i = 0; i < count && ok; i++)
      {
         ok = stream.readU32(&mFlags[i]);
      }
   }
   if (version >= 5)
   {
      // The three index arrays are stored whole, one after the other, so the list order here is
      // the file order.
      for (Vector<S32>* maps : {&mReflectanceMaps, &mBumpMaps, &mDetailMaps})
      {
         for (U32 i = 0; i < count && ok; i++)
         {
            ok = stream.readS32(&(*maps)[i]);
         }
      }
   }
   if (version >= 12)
   {
      for (U32 i = 0; i < count && ok; i++)
      {
         ok = stream.readF32(&mDetailScales[i]);
      }
   }
   if (version >= 21)
   {
      for (U32 i = 0; i < count && ok; i++)
      {
         ok = stream.readF32(&mReflectionAmounts[i]);
      }
   }
   if (!ok)
   {
      return false;
   }
   for (U32 i = 0; i < count; i++)
   {
      if (version < 16 && (mFlags[i] & Translucent) != 0)
      {
         mFlags[i] |= NeverEnvMap;
      }
      const char* name = getMaterialName(i);
      // Before version 6 the extension alone also marks an IFL entry, so "fire.IFL" loses its name
      // even without the flag.
      if ((mFlags[i] & IflMaterial) != 0 || (version < 6 && name != nullptr && endsWithIfl(name)))
      {
         setMaterialName(i, nullptr);
      }
   }
   return true;
}
