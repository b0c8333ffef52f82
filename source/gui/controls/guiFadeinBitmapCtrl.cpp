/*
 * Draws the picture and then a black cover over it whose opacity depends on the time since the
 * last wake. Waking records the start time, and each render works out the opacity from the three
 * durations. The done flag is set by that calculation, so it changes only when the control
 * renders. Each frame asks for another update, which keeps the fade moving.
 */
#include "gui/controls/guiFadeinBitmapCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "math/mMathFn.h"
#include "platform/platformTime.h"

ImplementConsoleClass(GuiFadeinBitmapCtrl);

void GuiFadeinBitmapCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("fadeinTime", TypeS32, Offset(mFadeinTime, GuiFadeinBitmapCtrl));
   addField("waitTime", TypeS32, Offset(mWaitTime, GuiFadeinBitmapCtrl));
   addField("fadeoutTime", TypeS32, Offset(mFadeoutTime, GuiFadeinBitmapCtrl));
   addField("done", TypeBool, Offset(mDone, GuiFadeinBitmapCtrl));
}

bool GuiFadeinBitmapCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   mWakeTime = Platform::getRealMilliseconds();
   mDone = false;
   return true;
}

U8 GuiFadeinBitmapCtrl::coverAlpha(U32 elapsed)
{
   // The times are unsigned milliseconds; their sums are taken wide so large ones cannot wrap.
   const U64 fadein = U32(mFadeinTime);
   const U64 wait = U32(mWaitTime);
   const U64 fadeout = U32(mFadeoutTime);
   // A duration of 0 makes its range empty, so the divisions in these branches never see a zero.
   if (elapsed < fadein)
   {
      // The cover thins as the picture appears: 250 ms into a fade-in of 1000 ms its opacity is
      // 191.
      return U8(mTruncToS32(255.0f - 255.0f * F32(elapsed) / F32(fadein)));
   }
   if (elapsed < fadein + wait)
   {
      return 0;
   }
   if (elapsed < fadein + wait + fadeout)
   {
      // The cover thickens again: with the default times, 3500 ms is halfway through the fade-out
      // and gives 127.
      return U8(mTruncToS32(255.0f * F32(elapsed - wait - fadein) / F32(fadeout)));
   }
   mDone = true;
   // Without a fade-out the picture stays uncovered at the end; otherwise the screen stays black.
   return fadeout == 0 ? 0 : 255;
}

void GuiFadeinBitmapCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   Parent::onRender(offset, updateRect);
   // Unsigned difference: right across the counter's wrap.
   const U8 alpha = coverAlpha(Platform::getRealMilliseconds() - mWakeTime);
   dgl::drawRectFillCorners(offset, Point2I(offset.x + mBounds.extent.x, offset.y + mBounds.extent.y),
                            ColorI(0, 0, 0, alpha));
}

void GuiFadeinBitmapCtrl::onPreRender()
{
   setUpdate();
}

void GuiFadeinBitmapCtrl::onMouseDown(const GuiEventInfo&)
{
   Con::callMethod(this, 1, "click");
}

bool GuiFadeinBitmapCtrl::onKeyDown(const GuiEventInfo&)
{
   Con::callMethod(this, 1, "click");
   // The key counts as handled whichever key it was.
   return true;
}
