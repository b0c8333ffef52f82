/*
 * Draws a panel with a caption bar and keeps its header sizes, shortened caption and drag state.
 * onWake takes the font and the thumb and header sizes from the profile, resizeTo uses them to
 * shorten the caption, and onRender lays out the bar with the same numbers. A press on the bar
 * records the starting bounds, drags compute the new position from them, and the release ends the
 * move. Script callbacks may delete the form while it wakes, sleeps or resizes, so these methods
 * hold a SimObjectPtr to it and test that before touching members again.
 */
#include "gui/controls/guiFormCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "gui/controls/guiMenuBar.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiDefaultControlRender.h"

#include <algorithm>

ImplementConsoleClass(GuiFormCtrl);

namespace
{
   // Rectangles 0 and 1 size the thumb and the bar; 2, 3 and 4 are the bar's left end, middle
   // and right end.
   constexpr U32 CaptionSkinPieces = 5;
   constexpr S32 ThumbPiece = 0;
   constexpr S32 ThumbPressedPiece = 1;
   constexpr S32 BarLeftPiece = 2;
   constexpr S32 BarMiddlePiece = 3;
   constexpr S32 BarRightPiece = 4;

   // Without a skin the thumb and the caption bar are this wide and high.
   constexpr S32 PlainHeader = 20;

   // The shortened caption is built as it was in a 256-byte buffer: at most 252 characters of
   // the caption, then "...".
   constexpr size_t MaxShortenedCaption = 252;

   const char* const EmptyFormText = "[none]";

   ColorF toColorF(const ColorI& color)
   {
      // Channels run from 0 to 255 in ColorI and from 0 to 1 in ColorF, so 51 becomes 0.2.
      return ColorF(color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f, color.alpha / 255.0f);
   }

   S32 textWidth(GFont* font, const char* text)
   {
      // Without a font every text measures 0, so a caption then fits whatever bar has room left.
      return font ? S32(font->getStrWidthPrecise(reinterpret_cast<const UTF8*>(text))) : 0;
   }
}

GuiFormCtrl::GuiFormCtrl()
{
   // The three string table members have no initialiser in the class, so they get their first
   // values here.
   mCaption = StringTable::insert("[none]", true);
   mContentLibrary = StringTable::insert("");
   mContent = StringTable::insert("");
   mMinExtent.set(10, 10);
   mActive = true;
   mIsContainer = true;
   setCanSaveDynamicFields(true);
}

void GuiFormCtrl::initPersistFields()
{
   addField("Caption", TypeCaseString, Offset(mCaption, GuiFormCtrl));
   addField("ContentLibrary", TypeString, Offset(mContentLibrary, GuiFormCtrl));
   addField("Content", TypeString, Offset(mContent, GuiFormCtrl));
   addField("Movable", TypeBool, Offset(mMovable, GuiFormCtrl));
   addField("HasMenu", TypeBool, Offset(mHasMenu, GuiFormCtrl));
   Parent::initPersistFields();
}

bool GuiFormCtrl::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   // A bar that already exists is kept, so adding the form again makes no second one.
   if (!mHasMenu || mMenuBar)
   {
      return true;
   }
   GuiMenuBar* bar = new GuiMenuBar();
   // The fields are set before registerObject, so they are in place when the bar registers.
   setClassField(bar, "profile", "GuiFormMenuBarProfile");
   setClassField(bar, "horizSizing", "right");
   setClassField(bar, "vertSizing", "bottom");
   setClassField(bar, "extent", "16 16");
   setClassField(bar, "minExtent", "16 16");
   setClassField(bar, "position", "0 0");
   setClassField(bar, "class", "FormMenuBarClass");
   if (!bar->registerObject())
   {
      delete bar;
      return true;
   }
   bar->setProcessTicks(true);
   mMenuBar = bar;
   addObject(bar);
   return true;
}

void GuiFormCtrl::onRemove()
{
   // The menu bar stays a registered object of its own.
   if (mMenuBar && mMenuBar->getGroup() == this)
   {
      removeObject(mMenuBar);
   }
   Parent::onRemove();
}

void GuiFormCtrl::addObject(SimObject* object)
{
   // The menu bar uses one of the places: with HasMenu set, a third object is turned away, without
   // it the second. Adding a present member again passes the test. A form with no parent control
   // only warns, and the object is added nowhere.
   const U32 members = mHasMenu ? 2 : 1;
   if (size() >= members && !isMember(object))
   {
      Con::warn("GuiFormCtrl::addObject - Forms may only have one *direct* child - Placing on Parent!");
      if (GuiControl* parent = getParentControl())
      {
         parent->addObject(object);
      }
      return;
   }
   if (GuiControl* child = dynamic_cast<GuiControl*>(object))
   {
      // Of the children only a nested form is marked for saving; the menu bar and ordinary content
      // are not.
      child->setCanSaveFlag(dynamic_cast<GuiFormCtrl*>(child) != nullptr);
   }
   Parent::addObject(object);
}

