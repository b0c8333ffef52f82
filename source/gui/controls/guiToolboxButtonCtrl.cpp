/*
 * Keeps three bitmap names and three textures in step through one shared routine, setBitmap. A
 * name can be set at any time, but its texture is loaded only while the button is awake; waking
 * sends the stored names through the same setters, and sleeping lets the textures go while the
 * names stay. Drawing picks at most one backing bitmap from the button's state, then puts the
 * normal bitmap or the caption over it, then the child controls.
 */
#include "gui/controls/guiToolboxButtonCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"

ImplementConsoleClass(GuiToolboxButtonCtrl);

GuiToolboxButtonCtrl::GuiToolboxButtonCtrl()
{
   mNormalBitmapName = StringTable::insert("");
   mLoweredBitmapName = StringTable::insert("sceneeditor/client/images/buttondown");
   mHoverBitmapName = StringTable::insert("sceneeditor/client/images/buttonup");
   mMinExtent = Point2I(16, 16);
   setSize(Point2I(48, 48));
   mButtonType = RadioButton;
   mTipHoverTime = 100;
}

void GuiToolboxButtonCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("normalBitmap", TypeFilename, Offset(mNormalBitmapName, GuiToolboxButtonCtrl));
   addField("loweredBitmap", TypeFilename, Offset(mLoweredBitmapName, GuiToolboxButtonCtrl));
   addField("hoverBitmap", TypeFilename, Offset(mHoverBitmapName, GuiToolboxButtonCtrl));
}

bool GuiToolboxButtonCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   setActiveState(true);
   // The setters load only while mAwake is set, so these calls have to follow the parent's wake.
   setNormalBitmap(mNormalBitmapName);
   setLoweredBitmap(mLoweredBitmapName);
   setHoverBitmap(mHoverBitmapName);
   return true;
}

void GuiToolboxButtonCtrl::onSleep()
{
   // The names are kept, so the next wake can load the same bitmaps again.
   mNormalTexture.unlock();
   mLoweredTexture.unlock();
   mHoverTexture.unlock();
   Parent::onSleep();
}

void GuiToolboxButtonCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   // An extent of 0 by 0 after an edit makes the button take the normal bitmap's size, which is
   // known only while that texture is loaded.
   if (mBounds.extent.x == 0 && mBounds.extent.y == 0 && mNormalTexture)
   {
      setSize(Point2I(S32(mNormalTexture->bitmapWidth), S32(mNormalTexture->bitmapHeight)));
   }
}

void GuiToolboxButtonCtrl::setNormalBitmap(const char* name)
{
   setBitmap(mNormalBitmapName, mNormalTexture, name);
}

void GuiToolboxButtonCtrl::setLoweredBitmap(const char* name)
{
   setBitmap(mLoweredBitmapName, mLoweredTexture, name);
}

void GuiToolboxButtonCtrl::setHoverBitmap(const char* name)
{
   setBitmap(mHoverBitmapName, mHoverTexture, name);
}

void GuiToolboxButtonCtrl::setBitmap(StringTableEntry& name, TextureRef& texture, const char* newName)
{
   // name refers to one of the three members, so an asleep button remembers the choice for onWake.
   // newName is read below and must not be null.
   name = StringTable::insert(newName);
   if (!mAwake)
   {
      return;
   }
   if (newName[0] != '\0')
   {
      texture.set(newName, BitmapTexture, true);
   }
   else
   {
      texture.unlock();
   }
   setUpdate();
}

void GuiToolboxButtonCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   const RectI bounds(offset, mBounds.extent);
   const TextureRef* under = nullptr;
   // Pressed or on outranks hovering, and an inactive button gets no backing at all.
   if (mActive && (mDepressed || mStateOn))
   {
      under = &mLoweredTexture;
   }
   else if (mActive && mHighlighted)
   {
      under = &mHoverTexture;
   }
   // The chosen texture may have nothing loaded, so both the choice and the texture are tested.
   if (under && *under)
   {
      dgl::clearBitmapModulation();
      dgl::drawBitmapStretch(under->getRecord(), bounds);
   }
   if (mNormalTexture)
   {
      dgl::clearBitmapModulation();
      // Centres the bitmap at its own size: in a 48 pixel button a 32 pixel bitmap starts at 24 -
      // 16 = 8, and a 64 pixel one at -8, hanging over both edges.
      const Point2I corner(offset.x + mBounds.extent.x / 2 - S32(mNormalTexture->bitmapWidth) / 2,
                           offset.y + mBounds.extent.y / 2 - S32(mNormalTexture->bitmapHeight) / 2);
      dgl::drawBitmap(mNormalTexture.getRecord(), corner);
   }
   else if (mProfile)
   {
      ColorF captionColor;
      captionColor.setFromColorI(mProfile->mFontColor);
      dgl::setBitmapModulation(captionColor);
      renderJustifiedText(captionOffset(offset), mBounds.extent, mButtonText);
   }
   // Children come last so that they lie on top of the bitmaps and the caption.
   renderChildControls(offset, updateRect);
}

ConsoleMethod(
   GuiToolboxButtonCtrl, setNormalBitmap, void, 3, 3,
   "( filepath name ) Sets the bitmap that shows when the button is active@param name The path of the "
   "desired bitmap file\n@return No Return Value.")
{
   // Works on an asleep button too: the name is stored now and the bitmap loaded on waking.
   object->setNormalBitmap(argv[2]);
}

ConsoleMethod(
   GuiToolboxButtonCtrl, setLoweredBitmap, void, 3, 3,
   "( filepath name ) Sets the bitmap that shows when the button is disabled@param name The path of the "
   "desired bitmap file\n@return No Return Value.")
{
   object->setLoweredBitmap(argv[2]);
}

ConsoleMethod(
   GuiToolboxButtonCtrl, setHoverBitmap, void, 3, 3,
   "( filepath name ) Sets the bitmap that shows when the button is disabled@param name The path of the "
   "desired bitmap file\n@return No Return Value.")
{
   object->setHoverBitmap(argv[2]);
}

void registerGuiToolboxButtonCtrlMethods()
{
   ConsoleDeclareMethod(GuiToolboxButtonCtrl, setNormalBitmap);
   ConsoleDeclareMethod(GuiToolboxButtonCtrl, setLoweredBitmap);
   ConsoleDeclareMethod(GuiToolboxButtonCtrl, setHoverBitmap);
}
