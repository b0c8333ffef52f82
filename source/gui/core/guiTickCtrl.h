#pragma once
// A control that advances every frame, fading its alpha and scaling over time; nearly every
// concrete control is one.

#include "core/iTickable.h"
#include "gui/core/guiControl.h"

class GuiTickCtrl : public GuiControl, public ITickable
{
   typedef GuiControl Parent;

public:
   ConsoleClass(GuiTickCtrl);

   F32 getAlphaValue() const { return mAlpha; }
   // Held within 0 to 1.
   virtual void setAlphaValue(F32 alpha);
   // A duration of 0 or less runs nothing.
   void startFade(bool callback, F32 target, F32 duration);
   void startScale(bool callback, F32 targetX, F32 targetY, F32 duration);
   void setScaleX(F32 x) { mScaleX = x; }
   void setScaleY(F32 y) { mScaleY = y; }
   void setScale(F32 x, F32 y);
   F32 getScaleX() const { return mScaleX; }
   F32 getScaleY() const { return mScaleY; }

   void interpolateTick(F32) override {}
   void processTick() override {}
   // The fade first, then the scaling; either callback may delete the control.
   void advanceTime(F32 timeDelta) override;

private:
   F32 mFadeTarget = 0.0f;
   F32 mFadeStart = 0.0f;
   F32 mFadeDuration = 0.0f;
   F32 mFadeElapsed = 0.0f;
   bool mFadeCallback = false;
   F32 mAlpha = 1.0f;
   F32 mScaleX = 1.0f;
   F32 mScaleY = 1.0f;
   F32 mScaleStartX = 0.0f;
   F32 mScaleStartY = 0.0f;
   F32 mScaleTargetX = 0.0f;
   F32 mScaleTargetY = 0.0f;
   F32 mScaleElapsed = 0.0f;
   F32 mScaleDuration = 0.0f;
   bool mScaleCallback = false;
};
