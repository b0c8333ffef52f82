/*
 * Draws a dialog background from the nine frames of an image map: four corners, repeated edge
 * pieces and a tiled centre. Choosing an image map, by script or by field, snaps the dialog to
 * whole multiples of the top left corner frame, and each render measures the frames again.
 * Rendering runs its checks in a fixed order, first for a valid map with enough frames, then for
 * usable frame sizes, because the drawing code relies on both. The dialog can also be put on a
 * named canvas layer, whose name it remembers.
 */
#include "game/guiTiledDialog.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "game/childAlpha.h"
#include "gui/core/guiCanvas.h"
#include "sim/simManager.h"

ImplementConsoleClass(GuiTiledDialog);

namespace
{
   // The values are frame numbers in the image map, row by row from the top left, so their order
   // must match the skin's.
   enum Frame : U32
   {
      TopLeft = 0,
      Top = 1,
      TopRight = 2,
      Left = 3,
      Centre = 4,
      Right = 5,
      BottomLeft = 6,
      Bottom = 7,
      BottomRight = 8,
      SkinFrameCount = 9
   };
}

void GuiTiledDialog::initPersistFields()
{
   Parent::initPersistFields();
   addProtectedField("imageMap", TypeString, Offset(mImageMapName, GuiTiledDialog), &setProtectedImageMap);
}

bool GuiTiledDialog::setProtectedImageMap(ConsoleObject* object, const char* data)
{
   // setImageMap stores the interned name itself, and only for a valid map, so the answer is false
   // whether or not it succeeded.
   static_cast<GuiTiledDialog*>(object)->setImageMap(data);
   return false;
}

bool GuiTiledDialog::setImageMap(const char* name)
{
   o2dImageMapDatablock* datablock = dynamic_cast<o2dImageMapDatablock*>(Sim::findObject(name));
   // The cast gives null for an object of another type. A refused name leaves the earlier skin,
   // name and size untouched.
   if (!o2dBaseDatablock::isValid(datablock))
   {
      Con::warn("GuiTiledDialog:: - o2dImageMapDatablock Datablock is invalid! (%s)", name);
      return false;
   }
   mImageMap = datablock;
   mImageMapName = StringTable::insert(name);
   // The size is saved once, so every later skin snaps from the first size and not from an already
   // reduced one. A width of 100 becomes 96 with a 32-pixel corner; a 25-pixel corner then gives
   // 100 again, where starting from 96 would give 75.
   if (!mSizeSaved)
   {
      mSavedWidth = mBounds.extent.x;
      mSavedHeight = mBounds.extent.y;
      mSizeSaved = true;
   }
   // A corner of no size cannot snap anything: the dialog keeps its extent.
   const Point2I corner = datablock->getFrameArea(TopLeft).extent;
   if (corner.x > 0 && corner.y > 0)
   {
      mBounds.extent.set(corner.x * (mSavedWidth / corner.x), corner.y * (mSavedHeight / corner.y));
   }
   return true;
}

void GuiTiledDialog::moveToLayer(const char* layerName)
{
   if (layerName[0] != '\0')
   {
      // The name is kept even when no such layer is found.
      mLayerName = StringTable::insert(layerName);
      if (GuiControl* layer = Canvas ? Canvas->findLayer(layerName) : nullptr)
      {
         layer->addObject(this);
      }
      return;
   }
   if (mLayerName[0] == '\0')
   {
      return;
   }
   GuiControl* layer = Canvas ? Canvas->findLayer(mLayerName) : nullptr;
   mLayerName = StringTable::insert("");
   // A dialog that has since moved to another parent stays there; only the name is forgotten.
   if (layer && getGroup() == layer)
   {
      layer->removeObject(this);
   }
}

void GuiTiledDialog::setAlphaValue(F32 alpha)
{
   Parent::setAlphaValue(alpha);
   // The children receive the value read back from the parent class, not the raw argument.
   passAlphaToTickingChildren(*this, getAlphaValue());
}

