#pragma once
// A non-visual list of loaded textures that hands out an id for each: tool scripts keep icons in
// one and give controls the ids. Ids count up from 1 and are never reused until the list is
// cleared.

#include "core/stringTable.h"
#include "core/tVector.h"
#include "dgl/textureManager.h"
#include "sim/simObject.h"

class GuiImageList : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(GuiImageList);

   ~GuiImageList() override;

   // Loads the texture; its id, or -1 for an empty path or one that does not load.
   S32 insert(const char* path);
   // The path of the entry with the id, "" when none.
   const char* getImage(S32 id) const;
   // The id of the first entry whose path equals the path ignoring case, -1 when none.
   S32 getIndex(const char* path) const;
   // False when no entry has the id.
   bool remove(S32 id);
   void clear();
   U32 count() const { return mEntries.size(); }

private:
   struct Entry
   {
      StringTableEntry path;
      TextureRef texture;
      S32 id;
   };

   S32 findEntry(S32 id) const;

   // Entries hold a texture reference, which Vector cannot copy as bytes.
   Vector<Entry*> mEntries;
   S32 mLastId = 0;
};
