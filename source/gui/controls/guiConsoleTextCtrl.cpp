/*
 * Evaluates a script expression before each render and draws the result as text in a white box
 * with a black outline. The pre-render step stores the value as a string and sizes the control to
 * it where the profile asks for that; the render step draws the stored string. Both use the font,
 * which is fetched on wake or when the expression is set and let go on sleep.
 */
#include "gui/controls/guiConsoleTextCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "windows/glFunctions.h"

ImplementConsoleClass(GuiConsoleTextCtrl);

void GuiConsoleTextCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("GuiConsoleTextCtrl");
   addField("expression", TypeCaseString, Offset(mExpression, GuiConsoleTextCtrl));
   endGroup("GuiConsoleTextCtrl");
}

bool GuiConsoleTextCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   // Without a profile the font stays empty, and the sizing and the text drawing are then skipped.
   mTextFont = mProfile ? mProfile->getFontResource() : Resource<GFont>();
   return true;
}

void GuiConsoleTextCtrl::onSleep()
{
   Parent::onSleep();
   mTextFont = Resource<GFont>();
}

void GuiConsoleTextCtrl::setExpression(const char* expression)
{
   // The expression is kept as a string table entry, so it does not depend on the caller's buffer.
   mExpression = expression ? StringTable::insert(expression, true) : nullptr;
   if (mProfile)
   {
      GuiControlProfile* profile = mProfile;
      profile->incRefCount();
      mTextFont = profile->getFontResource();
      profile->decRefCount();
   }
   setUpdate();
}

void GuiConsoleTextCtrl::onPreRender()
{
   if (!mExpression || !mExpression[0])
   {
      return;
   }
   // An assignment gives no value of its own: what it assigned is the result.
   Con::evaluateFormatted("$temp = %s;", mExpression);
   // The value is copied into a string of the control's own, since $temp is a global script
   // variable that the next evaluation may overwrite before this control renders.
   mResult = Con::getVariable("$temp");
   GFont* font = mTextFont.getPointer();
   if (!font || !mProfile)
   {
      return;
   }
   const S32 fontHeight = S32(font->getHeight()) + 4;
   // The width follows the text: with both auto-size flags set, a text 60 wide in a font 14 high
   // gives a box of 64 by 18. An empty result with automatic width leaves the size alone.
   if (!mResult.empty() && mProfile->mAutoSizeWidth)
   {
      const S32 width = S32(font->getTextWidth(reinterpret_cast<const UTF8*>(mResult.c_str()))) + 4;
      resizeTo(mBounds.point, Point2I(width, mProfile->mAutoSizeHeight ? fontHeight : mBounds.extent.y));
   }
   else if (!mProfile->mAutoSizeWidth && mProfile->mAutoSizeHeight)
   {
      resizeTo(mBounds.point, Point2I(mBounds.extent.x, fontHeight));
   }
}

void GuiConsoleTextCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   // The outline runs along the last pixels inside the box: an offset of 10 and a width of 100 put
   // the right edge at 109.
   const S32 right = offset.x + mBounds.extent.x - 1;
   const S32 bottom = offset.y + mBounds.extent.y - 1;
   dgl::drawRectFill(RectI(offset, mBounds.extent), ColorI(255, 255, 255, 255));
   glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
   glBegin(GL_LINE_LOOP);
   glVertex2i(offset.x, offset.y);
   glVertex2i(right, offset.y);
   glVertex2i(right, bottom);
   glVertex2i(offset.x, bottom);
   glEnd();

   GFont* font = mTextFont.getPointer();
   if (!mResult.empty() && font && mProfile)
   {
      const S32 textWidth = S32(font->getTextWidth(reinterpret_cast<const UTF8*>(mResult.c_str())));
      // Text starts 2 pixels from the left unless the alignment says otherwise. In a box 100 wide,
      // a text 60 wide starts at 38 for alignment 1 (right) and at 20 for alignment 2 (centred).
      S32 x = 2;
      if (mProfile->mAlignment == 1)
      {
         x = mBounds.extent.x - textWidth - 2;
      }
      else if (mProfile->mAlignment == 2)
      {
         x = (mBounds.extent.x - textWidth) / 2;
      }
      dgl::setBitmapModulation(mProfile->mFontColor);
      dgl::drawText(font, localToGlobalCoord(Point2I(x, 0)), reinterpret_cast<const UTF8*>(mResult.c_str()),
                    mProfile->mFontColors);
   }
   renderChildControls(offset, updateRect);
}
