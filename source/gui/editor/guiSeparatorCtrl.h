#pragma once
// A sunken separator bar, vertical or horizontal, kept BorderMargin pixels from the control's
// ends; a horizontal one may carry a caption, with LeftMargin pixels of bar before it.

#include "gui/core/guiTickCtrl.h"

class GuiSeparatorCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiSeparatorCtrl);
   static void initPersistFields();

   enum Orientation
   {
      Vertical = 0,
      Horizontal = 1
   };

   GuiSeparatorCtrl();

   void onRender(const Point2I& offset, const RectI& updateRect) override;

private:
   StringTableEntry mCaption;
   S32 mType = Vertical;
   S32 mMargin = 2;
   bool mInvisible = false;
   S32 mLeftMargin = 0;
};
