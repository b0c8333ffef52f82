/*
 * Turns a mouse position or a script value into a number within mRange and draws a thumb, tick
 * marks and the number itself. Mouse presses, drags, script calls and waking all end in
 * applyValue, which snaps, clamps, stores, moves the thumb and updates the bound variable before
 * any command runs. valueAt and placeThumb are inverses of each other and share mTrackInset and
 * mTrackShrink, so a change to one needs the same change in the other. Rendering reads the stored
 * thumb rectangle and picks bitmaps or plain lines by the profile.
 */
#include "gui/controls/guiSliderCtrl.h"

#include "audio/audio.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "gui/core/guiDefaultControlRender.h"
#include "math/mMathFn.h"
#include "math/mathTypes.h"
#include "platform/platformString.h"
#include "sim/simObjectPtr.h"
#include "windows/glFunctions.h"

ImplementConsoleClass(GuiSliderCtrl);

namespace
{
   // These values index the profile's bitmap rectangles directly, so their order must match the
   // order of the pieces in the skin.
   enum BitmapPiece
   {
      TrackLeft = 0,
      TrackMiddle = 1,
      TrackRight = 2,
      Thumb = 3,
      ThumbHighlighted = 4
   };

   // True when either of the two lowest modifier bits is set; the mouse handlers then skip
   // snapping.
   bool shiftHeld(const GuiEventInfo& event)
   {
      return (event.modifier & 3) != 0;
   }

   // Where tick i of count intervals falls along a run of length pixels.
   S32 tickAt(S32 length, U32 ticks, U32 i)
   {
      return mTruncToS32(F32(length) / F32(ticks + 1) * F32(i));
   }
}

GuiSliderCtrl::GuiSliderCtrl()
{
   mActive = true;
}

void GuiSliderCtrl::initPersistFields()
{
   // The fields are written straight into the members, so a loaded value is neither clamped nor
   // shown by the thumb until onWake applies it.
   Parent::initPersistFields();
   addGroup("Slider");
   addField("range", TypePoint2F, Offset(mRange, GuiSliderCtrl));
   addField("ticks", TypeS32, Offset(mTicks, GuiSliderCtrl));
   addField("value", TypeF32, Offset(mValue, GuiSliderCtrl));
   endGroup("Slider");
}

U32 GuiSliderCtrl::tickCount() const
{
   // A negative count becomes 0, which keeps the divisor tickCount() + 1 at 1 or more.
   return mTicks > 0 ? U32(mTicks) : 0;
}

// Rounds to the nearest of the ticks + 1 equal steps. With range 0 to 10 and 4 ticks the step is
// 2, so 5.1 gives 2.55 + 0.5, truncated to 3, and returns 6.
F32 GuiSliderCtrl::snapped(F32 value) const
{
   const F32 step = (mRange.y - mRange.x) / F32(tickCount() + 1);
   // An empty range would otherwise divide by zero below.
   if (step == 0.0f)
   {
      return mRange.x;
   }
   const S32 steps = mTruncToS32((value - mRange.x) / step + 0.5f);
   return mRange.x + step * F32(steps);
}

F32 GuiSliderCtrl::clamped(F32 value) const
{
   // A value that is not a number ends at the minimum too.
   if (!(value >= mRange.x))
   {
      return mRange.x;
   }
   return value > mRange.y ? mRange.y : value;
}

// Clamping follows snapping, so the stored value stays in range whatever the rounding gave. The
// alt command comes last because its script may delete this object; no member may be touched after
// it.
void GuiSliderCtrl::applyValue(F32 value, bool snap, bool skipAltCommand)
{
   if (snap && mTicks >= 2)
   {
      value = snapped(value);
   }
   mValue = clamped(value);
   placeThumb();
   setVariable(mValue);
   setUpdate();
   if (!skipAltCommand)
   {
      runAltCommand();
   }
}

