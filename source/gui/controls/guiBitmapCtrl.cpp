/*
 * Keeps one texture for a bitmap name and draws it stretched or tiled, then an outline and the
 * children. The field setter, the script method and onWake all go through setBitmap, which loads
 * at once whether or not the control is awake; onSleep drops the texture but keeps the name for
 * the next wake. The start point is read by the tiling and is reduced to a byte before it is
 * stored.
 */
#include "gui/controls/guiBitmapCtrl.h"

#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "platform/platformString.h"
#include "dgl/dgl.h"

ImplementConsoleClass(GuiBitmapCtrl);

namespace
{
   // Taken as a remainder, so the smallest integers need no long walk up to 0.
   S32 wrapToByte(S64 value)
   {
      // The second step lifts negative remainders: -8 stays -8 at first, then becomes 248, while
      // 256 gives 0.
      return S32(((value % 256) + 256) % 256);
   }
}

void GuiBitmapCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("GuiBitmapCtrl");
   addProtectedField("bitmap", TypeFilename, Offset(mBitmapName, GuiBitmapCtrl), &setProtectedBitmap);
   addField("wrap", TypeBool, Offset(mWrap, GuiBitmapCtrl));
   endGroup("GuiBitmapCtrl");
}

bool GuiBitmapCtrl::setProtectedBitmap(ConsoleObject* object, const char* data)
{
   static_cast<GuiBitmapCtrl*>(object)->setBitmap(data);
   // setBitmap has already stored the name, so nothing is left for the field code to write.
   return false;
}

void GuiBitmapCtrl::setBitmap(const char* name)
{
   mBitmapName = StringTable::insert(name ? name : "");
   if (mBitmapName[0])
   {
      mTextureHandle = TextureRef(TextureManager::loadTexture(mBitmapName, BitmapTexture, true, false));
   }
   else
   {
      mTextureHandle.unlock();
   }
   setUpdate();
}

void GuiBitmapCtrl::setStartPoint(S32 x, S32 y)
{
   // Sixty-four bits keep the sum from overflowing when a script passes a coordinate near the
   // 32-bit limit. With a 64-wide bitmap, -40 becomes -40 + 32 = -8 and is stored as 248.
   S64 startX = x;
   S64 startY = y;
   if (mTextureHandle)
   {
      startX += mTextureHandle->bitmapWidth >> 1;
      startY += mTextureHandle->bitmapHeight >> 1;
   }
   mStartPoint = Point2I(wrapToByte(startX), wrapToByte(startY));
}

bool GuiBitmapCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   setActiveState(true);
   setBitmap(mBitmapName);
   return true;
}

void GuiBitmapCtrl::onSleep()
{
   mTextureHandle.unlock();
   Parent::onSleep();
}

void GuiBitmapCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   if (!mWrap && mBounds.extent.x == 0 && mBounds.extent.y == 0 && mTextureHandle)
   {
      resizeTo(mBounds.point,
               Point2I(S32(mTextureHandle->bitmapWidth), S32(mTextureHandle->bitmapHeight)));
   }
}

void GuiBitmapCtrl::renderTiles(const Point2I& offset, const TextureRecord* texture)
{
   const S32 width = S32(texture->bitmapWidth);
   const S32 height = S32(texture->bitmapHeight);
   // The extra tile covers the strip opened by shifting left. For a width of 100 and tiles of 64
   // the bound is 2.56, so three columns are drawn; even shifted by 63 they reach 129.
   const F32 columns = F32(mBounds.extent.x) / F32(width) + 1.0f;
   const F32 rows = F32(mBounds.extent.y) / F32(height) + 1.0f;
   // setStartPoint stores no negative values, so the shift is not negative either and stays below
   // one tile.
   const S32 shiftX = mStartPoint.x % width;
   const S32 shiftY = mStartPoint.y % height;
   const RectI source(0, 0, width, height);
   for (S32 row = 0; F32(row) < rows; ++row)
   {
      for (S32 column = 0; F32(column) < columns; ++column)
      {
         const RectI tile(offset.x + column * width - shiftX, offset.y + row * height - shiftY, width, height);
         dgl::drawBitmapStretchRegion(texture, tile, source);
      }
   }
}

void GuiBitmapCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   const RectI bounds(offset, mBounds.extent);
   if (mTextureHandle)
   {
      dgl::clearBitmapModulation();
      if (mWrap)
      {
         renderTiles(offset, mTextureHandle.getRecord());
      }
      else
      {
         dgl::drawBitmapStretch(mTextureHandle.getRecord(), bounds);
      }
   }
   // Drawn after the bitmap so the outline stays on top of it.
   if (mProfile && (mProfile->mBorder != 0 || !mTextureHandle))
   {
      dgl::drawRect(bounds, mProfile->mBorderColor);
   }
   renderChildControls(offset, updateRect);
}

ConsoleMethod(GuiBitmapCtrl, setValue, void, 4, 4, "(int xAxis, int yAxis)Set the offset of the bitmap.\n@return No return value.")
{
   object->setStartPoint(strToInt(argv[2]), strToInt(argv[3]));
}

ConsoleMethod(GuiBitmapCtrl, setBitmap, void, 3, 3,
              "( pathName ) Use the setBitmap method to change the bitmap this control uses.\n@param pathName A path "
              "to a new texture for this control. Limited to 256x256.\n@return No return value")
{
   object->setBitmap(argv[2]);
}

void registerGuiBitmapCtrlMethods()
{
   ConsoleDeclareMethod(GuiBitmapCtrl, setValue);
   ConsoleDeclareMethod(GuiBitmapCtrl, setBitmap);
}
