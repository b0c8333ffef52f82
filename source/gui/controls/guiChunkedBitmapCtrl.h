#pragma once
// Shows a bitmap of any size, cut into textures of at most 256 x 256, scaled to the control or
// tiled at its own size. The path is the bitmap field or, with useVariable, the value of the
// script variable the control is bound to.

#include "dgl/textureManager.h"
#include "gui/core/guiTickCtrl.h"

class GuiChunkedBitmapCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiChunkedBitmapCtrl);
   static void initPersistFields();

   // An asleep control only keeps the name; the texture loads at the next wake.
   void setBitmap(const char* name);

   bool onWake() override;
   void onSleep() override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;

   // The whole bitmap scaled into (origin, size); the last column and row of chunks end exactly
   // on the rectangle's right and bottom edges.
   void renderRegion(const Point2I& origin, const Point2I& size);

private:
   StringTableEntry mBitmapName = StringTable::insert("");
   ChunkedTextureRef mChunkedTexture;
   bool mUseVariable = false;
   bool mTile = false;
};
