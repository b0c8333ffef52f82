/*
 * Finds up to four textures from one base name and draws the button with the one that fits its
 * state. setBitmap stores the name at any time but touches textures only while the button is
 * awake, so onWake calls it again to load, and onSleep releases the textures and keeps the name.
 * Drawing and the pixel hit test both ask currentTexture, so the shape that is hit belongs to the
 * look on screen. The text variant changes the drawing alone.
 */
#include "gui/controls/guiBitmapButtonCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "math/mMathFn.h"
#include "platform/platformString.h"

ImplementConsoleClass(GuiBitmapButtonCtrl);
ImplementConsoleClass(GuiBitmapButtonTextCtrl);

GuiBitmapButtonCtrl::GuiBitmapButtonCtrl()
{
   mBitmapName = StringTable::insert("");
   setSize(Point2I(140, 30));
}

void GuiBitmapButtonCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("bitmap", TypeFilename, Offset(mBitmapName, GuiBitmapButtonCtrl));
}

bool GuiBitmapButtonCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   setActiveState(true);
   // This has to follow the parent's wake, since setBitmap returns before loading while mAwake is
   // unset.
   setBitmap(mBitmapName);
   return true;
}

void GuiBitmapButtonCtrl::onSleep()
{
   releaseTextures();
   Parent::onSleep();
}

void GuiBitmapButtonCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   const TextureRef& normal = mTextures[NormalLook];
   // Only a control of exactly 0 by 0 takes the bitmap's size; with one side set, say 0 by 30, it
   // is left alone.
   if (mBounds.extent.x == 0 && mBounds.extent.y == 0 && normal)
   {
      setSize(Point2I(S32(normal->bitmapWidth), S32(normal->bitmapHeight)));
   }
}

void GuiBitmapButtonCtrl::setBitmap(const char* name)
{
   mBitmapName = StringTable::insert(name);
   if (!mAwake)
   {
      return;
   }
   // With a 1024-byte buffer the limit is 1021: such a name, a suffix like _h and the terminator
   // fill it exactly.
   const U32 length = U32(strLength(name));
   if (length == 0)
   {
      releaseTextures();
   }
   else if (length > MaxNameLength)
   {
      // The suffixes would not fit: the button draws without bitmaps rather than with files
      // found under a cut name.
      Con::error(
         "GuiBitmapButtonCtrl::setBitmap - the bitmap name is %u characters long, more than %u: %.64s...",
         length, MaxNameLength, name);
      releaseTextures();
   }
   else
   {
      char buffer[NameBufferSize];
      strCopy(buffer, name);
      // Points at the terminator of the copied name, so each suffix overwrites the one before:
      // ok_n becomes ok_h, then ok_d.
      char* suffix = buffer + length;
      // The normal look is settled first because later ones copy from it. The depressed look
      // copies the highlighted one, so a button with just ok and ok_h shows ok_h while pressed.
      if (!mTextures[NormalLook].set(buffer, BitmapTexture, true))
      {
         strCopy(suffix, "_n");
         mTextures[NormalLook].set(buffer, BitmapTexture, true);
      }
      strCopy(suffix, "_h");
      if (!mTextures[HighlightedLook].set(buffer, BitmapTexture, true))
      {
         mTextures[HighlightedLook] = mTextures[NormalLook];
      }
      strCopy(suffix, "_d");
      if (!mTextures[DepressedLook].set(buffer, BitmapTexture, true))
      {
         mTextures[DepressedLook] = mTextures[HighlightedLook];
      }
      strCopy(suffix, "_i");
      if (!mTextures[InactiveLook].set(buffer, BitmapTexture, true))
      {
         mTextures[InactiveLook] = mTextures[NormalLook];
      }
   }
   setUpdate();
}

void GuiBitmapButtonCtrl::releaseTextures()
{
   for (TextureRef& texture : mTextures)
   {
      texture.unlock();
   }
}

TextureRecord* GuiBitmapButtonCtrl::currentTexture() const
{
   TextureRecord* normal = mTextures[NormalLook].getRecord();
   TextureRecord* shown = normal;
   // Inactive wins over pressed, and pressed or on wins over hover.
   if (!mActive)
   {
      shown = mTextures[InactiveLook].getRecord();
   }
   else if (mDepressed || mStateOn)
   {
      return mTextures[DepressedLook].getRecord();
   }
   else if (mHighlighted)
   {
      shown = mTextures[HighlightedLook].getRecord();
   }
   return shown ? shown : normal;
}

U8 GuiBitmapButtonCtrl::getPixelAlphaAt(F32 x, F32 y)
{
   if (!mPixelPerfect)
   {
      return 255;
   }
   const TextureRecord* texture = currentTexture();
   // Truncation makes 12.9 read column 12. The table is indexed by column first, and a point
   // outside it or a texture without a table counts as opaque.
   const S32 column = mTruncToS32(x);
   const S32 row = mTruncToS32(y);
   // The table has one entry per texel of the bitmap.
   if (texture && texture->alphaTable && column >= 0 && row >= 0 && U32(column) < texture->alphaWidth &&
       U32(row) < texture->alphaHeight)
   {
      return texture->alphaTable[column][row];
   }
   return 255;
}

void GuiBitmapButtonCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   const TextureRecord* texture = currentTexture();
   if (!texture)
   {
      Parent::onRender(offset, updateRect);
      return;
   }
   dgl::clearBitmapModulation();
   dgl::drawBitmapStretch(texture, RectI(offset, mBounds.extent));
   renderChildControls(offset, updateRect);
}

void GuiBitmapButtonTextCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   const TextureRecord* texture = currentTexture();
   if (!texture || !mProfile)
   {
      Parent::onRender(offset, updateRect);
      return;
   }
   // The tint is cleared for the bitmap and set only afterwards for the caption, which takes the
   // normal font colour in every state.
   dgl::clearBitmapModulation();
   dgl::drawBitmapStretch(texture, RectI(offset, mBounds.extent));
   ColorF captionColor;
   captionColor.setFromColorI(mProfile->mFontColor);
   dgl::setBitmapModulation(captionColor);
   renderJustifiedText(captionOffset(offset), mBounds.extent, mButtonText);
   renderChildControls(offset, updateRect);
}

ConsoleMethod(GuiBitmapButtonCtrl, setBitmap, void, 3, 3,
              "(filepath name) Loads a bitmap from a given file\n@return No return value.")
{
   object->setBitmap(argv[2]);
}

void registerGuiBitmapButtonCtrlMethods()
{
   ConsoleDeclareMethod(GuiBitmapButtonCtrl, setBitmap);
}
