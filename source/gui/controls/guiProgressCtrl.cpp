/*
 * Keeps one number from 0 to 1 and paints it as a filled bar behind the text drawn by the base
 * control. Script calls and the bound variable both pass through readProgress, so mProgress stays
 * in range whichever way it is set.
 */
#include "gui/controls/guiProgressCtrl.h"

#include "console/console.h"
#include "dgl/dgl.h"
#include "math/mMathFn.h"
#include "platform/platformString.h"

#include <cstdio>

ImplementConsoleClass(GuiProgressCtrl);

namespace
{
   // Anything not above 0, NaN included, is 0.
   F32 readProgress(const char* value)
   {
      const F32 progress = value ? strToFloat(value) : 0.0f;
      if (!(progress > 0.0f))
      {
         return 0.0f;
      }
      return progress > 1.0f ? 1.0f : progress;
   }
}

const char* GuiProgressCtrl::getScriptValue()
{
   constexpr U32 Size = 64;
   char* buffer = Con::allocReturnBuffer(Size);
   // "%g" gives six significant digits, so a third reads back as 0.333333.
   std::snprintf(buffer, Size, "%g", mProgress);
   return buffer;
}

void GuiProgressCtrl::setScriptValue(const char* value)
{
   mProgress = readProgress(value);
   setUpdate();
}

void GuiProgressCtrl::onPreRender()
{
   const char* value = getVariable();
   if (!value)
   {
      return;
   }
   const F32 progress = readProgress(value);
   // Runs each frame, so a redraw is requested only when the value has changed.
   if (progress != mProgress)
   {
      mProgress = progress;
      setUpdate();
   }
}

void GuiProgressCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   if (mProfile)
   {
      // Rounds down to whole pixels: 0.5 of 201 gives 100, and 0.004 of 200 gives 0, which draws
      // no bar.
      const S32 barWidth = mTruncToS32(mProgress * F32(mBounds.extent.x));
      if (barWidth > 0)
      {
         dgl::drawRectFill(RectI(offset.x, offset.y, barWidth, mBounds.extent.y), mProfile->mFillColor);
      }
      if (mProfile->mBorder != 0)
      {
         dgl::drawRect(RectI(offset, mBounds.extent), mProfile->mBorderColor);
      }
   }
   Parent::onRender(offset, updateRect);
}
