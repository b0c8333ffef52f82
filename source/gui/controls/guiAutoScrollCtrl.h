#pragma once
// Scrolls its first child upward by itself, like credits: after a start delay the child rises at
// a fixed speed until its bottom has passed the bottom border, and after a reset delay it jumps
// back to the top and the cycle starts again. A child that fits never moves.

#include "gui/core/guiTickCtrl.h"

class GuiAutoScrollCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiAutoScrollCtrl);
   static void initPersistFields();

   GuiAutoScrollCtrl();

   void resizeTo(const Point2I& position, const Point2I& extent) override;
   void childResized(GuiControl* child) override;
   void onChildRemoved(GuiControl* child) override;
   void onChildAdded(GuiControl* child) override;

   void interpolateTick(F32) override {}
   // "onTick" while tickCallback is set; the script may delete the control.
   void processTick() override;
   void advanceTime(F32 timeDelta) override;

   bool isScrolling() const { return mScrolling; }

private:
   // Back to the top left border, as wide as the control allows; the timer starts again.
   void resetChild(GuiControl* child);

   bool mScrolling = false;
   F32 mScrollTimer = 0.0f;
   F32 mStartDelay = 3.0f;
   F32 mResetDelay = 5.0f;
   S32 mChildBorder = 10;
   F32 mScrollSpeed = 1.0f;
   bool mTickCallback = false;
   F32 mChildPosY = 0.0f;
};
