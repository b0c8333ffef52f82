#pragma once
// A shape's materials: the names and textures of a material list plus, per material, its flags,
// auxiliary map indices, detail scale and reflection amount. IFL materials show the current
// frame of a frame list whose frames are appended as materials of their own.

#include "core/tVector.h"
#include "dgl/materialList.h"
#include "platform/types.h"

class TSMaterialList : public MaterialList
{
   typedef MaterialList Parent;

public:
   // Material flags.
   enum : U32
   {
      SWrap = 0x00000001,
      TWrap = 0x00000002,
      Translucent = 0x00000004,
      Additive = 0x00000008,
      Subtractive = 0x00000010,
      SelfIlluminating = 0x00000020,
      NeverEnvMap = 0x00000040,
      NoMipMap = 0x00000080,
      MipMapZeroBorder = 0x00000100,
      IflMaterial = 0x08000000,
      // A material appended for one frame of an IFL list. (Not the primitive's no-material bit.)
      IflFrame = 0x10000000,
      AuxiliaryMap = 0xE0000000
   };

   TSMaterialList() = default;
   TSMaterialList(const TSMaterialList& other);
   ~TSMaterialList() override;

   void loadMaterial(U32 index, const char* pathPrefix = nullptr) override;
   void freeMaterials() override;

   U32 getFlags(U32 index) const { return mFlags[index]; }
   void setFlags(U32 index, U32 value) { mFlags[index] = value; }
   // Every per-material array gets count entries; new entries are left for the caller.
   void setSize(U32 count);
   // A material for one frame of an IFL list, named and without a texture yet.
   void appendIflFrame(const char* name);
   // Shows slot fromIndex's texture and name in slot index.
   void setMaterial(U32 index, U32 fromIndex) { copyMaterial(index, fromIndex); }
   // The stored list and the arrays after it, as a shape file of the version holds them.
   bool read(Stream& stream, S32 version);

   S32 getReflectanceMap(U32 index) const { return mReflectanceMaps[index]; }
   S32 getBumpMap(U32 index) const { return mBumpMaps[index]; }
   S32 getDetailMap(U32 index) const { return mDetailMaps[index]; }
   F32 getDetailScale(U32 index) const { return mDetailScales[index]; }
   F32 getReflectionAmount(U32 index) const { return mReflectionAmounts[index]; }

private:
   void setDefaults(U32 index);

   Vector<U32> mFlags;
   Vector<S32> mReflectanceMaps;
   Vector<S32> mBumpMaps;
   Vector<S32> mDetailMaps;
   Vector<F32> mDetailScales;
   Vector<F32> mReflectionAmounts;
};
