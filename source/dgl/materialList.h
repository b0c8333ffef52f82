#pragma once
// An ordered list of material names, each with the texture that stands for it once loaded.
// Shapes keep their materials in one and load the textures by name.

#include "core/resManager.h"
#include "core/tVector.h"
#include "dgl/textureManager.h"
#include "platform/types.h"

class Stream;

class MaterialList : public ResourceInstance
{
public:
   MaterialList() = default;
   // Copies the names and locks every material again.
   MaterialList(const MaterialList& other);
   ~MaterialList() override;
   MaterialList& operator=(const MaterialList&) = delete;

   // Loads the material's texture by its name, after pathPrefix and "/" when one is given;
   // nothing past the end or when it already holds a texture that keeps its bitmap.
   virtual void loadMaterial(U32 index, const char* pathPrefix = nullptr);
   virtual void freeMaterials();

   // Appends a copy of the name and an empty material; the new index.
   U32 push_back(const char* name);
   // False when a named material was left without a texture.
   bool load(const char* pathPrefix = nullptr);
   // The counted form (a byte 1, a count and that many strings) or lines up to an empty one;
   // only the file part of each name is kept.
   bool read(Stream& stream);

   U32 size() const { return U32(mNames.size()); }
   const char* getMaterialName(U32 index) const { return mNames[index]; }
   TextureRef& getMaterial(U32 index) { return *mMaterials[index]; }
   void setTextureKind(U32 kind) { mTextureKind = kind; }
   void setClamp(bool clamp) { mClamp = clamp; }

protected:
   // A copy of name (or none) becomes the material's name.
   void setMaterialName(U32 index, const char* name);
   // The slot takes the name and, locked again, the texture of slot fromIndex.
   void copyMaterial(U32 index, U32 fromIndex);

private:
   bool readCounted(Stream& stream);
   bool readLines(Stream& stream, U8 first);

   Vector<char*> mNames;
   Vector<TextureRef*> mMaterials;
   bool mClamp = false;
   U32 mTextureKind = BitmapTexture;
};
