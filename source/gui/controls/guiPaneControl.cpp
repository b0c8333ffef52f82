#include "gui/controls/guiPaneControl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "platform/platformString.h"

#include <algorithm>

ImplementConsoleClass(GuiPaneControl);

namespace
{
   enum SkinPiece
   {
      ArrowCollapsed = 0,
      ArrowExpanded = 1,
      BarLeft = 2,
      BarMiddle = 3,
      BarRight = 4
   };
   constexpr S32 PlainHeader = 20;
}

GuiPaneControl::GuiPaneControl()
{
   mMinExtent.set(10, 10);
   mIsContainer = true;
   mActive = true;
   mCaption = StringTable::insert("A Pane");
   mCaptionID = StringTable::insert("");
}

void GuiPaneControl::initPersistFields()
{
   Parent::initPersistFields();
   addField("caption", TypeString, Offset(mCaption, GuiPaneControl));
   addField("captionID", TypeString, Offset(mCaptionID, GuiPaneControl));
   addField("collapsable", TypeBool, Offset(mCollapsable, GuiPaneControl));
   addField("barBehindText", TypeBool, Offset(mBarBehindText, GuiPaneControl));
}

bool GuiPaneControl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   mPaneFont = mProfile ? mProfile->getFontResource() : Resource<GFont>();
   if (mCaptionID[0])
   {
      setCaptionIDByName(mCaptionID);
   }
   mArrowWidth = PlainHeader;
   mHeaderHeight = PlainHeader;
   // Both arrows are measured, so a skin needs both to count.
   if (mProfile && mProfile->createBitmapArray() > ArrowExpanded)
   {
      const Vector<RectI>& rects = mProfile->getBitmapArrayRects();
      mArrowWidth = std::max(rects[ArrowCollapsed].extent.x, rects[ArrowExpanded].extent.x);
      mHeaderHeight = std::max(rects[ArrowCollapsed].extent.y, rects[ArrowExpanded].extent.y);
      if (GFont* font = mPaneFont.getPointer())
      {
         mHeaderHeight = std::max(mHeaderHeight, S32(font->getHeight()));
      }
   }
   return true;
}

void GuiPaneControl::setCaptionIDByName(const char* name)
{
   const S32 id = Con::getIntVariable(name, -1);
   if (id == -1)
   {
      return;
   }
   mCaptionID = StringTable::insert(name);
   setCaptionFromLangID(id);
}

void GuiPaneControl::setCaptionFromLangID(S32 id)
{
   if (const char* text = getLangString(id))
   {
      mCaption = StringTable::insert(text);
   }
}

void GuiPaneControl::resizeTo(const Point2I& position, const Point2I& extent)
{
   setUpdate();
   mBounds.point = position;
   mBounds.extent.set(std::max(extent.x, mMinExtent.x), std::max(extent.y, mMinExtent.y));
   mSavedExtent.x = mBounds.extent.x;
   SimObjectPtr<GuiPaneControl> self = this;
   if (GuiControl* parent = getParentControl())
   {
      parent->childResized(this);
   }
   if (!self)
   {
      return;
   }
   setUpdate();
   GuiControl* child = empty() ? nullptr : dynamic_cast<GuiControl*>(first());
   if (!mCollapsed && child)
   {
      child->resizeTo(Point2I(0, mHeaderHeight), Point2I(extent.x, extent.y - mHeaderHeight));
   }
}

void GuiPaneControl::setCollapsed(bool collapse)
{
   if (empty() || !mCollapsable || collapse == mCollapsed)
   {
      return;
   }
   SimObjectPtr<GuiPaneControl> self = this;
   if (collapse)
   {
      mSavedExtent = mBounds.extent;
      mCollapsed = true;
      resizeTo(mBounds.point, Point2I(mBounds.extent.x, mHeaderHeight));
   }
   else
   {
      mCollapsed = false;
      resizeTo(mBounds.point, mSavedExtent);
   }
   if (!self || empty())
   {
      return;
   }
   if (GuiControl* child = dynamic_cast<GuiControl*>(first()))
   {
      child->setVisibility(!collapse);
   }
}

