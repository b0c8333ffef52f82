#pragma once
// Shows one bitmap file, stretched over the control or tiled from a scroll offset; without a
// bitmap it shows an outline in the profile's border colour.

#include "dgl/textureManager.h"
#include "gui/core/guiTickCtrl.h"

class GuiBitmapCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiBitmapCtrl);
   static void initPersistFields();

   bool onWake() override;
   void onSleep() override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   // An untiled control of no size takes the size of its bitmap.
   void inspectPostApply() override;

   // An empty name shows no bitmap; a missing file is reported by the texture manager.
   void setBitmap(const char* name);
   // The tiling offset, counted from the bitmap's centre when one is loaded, each coordinate kept
   // within 0 to 255.
   void setStartPoint(S32 x, S32 y);
   const Point2I& getStartPoint() const { return mStartPoint; }

private:
   static bool setProtectedBitmap(ConsoleObject* object, const char* data);
   void renderTiles(const Point2I& offset, const TextureRecord* texture);

   StringTableEntry mBitmapName = StringTable::insert("");
   TextureRef mTextureHandle;
   Point2I mStartPoint;
   bool mWrap = false;
};