bool GuiTiledDialog::skinHasArea() const
{
   // The sizes tested here are divisors or loop steps in renderSkin: a zero would divide by zero
   // or repeat an edge loop forever. The other three corners serve only as offsets.
   const Point2I corner = mImageMap->getFrameArea(TopLeft).extent;
   const Point2I centre = mImageMap->getFrameArea(Centre).extent;
   return corner.x > 0 && corner.y > 0 && mImageMap->getFrameArea(Top).extent.x > 0 &&
          mImageMap->getFrameArea(Bottom).extent.x > 0 && mImageMap->getFrameArea(Left).extent.y > 0 &&
          mImageMap->getFrameArea(Right).extent.y > 0 && centre.x > 0 && centre.y > 0;
}

void GuiTiledDialog::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   // Without a usable skin the parent's rendering is skipped as well; a skin that merely lacks
   // area skips only the background.
   if (!o2dBaseDatablock::isValid(mImageMap) || mImageMap->getFrameCount() < SkinFrameCount)
   {
      return;
   }
   dgl::clearBitmapModulation();
   if (skinHasArea())
   {
      renderSkin(offset);
   }
   Parent::onRender(offset, updateRect);
}

void GuiTiledDialog::renderSkin(const Point2I& offset)
{
   const o2dImageMapDatablock& map = *mImageMap;
   Point2I f[SkinFrameCount];
   for (U32 i = 0; i < SkinFrameCount; ++i)
   {
      f[i] = map.getFrameArea(i).extent;
   }
   const auto draw = [&map](U32 frame, S32 x, S32 y) {
      dgl::drawBitmapRegion(map.getFrameTexture(frame).getRecord(), Point2I(x, y), map.getFrameArea(frame));
   };
   const S32 x = offset.x;
   const S32 y = offset.y;
   // Integer division rounds down to whole corners: 100 pixels with a 32-pixel corner are drawn as
   // 96.
   const S32 w = f[TopLeft].x * (mBounds.extent.x / f[TopLeft].x);
   const S32 h = f[TopLeft].y * (mBounds.extent.y / f[TopLeft].y);

   draw(TopLeft, x, y);
   // Edges are drawn whole: the last piece may run under the next corner.
   for (S32 px = x + f[TopLeft].x; px < x + w - f[TopRight].x; px += f[Top].x)
   {
      draw(Top, px, y);
   }
   draw(TopRight, x + w - f[TopRight].x, y);
   for (S32 py = y + f[TopLeft].y; py < y + h - f[BottomLeft].y; py += f[Left].y)
   {
      draw(Left, x, py);
   }
   for (S32 py = y + f[TopRight].y; py < y + h - f[BottomRight].y; py += f[Right].y)
   {
      draw(Right, x + w - f[TopRight].x, py);
   }
   draw(BottomLeft, x, y + h - f[BottomLeft].y);
   for (S32 px = x + f[BottomLeft].x; px < x + w - f[BottomRight].x; px += f[Bottom].x)
   {
      draw(Bottom, px, y + h - f[BottomLeft].y);
   }
   draw(BottomRight, x + w - f[BottomRight].x, y + h - f[BottomRight].y);

   // The centre is drawn last, so only whole tiles that fit between the edges are used: 96 less
   // two 32-pixel sides holds one 20-pixel column. A negative count simply draws nothing.
   const S32 columns = (w - f[Left].x - f[Right].x) / f[Centre].x;
   const S32 rows = (h - f[Bottom].y - f[Top].y) / f[Centre].y;
   for (S32 column = 0; column < columns; ++column)
   {
      for (S32 row = 0; row < rows; ++row)
      {
         draw(Centre, x + f[TopLeft].x + column * f[Centre].x, y + f[TopLeft].y + row * f[Centre].y);
      }
   }
}

ConsoleMethod(GuiTiledDialog, setLayerName, void, 3, 3,
              "(layerName) Puts the dialog on the canvas layer of that name; an empty name takes it off.")
{
   object->moveToLayer(argv[2]);
}

ConsoleMethod(GuiTiledDialog, setImageMap, void, 3, 3, "(imageMapName) The nine-frame skin.")
{
   object->setImageMap(argv[2]);
}

void registerGuiTiledDialog()
{
   ConsoleDeclareClass(GuiTiledDialog);
   ConsoleDeclareMethod(GuiTiledDialog, setLayerName);
   ConsoleDeclareMethod(GuiTiledDialog, setImageMap);
}