bool GuiPaneControl::inHeader(const GuiEventInfo& event) const
{
   return globalToLocalCoord(event.mousePoint).y < mHeaderHeight;
}

void GuiPaneControl::onMouseMove(const GuiEventInfo& event)
{
   mBarMouse.moved(inHeader(event), isMouseLocked());
}

void GuiPaneControl::onMouseEnter(const GuiEventInfo&)
{
   setUpdate();
   mBarMouse.moved(true, isMouseLocked());
}

void GuiPaneControl::onMouseLeave(const GuiEventInfo&)
{
   setUpdate();
   mBarMouse.moved(false, isMouseLocked());
}

void GuiPaneControl::onMouseDown(const GuiEventInfo& event)
{
   if (!mCollapsable || !inHeader(event))
   {
      return;
   }
   mouseLock();
   mBarMouse.depressed = true;
   setUpdate();
}

void GuiPaneControl::onMouseUp(const GuiEventInfo& event)
{
   if (!mActive || !mCollapsable)
   {
      return;
   }
   mouseUnlock();
   setUpdate();
   if (inHeader(event) && mBarMouse.depressed)
   {
      setCollapsed(!mCollapsed);
   }
}

U32 GuiPaneControl::drawCaption(const Point2I& offset)
{
   GFont* font = mPaneFont.getPointer();
   if (!font)
   {
      return 0;
   }
   const ColorI& color = mBarMouse.over ? mProfile->mFontColorHL : mProfile->mFontColor;
   dgl::setBitmapModulation(ColorF(color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f, color.alpha / 255.0f));
   return dgl::drawText(font, Point2I(offset.x + mArrowWidth, offset.y), reinterpret_cast<const UTF8*>(mCaption),
                        mProfile->mFontColors);
}

void GuiPaneControl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   if (!mProfile)
   {
      return;
   }
   const Vector<RectI>& rects = mProfile->getBitmapArrayRects();
   const TextureRecord* texture = mProfile->getTexture().getRecord();
   if (mCollapsable && mProfile->hasBitmapArray(ArrowExpanded + 1))
   {
      const RectI& arrow = rects[mCollapsed ? ArrowCollapsed : ArrowExpanded];
      dgl::drawBitmapStretchRegion(texture, RectI(offset, arrow.extent), arrow);
   }
   U32 textWidth = 0;
   if (!mBarBehindText)
   {
      textWidth = drawCaption(offset);
   }
   if (mProfile->hasBitmapArray(BarRight + 1))
   {
      dgl::clearBitmapModulation();
      const RectI& left = rects[BarLeft];
      const RectI& middle = rects[BarMiddle];
      const RectI& right = rects[BarRight];
      const S32 y = offset.y + mHeaderHeight / 2 - middle.extent.y / 2;
      const S32 x0 = offset.x + mArrowWidth + S32(textWidth);
      dgl::drawBitmapRegion(texture, Point2I(x0, y), left);
      const S32 x1 = x0 + left.extent.x;
      const S32 length = offset.x + mBounds.extent.x - right.extent.x - x1;
      if (length > 0)
      {
         dgl::drawBitmapStretchRegion(texture, RectI(x1, y, length, middle.extent.y),
                                      RectI(middle.point.x + 1, middle.point.y, middle.extent.x - 2, middle.extent.y));
      }
      dgl::drawBitmapRegion(texture, Point2I(x1 + length, y), right);
   }
   if (mBarBehindText)
   {
      drawCaption(offset);
   }
   if (!mCollapsed)
   {
      renderChildControls(offset, updateRect);
   }
}

ConsoleMethod(GuiPaneControl, setCollapsed, void, 3, 3,
              "(bool collapsed) Sets the controls \"collapsed\" property\n@param collapsed True if the control is to be "
              "collapsed@return No return value.")
{
   object->setCollapsed(strToBool(argv[2]));
}

void registerGuiPaneControlMethods()
{
   ConsoleDeclareMethod(GuiPaneControl, setCollapsed);
}