void GuiSliderCtrl::placeThumb()
{
   const S32 width = mThumbSize.x;
   const S32 height = mThumbSize.y;
   const F32 span = mRange.y - mRange.x;
   // An empty range keeps the thumb at the start.
   const F32 along = span == 0.0f ? 0.0f : (mValue - mRange.x) / span;
   if (isHorizontal())
   {
      // Once setThumbSize has run, travel is the width less one thumb. For extent 100 and thumb
      // width 8 it is 92; the middle value gives x 46 and a left edge of 42, and the renderers add
      // the inset of 4 to draw it from 46 to 54, centred on 50.
      const S32 travel = mBounds.extent.x - (width + mTrackShrink) / 2;
      const S32 x = mTruncToS32(along * F32(travel));
      // With the number shown, the thumb moves to the top edge to leave room for the text below
      // it.
      const S32 centreY = mDisplayValue ? height / 2 : mBounds.extent.y / 2;
      mThumb = RectI(x - width / 2, centreY - height / 2, width, height);
   }
   else
   {
      const S32 y = mTruncToS32(along * F32(mBounds.extent.y));
      // A vertical slider turns the thumb a quarter, so width and height swap places.
      mThumb = RectI(mBounds.extent.x / 2 - height / 2, y - width / 2, height, width);
   }
}

void GuiSliderCtrl::setThumbSize(const Point2I& size)
{
   mThumbSize = size;
   mTrackShrink = size.x;
   mTrackInset = size.x / 2;
   placeThumb();
}

// Null counts as 0 before clamping. Script values are not snapped, so they may rest between ticks,
// and they run the alt command but not the main command.
void GuiSliderCtrl::setScriptValue(const char* value)
{
   applyValue(value ? strToFloat(value) : 0.0f, false, false);
}

bool GuiSliderCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   GFont* font = mProfile ? mProfile->getFont() : nullptr;
   const S32 fontHeight = font ? S32(font->getHeight()) : 0;
   // Must be settled before applyValue, since placeThumb reads it. A font height of 14 and a thumb
   // height of 20 need a control at least 30 high.
   mDisplayValue = mBounds.extent.y >= fontHeight + mThumbSize.y - 4 ? 1 : 0;
   // Brings the stored value into range and places the thumb without running the alt command, as
   // waking is not a change by the user.
   applyValue(mValue, false, true);
   mUseBitmaps = mProfile && mProfile->createBitmapArray() >= S32(BitmapPieces) ? 1 : 0;
   return true;
}

// The result may lie outside the range when the pointer is beyond the track; applyValue clamps it.
// A track of zero length gives the minimum.
F32 GuiSliderCtrl::valueAt(const GuiEventInfo& event)
{
   const Point2I local = globalToLocalCoord(event.mousePoint);
   F32 fraction = 0.0f;
   if (isHorizontal())
   {
      const S32 length = mBounds.extent.x - mTrackShrink;
      fraction = length == 0 ? 0.0f : F32(local.x - mTrackInset) / F32(length);
   }
   else if (mBounds.extent.y != 0)
   {
      fraction = F32(local.y) / F32(mBounds.extent.y);
   }
   return mRange.x + fraction * (mRange.y - mRange.x);
}

void GuiSliderCtrl::onMouseDown(const GuiEventInfo& event)
{
   if (!takesMouse())
   {
      return;
   }
   mouseLock();
   becomeFirstResponder();
   mDepressed = 1;
   // The alt command may run script that deletes the slider; this pointer then turns null, and
   // runCommand is skipped.
   SimObjectPtr<GuiSliderCtrl> self = this;
   applyValue(valueAt(event), !shiftHeld(event), false);
   if (self)
   {
      runCommand();
   }
}

void GuiSliderCtrl::onMouseDragged(const GuiEventInfo& event)
{
   if (!takesMouse())
   {
      return;
   }
   const bool shift = shiftHeld(event);
   // The value is worked out before the script callback, and applyValue clamps it again afterwards
   // in case the callback changed the range.
   F32 value = clamped(valueAt(event));
   if (!shift && mTicks >= 3)
   {
      value = snapped(value);
   }
   SimObjectPtr<GuiSliderCtrl> self = this;
   if (isScriptMethod("onMouseDragged"))
   {
      Con::callMethod(this, 1, "onMouseDragged");
      if (!self)
      {
         return;
      }
   }
   applyValue(value, !shift, false);
   if (self)
   {
      runCommand();
   }
}

void GuiSliderCtrl::onMouseUp(const GuiEventInfo&)
{
   if (!takesMouse())
   {
      return;
   }
   // The press state and the lock are released before the command, so its script finds the drag
   // already over.
   mDepressed = 0;
   mouseUnlock();
   runCommand();
}

