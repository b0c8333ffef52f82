/*
 * A number field with a strip at its right edge whose up and down arrows step the value within a
 * range. mValue holds the number and the inherited text buffer its printed form: a mouse press
 * reads the text back into mValue, and each step goes through clampValue and then setValueText. A
 * press on an arrow steps once and sets a mode in mHitArea and a signed rate in mMulInc. The
 * repeats happen in onRender, which adds that rate to mIncCounter once a frame, so their pace
 * follows the frame rate.
 */
#include "gui/controls/guiTextEditSliderCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "gui/core/guiCanvas.h"
#include "math/mathTypes.h"
#include "platform/platformString.h"
#include "sim/simManager.h"
#include "sim/simObjectPtr.h"
#include "windows/glFunctions.h"

#include <algorithm>
#include <cstring>

ImplementConsoleClass(GuiTextEditSliderCtrl);

namespace
{
   const char* const DefaultFormat = "%3.2f";
   // A held arrow's rate grows by this for every HoldStep milliseconds.
   constexpr F32 RateStep = 0.15f;
   constexpr U32 HoldStep = 750;

   bool isFlag(char c)
   {
      return c == '-' || c == '+' || c == ' ' || c == '0' || c == '#';
   }

   bool isDigit(char c)
   {
      return c >= '0' && c <= '9';
   }

   // Past one conversion "%[-+ 0#]*[0-9]*(.[0-9]+)?[eEfgG]" starting at its '%', or null.
   const char* skipConversion(const char* at)
   {
      const char* p = at + 1;
      while (isFlag(*p))
      {
         p++;
      }
      while (isDigit(*p))
      {
         p++;
      }
      if (*p == '.')
      {
         p++;
         if (!isDigit(*p))
         {
            return nullptr;
         }
         while (isDigit(*p))
         {
            p++;
         }
      }
      // strchr also finds the terminating zero, so the extra test on *p rejects a format that ends
      // inside a conversion.
      return std::strchr("eEfgG", *p) && *p ? p + 1 : nullptr;
   }
}

GuiTextEditSliderCtrl::GuiTextEditSliderCtrl()
{
   mFormat = StringTable::insert(DefaultFormat);
}

void GuiTextEditSliderCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("format", TypeString, Offset(mFormat, GuiTextEditSliderCtrl));
   addField("range", TypePoint2F, Offset(mRange, GuiTextEditSliderCtrl));
   addField("increment", TypeF32, Offset(mIncAmount, GuiTextEditSliderCtrl));
}

const char* GuiTextEditSliderCtrl::safeFormat(const char* format)
{
   if (!format)
   {
      return DefaultFormat;
   }
   // The format must consume exactly the one F64 that setValueText passes. "%3.2f%%" is kept;
   // "%d", "%*f", "%f %f" and text without a conversion all give DefaultFormat.
   U32 conversions = 0;
   for (const char* p = format; *p;)
   {
      if (*p != '%')
      {
         p++;
      }
      else if (p[1] == '%')
      {
         p += 2;
      }
      else
      {
         p = skipConversion(p);
         if (!p || ++conversions > 1)
         {
            return DefaultFormat;
         }
      }
   }
   return conversions == 1 ? format : DefaultFormat;
}

void GuiTextEditSliderCtrl::clampValue()
{
   if (mValue < mRange.x)
   {
      mValue = mRange.x;
   }
   else if (mValue > mRange.y)
   {
      mValue = mRange.y;
   }
}

void GuiTextEditSliderCtrl::setValueText()
{
   char text[256];
   strFormat(text, sizeof(text), safeFormat(mFormat), F64(mValue));
   // The Parent version is named because this class's own setTextString calls back here and would
   // recurse without end. The text may be rounder than mValue: 1.234 shows as "1.23", and the next
   // press reads 1.23.
   Parent::setTextString(text);
}

void GuiTextEditSliderCtrl::setTextString(const char* text)
{
   mValue = strToFloat(text ? text : "");
   clampValue();
   setValueText();
}

void GuiTextEditSliderCtrl::onMouseDown(const GuiEventInfo& event)
{
   mValue = strToFloat(reinterpret_cast<const char*>(mTextBuffer.getPtr8()));
   mMouseDownTime = Sim::getCurrentTime();
   if (!getParentControl())
   {
      return;
   }
   const Point2I origin = localToGlobalCoord(Point2I(0, 0));
   if (event.mousePoint.x <= origin.x + mBounds.extent.x - ArrowStripWidth)
   {
      Parent::onMouseDown(event);
      return;
   }
   if (event.mousePoint.y > origin.y + mBounds.extent.y / 2)
   {
      mHitArea = DownArrowHeld;
      mValue -= mIncAmount;
      mMulInc = -RateStep;
   }
   else
   {
      mHitArea = UpArrowHeld;
      mValue += mIncAmount;
      mMulInc = RateStep;
   }
   clampValue();
   setValueText();
   // Paired with the mouseUnlock in onMouseUp; a press on the text returns earlier and leaves
   // locking to Parent.
   mouseLock();
}