S32 GuiFormCtrl::getMenuID() const
{
   return mMenuBar ? S32(mMenuBar->getId()) : 0;
}

void GuiFormCtrl::setCaption(const char* caption)
{
   // Only shortenCaption refreshes the short text. Until it runs, a form showing a shortened
   // caption keeps the old one, while a form showing the full caption draws the new one
   // unshortened.
   mCaption = StringTable::insert(caption, true);
}

// ---- Wake and layout ----------------------------------------------------------------------------

bool GuiFormCtrl::onWake()
{
   // The script's onWake may delete the form.
   SimObjectPtr<GuiFormCtrl> self = this;
   // The pointer is read after the parent's call, because that call can run the script that
   // deletes the form.
   if (!Parent::onWake() || !self)
   {
      return false;
   }
   // Font and sizes go back to the plain values first, so nothing from an earlier wake stays when
   // the profile now has no skin.
   mFormFont = Resource<GFont>();
   mThumbWidth = PlainHeader;
   mHeaderHeight = PlainHeader;
   if (!mProfile)
   {
      return true;
   }
   mFormFont = mProfile->getFontResource();
   mProfile->createBitmapArray();
   // Two rectangles are enough for the sizes, while drawing the bar needs all five. Thumbs 18 and
   // 22 high with a font 24 high give a header of 24, so the caption is not taller than its bar.
   if (mProfile->hasBitmapArray(ThumbPressedPiece + 1))
   {
      const Vector<RectI>& pieces = mProfile->getBitmapArrayRects();
      mThumbWidth = std::max(pieces[ThumbPiece].extent.x, pieces[ThumbPressedPiece].extent.x);
      mHeaderHeight = std::max(pieces[ThumbPiece].extent.y, pieces[ThumbPressedPiece].extent.y);
      if (!mFormFont.isNull())
      {
         mHeaderHeight = std::max(mHeaderHeight, S32(mFormFont->getHeight()));
      }
   }
   return true;
}

void GuiFormCtrl::onSleep()
{
   SimObjectPtr<GuiFormCtrl> self = this;
   Parent::onSleep();
   if (self)
   {
      mFormFont = Resource<GFont>();
   }
}

bool GuiFormCtrl::hasCaptionSkin() const
{
   return mProfile && mProfile->hasBitmapArray(CaptionSkinPieces);
}

void GuiFormCtrl::shortenCaption()
{
   GFont* font = mFormFont.getPointer();
   // Needs hasCaptionSkin to hold, as it reads the fifth rectangle. The room is the width onRender
   // gives the text: a form 200 wide with a right end of 10 and a thumb of 20 leaves 170.
   const S32 available =
      mBounds.extent.x - mProfile->getBitmapArrayRects()[BarRightPiece].extent.x - mThumbWidth;
   if (available >= textWidth(font, mCaption))
   {
      mUseSmallCaption = false;
      return;
   }
   mUseSmallCaption = true;
   // Stays empty when not even "..." fits, and the bar then shows no text.
   mSmallCaption.clear();
   const std::string caption(mCaption);
   // Tries the longest text first: "Tools" gives "Tools...", "Tool..." and so on down to "..."
   // alone. The test reads n before lowering it, so the unsigned counter still reaches 0 and then
   // stops.
   for (size_t n = std::min(caption.size(), MaxShortenedCaption) + 1; n-- > 0;)
   {
      const std::string candidate = caption.substr(0, n) + "...";
      if (textWidth(font, candidate.c_str()) < available)
      {
         mSmallCaption = candidate;
         return;
      }
   }
}

void GuiFormCtrl::resizeTo(const Point2I& position, const Point2I& extent)
{
   SimObjectPtr<GuiFormCtrl> self = this;
   Parent::resizeTo(position, extent);
   // A sleeping form has no font to measure with, so it is neither shortened nor reported to the
   // script.
   if (!self || !mAwake || !mProfile || mProfile->getBitmapArrayRects().empty())
   {
      return;
   }
   if (hasCaptionSkin())
   {
      shortenCaption();
   }
   // Must stay last: the handler may delete the form, and no member may be read after it.
   Con::callMethod(this, 1, "onResize");
}

// ---- Drawing ------------------------------------------------------------------------------------

void GuiFormCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   const RectI body(offset.x, offset.y + mHeaderHeight, mBounds.extent.x, mBounds.extent.y - mHeaderHeight);
   if (mProfile && mProfile->mOpaque)
   {
      dgl::drawRectFill(body, mProfile->mFillColor);
   }
   if (mProfile && mProfile->mBorder != 0)
   {
      renderProfileBorder(body, mProfile);
   }
   if (size() < 2 && mProfile)
   {
      dgl::setBitmapModulation(ColorF(0.0f, 0.0f, 0.0f, 1.0f));
      renderJustifiedText(body.point, body.extent, EmptyFormText);
   }
   if (hasCaptionSkin())
   {
      // The text above left the modulation black, which would tint the bar's bitmaps.
      dgl::clearBitmapModulation();
      const Vector<RectI>& pieces = mProfile->getBitmapArrayRects();
      const TextureRecord* texture = mProfile->getTexture().getRecord();
      const RectI& left = pieces[BarLeftPiece];
      const RectI& middle = pieces[BarMiddlePiece];
      const RectI& right = pieces[BarRightPiece];
      const S32 x0 = offset.x + (mHasMenu ? mThumbWidth : mProfile->mBorderThickness + 1);
      const S32 y = offset.y + mHeaderHeight / 2 - middle.extent.y / 2;
      dgl::drawBitmapRegion(texture, Point2I(x0, y), left);
      const S32 x1 = x0 + left.extent.x;
      // The middle fills what the two ends leave. With the form at 0 and 200 wide, x1 at 28 and a
      // right end of 10, it is 162 long and the right end starts at 190. A negative length skips
      // the middle, yet the right end still meets the form's edge.
      const S32 length = offset.x + mBounds.extent.x - right.extent.x - x1;
      if (length > 0)
      {
         dgl::drawBitmapStretchRegion(texture, RectI(x1, y, length, middle.extent.y),
                                      RectI(middle.point.x + 1, middle.point.y, middle.extent.x - 2, middle.extent.y));
      }
      dgl::drawBitmapRegion(texture, Point2I(x1 + length, y), right);
      dgl::setBitmapModulation(toColorF(mBarMouse.over ? mProfile->mFontColorHL : mProfile->mFontColor));
      renderJustifiedText(Point2I(offset.x + mThumbWidth, offset.y),
                          Point2I(mBounds.extent.x - right.extent.x - mThumbWidth, mHeaderHeight),
                          getShownCaption());
   }
   renderChildControls(offset, updateRect);
}

// ---- Mouse --------------------------------------------------------------------------------------

void GuiFormCtrl::onMouseDown(const GuiEventInfo& event)
{
   const Point2I local = globalToLocalCoord(event.mousePoint);
   if (local.y < mHeaderHeight)
   {
      mouseLock();
      mMovingForm = mMovable;
      mBarMouse.depressed = true;
      setUpdate();
   }
   // Drags start from these bounds and this point, not from the last event, so a form held at an
   // edge does not drift from the pointer.
   mPressBounds = mBounds;
   mMouseDownPosition = event.mousePoint;
   if (mMovingForm)
   {
      mouseLock();
      return;
   }
   // Any press that starts no move is passed to the child under it, even one on the bar of a form
   // that cannot move. The form itself is left out, or it would call itself again.
   GuiControl* hit = findHitControlAt(local, event.mousePoint, -1);
   if (hit && hit != this)
   {
      hit->onMouseDown(event);
   }
}

void GuiFormCtrl::onMouseDragged(const GuiEventInfo& event)
{
   GuiControl* parent = getParentControl();
   if (!getRootCanvas() || !parent || !mMovingForm)
   {
      return;
   }
   const Point2I& room = parent->getExtent();
   S32 x = mPressBounds.point.x + (event.mousePoint.x - mMouseDownPosition.x);
   S32 y = mPressBounds.point.y + (event.mousePoint.y - mMouseDownPosition.y);
   // The 0 is applied last, so a form wider than its parent stays at the left edge. A form 200
   // wide in a parent 300 wide can reach 100 at most.
   x = std::max(std::min(x, room.x - mBounds.extent.x), 0);
   y = std::max(std::min(y, room.y - mBounds.extent.y), 0);
   setUpdate();
   // Comes last because the resize can run a script that deletes the form.
   resizeTo(Point2I(x, y), mBounds.extent);
}

void GuiFormCtrl::onMouseUp(const GuiEventInfo&)
{
   if (!mActive)
   {
      return;
   }
   mouseUnlock();
   setUpdate();
   mMovingForm = false;
}

void GuiFormCtrl::onMouseMove(const GuiEventInfo& event)
{
   mBarMouse.moved(globalToLocalCoord(event.mousePoint).y < mHeaderHeight, isMouseLocked());
}

void GuiFormCtrl::onMouseEnter(const GuiEventInfo&)
{
   setUpdate();
   // Entering counts as being over the bar wherever the pointer is; the next move passes the real
   // header test.
   mBarMouse.moved(true, isMouseLocked());
}

void GuiFormCtrl::onMouseLeave(const GuiEventInfo&)
{
   setUpdate();
   mBarMouse.moved(false, isMouseLocked());
}

// ---- Script interface ---------------------------------------------------------------------------

ConsoleMethod(GuiFormCtrl, getMenuID, S32, 2, 2, "Returns the ID of the Form Menu")
{
   return object->getMenuID();
}

ConsoleMethod(GuiFormCtrl, setCaption, void, 3, 3, "setCaption(caption) - Sets the title of the Form Menu")
{
   // The first two arguments are the method name and the object, so the caption is argv[2].
   object->setCaption(argv[2]);
}

void registerGuiFormCtrlMethods()
{
   ConsoleDeclareMethod(GuiFormCtrl, getMenuID);
   ConsoleDeclareMethod(GuiFormCtrl, setCaption);
}
