/*
 * Keeps numbered frames over a map's texture pages and loads the pages by counting users. A lookup
 * goes from frame number to FrameRecord to page. o2dImageMapPtr takes and gives up a use whenever
 * its target changes.
 */
#include "O2D/imageMapStandIns.h"

#include "console/consoleRegistration.h"
#include "core/stringTable.h"

ImplementConsoleClass(o2dImageMapDatablock);

o2dImageMapDatablock::~o2dImageMapDatablock()
{
   for (PageRecord* page : mPages)
   {
      delete page;
   }
}

void o2dImageMapDatablock::acquireTextures()
{
   if (mUsers++ > 0)
   {
      return;
   }
   for (PageRecord* page : mPages)
   {
      page->texture.set(page->bitmapName, BitmapKeepTexture);
   }
}

void o2dImageMapDatablock::releaseTextures()
{
   // The zero test keeps the unsigned count from wrapping on a release without a matching acquire.
   if (mUsers == 0 || --mUsers > 0)
   {
      return;
   }
   for (PageRecord* page : mPages)
   {
      page->texture.unlock();
   }
}

const o2dImageMapDatablock::FrameRecord* o2dImageMapDatablock::findFrame(U32 frame) const
{
   if (mFrames.empty())
   {
      return nullptr;
   }
   // With three frames, frame 7 gives index 2.
   return &mFrames[frame < mFrames.size() ? frame : mFrames.size() - 1];
}

RectI o2dImageMapDatablock::getFrameArea(U32 frame) const
{
   const FrameRecord* record = findFrame(frame);
   return record ? record->area : RectI();
}

const TextureRef& o2dImageMapDatablock::getFrameTexture(U32 frame) const
{
   static const TextureRef none;
   const FrameRecord* record = findFrame(frame);
   // addFrame stores the page index unchecked, so it is checked here.
   if (!record || record->pageIndex >= mPages.size())
   {
      return none;
   }
   return mPages[record->pageIndex]->texture;
}

U32 o2dImageMapDatablock::addPage(const char* bitmapName)
{
   PageRecord* page = new PageRecord;
   page->bitmapName = StringTable::insert(bitmapName);
   // acquireTextures loads only when the count leaves zero, so a page added to a map in use must
   // load now.
   if (mUsers > 0)
   {
      page->texture.set(page->bitmapName, BitmapKeepTexture);
   }
   mPages.push_back(page);
   return mPages.size() - 1;
}

void o2dImageMapDatablock::addFrame(U32 pageIndex, const RectI& area)
{
   FrameRecord record;
   record.pageIndex = pageIndex;
   record.area = area;
   mFrames.push_back(record);
}

void o2dImageMapPtr::set(o2dImageMapDatablock* datablock)
{
   if (datablock == mDatablock.getObject())
   {
      return;
   }
   // Old textures are released before the pointer moves on, while the old map can still be
   // reached.
   if (o2dImageMapDatablock* old = mDatablock.getObject())
   {
      old->releaseTextures();
   }
   mDatablock = datablock;
   if (datablock)
   {
      datablock->acquireTextures();
   }
}

void registerImageMapStandInClasses()
{
   ConsoleDeclareClass(o2dImageMapDatablock);
}