void GuiTextEditSliderCtrl::onMouseDragged(const GuiEventInfo& event)
{
   // A held arrow keeps its mode and rate wherever the pointer moves.
   if (mHitArea != None && mHitArea != Dragging)
   {
      return;
   }
   mHitArea = Dragging;
   const S32 top = localToGlobalCoord(Point2I(0, 0)).y;
   const S32 height = mBounds.extent.y;
   const S32 y = event.mousePoint.y;
   if (y < top)
   {
      // The rate grows with the distance above the control, over 100 pixels or the room there is.
      // With top 200 and y 150 it is 1 - (150 - 100) / 100 = 0.5. Testing top first avoids
      // dividing by zero.
      const F32 scale = top < 100 ? F32(top) : 100.0f;
      mMulInc = top <= 0 ? 1.0f : 1.0f - F32(y - (top - S32(scale))) / scale;
   }
   else if (y <= top + height)
   {
      // Back inside, stepping stops and the drag selects text again.
      mHitArea = None;
      Parent::onMouseDragged(event);
      return;
   }
   else
   {
      GuiCanvas* canvas = getRootCanvas();
      const S32 space = (canvas ? canvas->getExtent().y : 0) - height - top;
      const F32 scale = space < 100 ? F32(space) : 100.0f;
      mMulInc = space > 0 ? -F32(y - height - top) / scale : -1.0f;
   }
   mMulInc = std::clamp(mMulInc, -1.0f, 1.0f);
}

void GuiTextEditSliderCtrl::onMouseUp(const GuiEventInfo& event)
{
   mMulInc = 0.0f;
   mouseUnlock();
   Parent::onMouseUp(event);
   // The command may delete this control, so mHitArea is touched only if the pointer still holds.
   // The command runs only when the button is released outside the control.
   SimObjectPtr<GuiTextEditSliderCtrl> self(this);
   if (!cursorInControl() && mConsoleCommand[0])
   {
      Con::evaluate(mConsoleCommand);
   }
   if (self)
   {
      mHitArea = None;
   }
}

void GuiTextEditSliderCtrl::timeAdjust(U32 elapsed)
{
   if (mHitArea == Dragging)
   {
      return;
   }
   const U32 steps = elapsed / HoldStep;
   if (steps > 0)
   {
      // Holding for 1500 ms gives 2 steps and a rate of 0.3; from 5250 ms the clamp holds it at 1,
      // one increment a frame.
      const F32 rate = F32(steps) * RateStep;
      mMulInc = std::clamp(mHitArea == UpArrowHeld ? rate : -rate, -1.0f, 1.0f);
   }
}

void GuiTextEditSliderCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   if (mHitArea != None)
   {
      const U32 elapsed = Sim::getCurrentTime() - mMouseDownTime;
      if (elapsed > HoldStep || mHitArea == Dragging)
      {
         timeAdjust(elapsed);
         mIncCounter += mMulInc;
         if (mIncCounter >= 1.0f || mIncCounter <= -1.0f)
         {
            mValue += mMulInc > 0.0f ? mIncAmount : -mIncAmount;
            // Only a whole unit is taken off, so the remainder counts towards the next step: at
            // 0.15 a frame, the seventh frame reaches 1.05 and leaves 0.05.
            mIncCounter += mIncCounter > 0.0f ? -1.0f : 1.0f;
            clampValue();
            setValueText();
         }
      }
   }
   Parent::onRender(offset, updateRect);
   if (!mProfile)
   {
      return;
   }

   const S32 x0 = offset.x + mBounds.extent.x - ArrowStripWidth;
   const S32 bottom = offset.y + mBounds.extent.y;
   const S32 mid = offset.y + mBounds.extent.y / 2;
   const S32 cx = x0 + ArrowStripWidth / 2;
   dgl::drawRectFillCorners(Point2I(x0 + 1, offset.y + 1), Point2I(x0 + 13, bottom - 1),
                            mProfile->mFillColor);
   dgl::drawLine(x0, offset.y, x0, bottom, mProfile->mFontColor);
   dgl::drawLine(x0, mid, x0 + ArrowStripWidth, mid, mProfile->mFontColor);

   // A held arrow is drawn one pixel further from the middle line.
   const bool upHeld = mHitArea == UpArrowHeld;
   const bool downHeld = mHitArea == DownArrowHeld;
   glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
   glBegin(GL_TRIANGLES);
   glVertex2i(cx, upHeld ? offset.y + 1 : offset.y + 2);
   glVertex2i(x0 + 11, upHeld ? mid - 2 : mid - 1);
   glVertex2i(x0 + 3, upHeld ? mid - 2 : mid - 1);
   glVertex2i(cx, downHeld ? bottom - 1 : bottom - 2);
   glVertex2i(x0 + 11, downHeld ? mid + 3 : mid + 2);
   glVertex2i(x0 + 3, downHeld ? mid + 3 : mid + 2);
   glEnd();
}