void GuiSliderCtrl::onMouseEnter(const GuiEventInfo&)
{
   setUpdate();
   // Coming back during a drag restores the pressed look without the hover sound, which is only
   // for a fresh entry to an active slider.
   if (isMouseLocked())
   {
      mDepressed = 1;
      mHighlighted = 1;
   }
   else if (mActive)
   {
      if (mProfile && mProfile->mSoundButtonOver)
      {
         alxPlayHandle(alxCreateSourceFromProfile(mProfile->mSoundButtonOver, nullptr));
      }
      mHighlighted = 1;
   }
}

void GuiSliderCtrl::onMouseLeave(const GuiEventInfo&)
{
   setUpdate();
   // Leaving keeps the mouse lock, so the drag can go on and onMouseEnter can restore the pressed
   // state.
   if (isMouseLocked())
   {
      mDepressed = 0;
   }
   mHighlighted = 0;
}

void GuiSliderCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   if (mProfile)
   {
      // The array and texture are checked again at each draw, because renderBitmapLook indexes the
      // pieces without checks of its own.
      if (mUseBitmaps && mProfile->hasBitmapArray(BitmapPieces) && mProfile->getTexture())
      {
         renderBitmapLook(offset);
      }
      else
      {
         renderLineLook(offset);
      }
      // Tested after the look is drawn, because renderLineLook clears the flag for a vertical
      // slider and so drops the text in the same frame.
      if (mDisplayValue)
      {
         renderValueText(offset);
      }
   }
   renderChildControls(offset, updateRect);
}

void GuiSliderCtrl::renderBitmapLook(const Point2I& offset)
{
   const S32 width = mBounds.extent.x;
   const S32 height = mBounds.extent.y;
   const U32 ticks = tickCount();
   if (ticks > 0)
   {
      const S32 middle = offset.y + height / 2;
      const S32 length = width - 9;
      glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
      glBegin(GL_LINES);
      // Draws ticks + 2 marks, both ends included: width 109 and 4 ticks give marks 20 pixels
      // apart. The second pass repeats them in a light colour one pixel to the right for an
      // engraved look.
      for (U32 i = 0; i <= ticks + 1; i++)
      {
         const S32 x = offset.x + 6 + tickAt(length, ticks, i);
         glVertex2i(x, middle + 5);
         glVertex2i(x, middle + 12);
      }
      glEnd();
      glColor4f(0.9f, 0.9f, 0.9f, 1.0f);
      glBegin(GL_LINES);
      for (U32 i = 0; i <= ticks + 1; i++)
      {
         const S32 x = offset.x + 6 + tickAt(length, ticks, i) + 1;
         glVertex2i(x, middle + 6);
         glVertex2i(x, middle + 14);
      }
      glEnd();
   }

   // Clears any tint left by earlier drawing, so the pieces keep their own colours.
   dgl::clearBitmapModulation();
   const Vector<RectI>& pieces = mProfile->getBitmapArrayRects();
   const TextureRecord* texture = mProfile->getTexture().getRecord();
   const RectI& left = pieces[TrackLeft];
   const RectI& middle = pieces[TrackMiddle];
   const RectI& right = pieces[TrackRight];
   const S32 top = offset.y + height / 4;
   dgl::drawBitmapRegion(texture, Point2I(offset.x, top), left);
   dgl::drawBitmapRegion(texture, Point2I(offset.x + width - right.extent.x, top), right);
   // The middle piece's outer texel columns would bleed the separators into the stretch.
   const RectI middleInside(middle.point.x + 1, middle.point.y, middle.extent.x - 2, middle.extent.y);
   dgl::drawBitmapStretchRegion(
      texture, RectI(offset.x + left.extent.x, top, width - right.extent.x - left.extent.x, middle.extent.y),
      middleInside);
   const RectI& thumb = pieces[mHighlighted ? ThumbHighlighted : Thumb];
   dgl::drawBitmapRegion(texture, Point2I(offset.x + mTrackInset + mThumb.point.x, offset.y), thumb);
}

