#pragma once
// A container that lays its visible children out in a line, one under the other or side by side,
// each as wide (or as high) as the stack, and grows the stack to fit them. Derived containers
// that fill themselves with many children suspend restacking meanwhile and restack once.

#include "gui/core/guiTickCtrl.h"

class GuiStackControl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiStackControl);
   static void initPersistFields();

   enum Stacking
   {
      LeftToRight = 0,
      RightToLeft = 1,
      TopToBottom = 2,
      BottomToTop = 3,
      Vertical = 4,
      Horizontal = 5,
      Dynamic = 6
   };

   GuiStackControl();

   void resizeTo(const Point2I& position, const Point2I& extent) override;
   void childResized(GuiControl* child) override;
   bool onWake() override;
   bool reOrder(SimObject* object, SimObject* target) override;
   void addObject(SimObject* object) override;
   void removeObject(SimObject* object) override;

   // Lays the children out now; nothing while restacking is suspended.
   void restack();
   void setStackSuspended(bool suspended) { mRestackSuspended = suspended; }
   void setPadding(S32 padding) { mPadding = padding; }

private:
   // Each returns false once a child's resize deleted the stack.
   bool stackLeftToRight();
   bool stackTopToBottom();
   bool stackBottomToTop();

   bool mRestackSuspended = false;
   S32 mPadding = 0;
   S32 mHorizStacking = LeftToRight;
   S32 mVertStacking = TopToBottom;
   S32 mStackingType = Vertical;
};
