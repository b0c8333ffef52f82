/*
 * Keeps material names and their textures in two parallel vectors, where one index serves both.
 * read empties the list and refills it with names from a counted or a line-based stream; the new
 * entries have empty textures until load or loadMaterial sets them by name. The list owns its name
 * copies, released with memFree, and its TextureRef objects, released with delete.
 */
#include "dgl/materialList.h"

#include "core/stream.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

namespace
{
   constexpr U32 MaxLineLength = 1023;

   // What follows the last '/' or '\'.
   const char* filePart(const char* name)
   {
      const char* slash = strFindLastChar(name, '/');
      const char* backslash = strFindLastChar(name, '\\');
      // The later separator wins: "a/b\c" yields "c", and a name that ends in a separator yields
      // an empty string.
      const char* last = slash > backslash ? slash : backslash;
      return last != nullptr ? last + 1 : name;
   }
}

MaterialList::MaterialList(const MaterialList& other)
    : ResourceInstance(), mClamp(other.mClamp), mTextureKind(other.mTextureKind)
{
   for (U32 i = 0; i < other.mNames.size(); i++)
   {
      mNames.push_back(other.mNames[i] != nullptr ? strDuplicate(other.mNames[i]) : nullptr);
      mMaterials.push_back(new TextureRef(*other.mMaterials[i]));
   }
}

MaterialList::~MaterialList()
{
   freeMaterials();
}

void MaterialList::freeMaterials()
{
   for (U32 i = 0; i < mNames.size(); i++)
   {
      memFree(mNames[i]);
      delete mMaterials[i];
   }
   mNames.clear();
   mMaterials.clear();
}

U32 MaterialList::push_back(const char* name)
{
   mNames.push_back(name != nullptr ? strDuplicate(name) : nullptr);
   mMaterials.push_back(new TextureRef);
   return mNames.size() - 1;
}

void MaterialList::setMaterialName(U32 index, const char* name)
{
   memFree(mNames[index]);
   mNames[index] = name != nullptr ? strDuplicate(name) : nullptr;
}

void MaterialList::copyMaterial(U32 index, U32 fromIndex)
{
   // Copying a slot onto itself would make setMaterialName free the name before duplicating it.
   if (index == fromIndex)
   {
      return;
   }
   setMaterialName(index, mNames[fromIndex]);
   *mMaterials[index] = *mMaterials[fromIndex];
}

void MaterialList::loadMaterial(U32 index, const char* pathPrefix)
{
   if (index >= mNames.size())
   {
      return;
   }
   TextureRef& material = *mMaterials[index];
   if (material && material->bitmap != nullptr)
   {
      return;
   }
   const char* name = mNames[index];
   if (name == nullptr || *name == '\0')
   {
      return;
   }
   const char* path = pathPrefix != nullptr ? strFormatTemp("%s/%s", pathPrefix, name) : name;
   material.set(path, mTextureKind, mClamp);
}

bool MaterialList::load(const char* pathPrefix)
{
   for (U32 i = 0; i < mNames.size(); i++)
   {
      loadMaterial(i, pathPrefix);
   }
   // Checked in a second pass, so that one missing texture does not keep the materials after it
   // from being loaded.
   for (U32 i = 0; i < mNames.size(); i++)
   {
      if (mNames[i] != nullptr && *mNames[i] != '\0' && !*mMaterials[i])
      {
         return false;
      }
   }
   return true;
}

bool MaterialList::read(Stream& stream)
{
   freeMaterials();
   U8 first = 0;
   if (!stream.readU8(&first))
   {
      return false;
   }
   // Any first byte other than 1 is already text, so it is handed on as the start of the first
   // line.
   return first == 1 ? readCounted(stream) : readLines(stream, first);
}

bool MaterialList::readCounted(Stream& stream)
{
   S32 count = 0;
   if (!stream.readS32(&count) || count < 0)
   {
      return false;
   }
   // Every name takes at least its length byte and one character.
   const U32 left = stream.getStreamSize() - stream.getPosition();
   // With 10 bytes left a count of 5 passes and 6 is refused, so a damaged count fails before any
   // name is read.
   if (U32(count) > left / 2)
   {
      return false;
   }
   char name[256];
   for (S32 i = 0; i < count; i++)
   {
      stream.readString(name);
      if (stream.getStatus() != Stream::Ok || name[0] == '\0')
      {
         // Names added before the failure stay in the list.
         return false;
      }
      push_back(filePart(name));
   }
   return stream.getStatus() == Stream::Ok;
}

bool MaterialList::readLines(Stream& stream, U8 first)
{
   char line[MaxLineLength + 1];
   if (first != '\n')
   {
      // The byte read already starts the first line (a CR would be dropped by the line reader).
      const U32 offset = first == '\r' ? 0 : 1;
      line[0] = char(first);
      stream.readLine(line + offset, MaxLineLength + 1 - offset);
   }
   else
   {
      line[0] = '\0';
   }
   while (line[0] != '\0')
   {
      push_back(filePart(line));
      // A last line cut off by the end of the stream has been added by now; reaching the end still
      // counts as success below.
      if (stream.getStatus() != Stream::Ok)
      {
         break;
      }
      stream.readLine(line, MaxLineLength + 1);
   }
   return stream.getStatus() == Stream::Ok || stream.getStatus() == Stream::EOS;
}
