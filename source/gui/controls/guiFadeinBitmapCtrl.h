#pragma once
// A splash picture that fades in from black, holds, fades out to black and then reads as done.
// A click or a key press calls its script method "click", so a screen can be skipped.

#include "gui/controls/guiBitmapCtrl.h"

class GuiFadeinBitmapCtrl : public GuiBitmapCtrl
{
   typedef GuiBitmapCtrl Parent;

public:
   ConsoleClass(GuiFadeinBitmapCtrl);
   static void initPersistFields();

   // Every wake runs the fade again from its start.
   bool onWake() override;
   // The picture under a black cover whose opacity follows the milliseconds since the wake.
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   // The cover changes with time alone, so every frame redraws.
   void onPreRender() override;
   void onMouseDown(const GuiEventInfo& event) override;
   bool onKeyDown(const GuiEventInfo& event) override;

   bool isDone() const { return mDone; }

private:
   // The cover's opacity t milliseconds after the wake; the end of the fade-out sets done.
   U8 coverAlpha(U32 elapsed);

   U32 mWakeTime = 0;
   bool mDone = false;
   S32 mFadeinTime = 1000;
   S32 mWaitTime = 2000;
   S32 mFadeoutTime = 1000;
};
