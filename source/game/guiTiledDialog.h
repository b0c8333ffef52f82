#pragma once
// A dialog panel drawn from the nine frames of an image map: four corners (frames 0, 2, 6, 8),
// four edges repeated along the sides (1 top, 3 left, 5 right, 7 bottom) and a centre (4) tiled
// over the middle, so a panel of any size comes from one small skin. Its size snaps down to whole
// multiples of the corner frame, and it can be put on one of the canvas's named layers by name.

#include "O2D/o2dImageMapDatablock.h"
#include "gui/core/guiTickCtrl.h"

class GuiTiledDialog : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiTiledDialog);
   static void initPersistFields();

   // Without a valid map of at least nine frames nothing is drawn, not even the children.
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   // The children that tick take the alpha too.
   void setAlphaValue(F32 alpha) override;

   // A name that is not a valid image map warns and keeps the one held. The first map assigned
   // saves the extent of the moment; every assignment snaps that saved size (not the current
   // extent) down to whole corner frames.
   bool setImageMap(const char* name);
   StringTableEntry getImageMapName() const { return mImageMapName; }
   // A name puts the dialog on the canvas layer of that name, when there is one, and is kept
   // either way; an empty name takes the dialog off the layer it names.
   void moveToLayer(const char* layerName);

private:
   static bool setProtectedImageMap(ConsoleObject* object, const char* data);
   // The frames that step along the edges and over the centre, and the corner that snaps the
   // size, all of some size: a zero-sized one would never advance.
   bool skinHasArea() const;
   void renderSkin(const Point2I& offset);

   o2dImageMapPtr mImageMap;
   StringTableEntry mImageMapName = StringTable::insert("");
   bool mSizeSaved = false;
   S32 mSavedWidth = 0;
   S32 mSavedHeight = 0;
};
