/*
 * Loads a bitmap as a grid of chunk textures on wake, holds it while the control is awake and
 * drops it on sleep. Rendering goes through renderRegion, once for the whole control or once per
 * tile. A new name given while awake passes through a sleep and a wake, so onWake stays the one
 * place that resolves the path and loads it.
 */
#include "gui/controls/guiChunkedBitmapCtrl.h"

#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "math/mMathFn.h"

ImplementConsoleClass(GuiChunkedBitmapCtrl);

void GuiChunkedBitmapCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("GuiChunkedBitmapCtrl");
   addField("bitmap", TypeFilename, Offset(mBitmapName, GuiChunkedBitmapCtrl));
   addField("useVariable", TypeBool, Offset(mUseVariable, GuiChunkedBitmapCtrl));
   addField("tile", TypeBool, Offset(mTile, GuiChunkedBitmapCtrl));
   endGroup("GuiChunkedBitmapCtrl");
}

void GuiChunkedBitmapCtrl::setBitmap(const char* name)
{
   const bool awake = mAwake;
   if (awake)
   {
      onSleep();
   }
   mBitmapName = StringTable::insert(name);
   if (awake)
   {
      onWake();
   }
   setUpdate();
}

bool GuiChunkedBitmapCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   // With useVariable the variable is read only here, so a later change to it shows at the next
   // wake or setBitmap call. A null value becomes an empty string because path[0] is read below.
   const char* path = mBitmapName;
   if (mUseVariable)
   {
      const char* value = getVariable();
      path = value ? value : "";
   }
   mChunkedTexture =
      path[0] ? ChunkedTextureRef(TextureManager::loadChunkedTexture(path)) : ChunkedTextureRef();
   return true;
}

void GuiChunkedBitmapCtrl::onSleep()
{
   mChunkedTexture = ChunkedTextureRef();
   Parent::onSleep();
}

void GuiChunkedBitmapCtrl::renderRegion(const Point2I& origin, const Point2I& size)
{
   const ChunkedTextureRecord* record = mChunkedTexture.getRecord();
   if (!record || record->columns == 0 || record->rows == 0)
   {
      return;
   }
   const U32 chunk = ChunkedTextureRecord::ChunkSize;
   const F32 scaleX = F32(size.x) / F32(record->width);
   const F32 scaleY = F32(size.y) / F32(record->height);
   dgl::setBitmapModulation(ColorF(1.0f, 1.0f, 1.0f, 1.0f));
   for (U32 i = 0; i < record->columns; ++i)
   {
      for (U32 j = 0; j < record->rows; ++j)
      {
         const TextureRef piece = mChunkedTexture.getSubTexture(i, j);
         if (!piece)
         {
            continue;
         }
         // Edges are truncated from positions in the whole bitmap, not summed from chunk widths,
         // so rounding does not build up and neighbours meet. A bitmap 600 wide drawn 200 wide at
         // x 0 gets chunks at 0, 85 and 170, with widths 85, 85 and 30.
         const S32 left = mTruncToS32(F32(origin.x) + F32(chunk * i) * scaleX);
         const S32 top = mTruncToS32(F32(origin.y) + F32(chunk * j) * scaleY);
         const S32 width =
            i + 1 == record->columns
               ? origin.x + size.x - left
               : mTruncToS32(F32(origin.x) + F32(chunk * i + piece->bitmapWidth) * scaleX - F32(left));
         const S32 height =
            j + 1 == record->rows
               ? origin.y + size.y - top
               : mTruncToS32(F32(origin.y) + F32(chunk * j + piece->bitmapHeight) * scaleY - F32(top));
         dgl::drawBitmapStretch(piece.getRecord(), RectI(left, top, width, height), 0.0f);
      }
   }
}

void GuiChunkedBitmapCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   const ChunkedTextureRecord* record = mChunkedTexture.getRecord();
   if (!record)
   {
      GuiControl::onRender(offset, updateRect);
      return;
   }
   if (!mTile)
   {
      renderRegion(offset, mBounds.extent);
   }
   else if (record->width > 0 && record->height > 0)
   {
      // A tile has the bitmap's own size, so renderRegion works at a scale of 1. The size test
      // above also guards the loops, which would never end with a step of 0.
      const Point2I size(S32(record->width), S32(record->height));
      for (S32 y = 0; y < mBounds.extent.y; y += size.y)
      {
         for (S32 x = 0; x < mBounds.extent.x; x += size.x)
         {
            renderRegion(Point2I(offset.x + x, offset.y + y), size);
         }
      }
   }
   renderChildControls(offset, updateRect);
}

ConsoleMethod(
   GuiChunkedBitmapCtrl, setBitmap, void, 3, 3,
   "(string filename)Set the bitmap contained in this control.\n@param filename The location of the "
   "bitmap.\n@return No return value.")
{
   object->setBitmap(argv[2]);
}

void registerGuiChunkedBitmapCtrlMethods()
{
   ConsoleDeclareMethod(GuiChunkedBitmapCtrl, setBitmap);
}
