#pragma once
// A frame of eight pieces from the profile's bitmap array, drawn over the children, with the
// profile's fill colour inside when the profile is opaque. A profile that cuts fewer than eight
// pieces cannot frame anything, so the control does not wake.

#include "dgl/textureManager.h"
#include "gui/core/guiTickCtrl.h"

class GuiBitmapBorderCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiBitmapBorderCtrl);

   bool onWake() override;
   void onSleep() override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;

private:
   TextureRef mBorderTexture;
};