void GuiSliderCtrl::renderLineLook(const Point2I& offset)
{
   const S32 width = mBounds.extent.x;
   const S32 height = mBounds.extent.y;
   const U32 ticks = tickCount();
   glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
   glBegin(GL_LINES);
   if (isHorizontal())
   {
      // Follows the same choice of centre as placeThumb, so the line runs through the middle of
      // the thumb.
      const S32 y = offset.y + (mDisplayValue ? mThumbSize.y / 2 : height / 2);
      glVertex2i(offset.x + 5, y);
      glVertex2i(offset.x + 5 + width - 10, y);
      for (U32 i = 0; i <= ticks + 1; i++)
      {
         // With width 111 the marks span 100 pixels, from 5 to 105, while the line itself ends at
         // 106.
         const S32 x = offset.x + 5 + tickAt(width - 11, ticks, i);
         glVertex2i(x, y - 5);
         glVertex2i(x, y + 5);
      }
   }
   else
   {
      const S32 x = offset.x + 5 + (width - 10) / 2;
      glVertex2i(x, offset.y);
      glVertex2i(x, offset.y + height);
      for (U32 i = 0; i <= ticks + 1; i++)
      {
         const S32 y = offset.y + tickAt(height - 1, ticks, i);
         glVertex2i(x - 5, y);
         glVertex2i(x + 5, y);
      }
      // The value text has no room beside a vertical track.
      mDisplayValue = 0;
   }
   glEnd();
   renderRaisedBox(RectI(offset.x + mTrackInset + mThumb.point.x, offset.y + mThumb.point.y, mThumb.extent.x,
                         mThumb.extent.y),
                   mProfile);
}

void GuiSliderCtrl::renderValueText(const Point2I& offset)
{
   GFont* font = mProfile->getFont();
   if (!font)
   {
      return;
   }
   char text[32];
   // Three significant digits: 0.12345 shows as 0.123.
   strFormat(text, sizeof(text), "%0.3g", mValue);
   const S32 textWidth = S32(font->getStrWidthPrecise(reinterpret_cast<const UTF8*>(text)));
   S32 x = offset.x + mTrackInset + mThumb.point.x + mThumb.extent.x / 2 - textWidth / 2;
   if (x < offset.x)
   {
      x = offset.x;
   }
   // This check comes second, so when the text is wider than the slider its right end stays inside
   // and its left end sticks out.
   if (x > offset.x + mBounds.extent.x - textWidth)
   {
      x = offset.x + mBounds.extent.x - textWidth;
   }
   const S32 y = offset.y + mThumb.point.y + mThumb.extent.y - 2;
   ColorF modulation;
   modulation.setFromColorI(mProfile->mFontColor);
   dgl::setBitmapModulation(modulation);
   dgl::drawText(font, Point2I(x, y), reinterpret_cast<const UTF8*>(text), mProfile->mFontColors);
}

ConsoleMethod(
   GuiSliderCtrl, getValue, F32, 2, 2,
   "() Use the getValue method to get the current value of the slider.\n@return Returns current value "
   "of control (position of slider)")
{
   return object->getValue();
}

ConsoleMethod(
   GuiSliderCtrl, setValue, void, 3, 3,
   "(F32 newSliderValue) Use the setValue method to set the current value of the slider.\n@return No "
   "Return.")
{
   object->setScriptValue(argv[2]);
}

ConsoleMethod(GuiSliderCtrl, setNumTicks, void, 3, 3,
              "(unsigned int numTicks) Set the number of ticks for the slider.\n@return No Return.")
{
   object->setTicks(strToInt(argv[2]));
}

ConsoleMethod(GuiSliderCtrl, setRange, void, 4, 4,
              "(F32 minRange, F32 maxRange) Set the range of the slider.\n@return No Return.")
{
   object->setRange(Point2F(strToFloat(argv[2]), strToFloat(argv[3])));
}

// Holds one line for each console method defined above; a new method needs its own line here.
void registerGuiSliderCtrlMethods()
{
   ConsoleDeclareMethod(GuiSliderCtrl, getValue);
   ConsoleDeclareMethod(GuiSliderCtrl, setValue);
   ConsoleDeclareMethod(GuiSliderCtrl, setNumTicks);
   ConsoleDeclareMethod(GuiSliderCtrl, setRange);
}
