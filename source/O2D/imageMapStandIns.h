#pragma once
// An image map as the GUI sees it before the 2D sprite layer exists: numbered frames, each an
// area of one texture page, with the pages loaded while anyone holds the map. Nothing reads an
// image map file yet, so its owner (a test) sets the pages, frames and valid flag itself.

#include "O2D/o2dBaseDatablock.h"
#include "dgl/textureManager.h"
#include "math/mRect.h"
#include "sim/simObjectPtr.h"

class o2dImageMapDatablock : public o2dBaseDatablock
{
   typedef o2dBaseDatablock Parent;

public:
   ConsoleClass(o2dImageMapDatablock);

   struct FrameRecord
   {
      U32 pageIndex = 0;
      // In texels of the page.
      RectI area;
   };

   struct PageRecord
   {
      StringTableEntry bitmapName = nullptr;
      TextureRef texture;
   };

   ~o2dImageMapDatablock() override;

   // The first user loads the pages.
   void acquireTextures();
   // The last user unloads them.
   void releaseTextures();

   U32 getFrameCount() const { return mFrames.size(); }
   // A frame past the last gives the last; a map without frames gives an empty area.
   RectI getFrameArea(U32 frame) const;
   // The texture of the frame's page, empty while the pages are not loaded.
   const TextureRef& getFrameTexture(U32 frame) const;

   // Returns the page's index.
   U32 addPage(const char* bitmapName);
   void addFrame(U32 pageIndex, const RectI& area);

private:
   const FrameRecord* findFrame(U32 frame) const;

   Vector<FrameRecord> mFrames;
   Vector<PageRecord*> mPages;
   U32 mUsers = 0;
};

// A slot that holds an image map's textures while it points at the map, and empties itself when
// the map is deleted.
class o2dImageMapPtr
{
public:
   o2dImageMapPtr() = default;
   o2dImageMapPtr(const o2dImageMapPtr&) = delete;
   o2dImageMapPtr& operator=(const o2dImageMapPtr&) = delete;
   ~o2dImageMapPtr() { set(nullptr); }

   // The same map changes nothing.
   o2dImageMapPtr& operator=(o2dImageMapDatablock* datablock)
   {
      set(datablock);
      return *this;
   }
   o2dImageMapDatablock* getObject() const { return mDatablock.getObject(); }
   o2dImageMapDatablock* operator->() const { return getObject(); }
   operator o2dImageMapDatablock*() const { return getObject(); }

private:
   void set(o2dImageMapDatablock* datablock);

   SimObjectPtr<o2dImageMapDatablock> mDatablock;
};
