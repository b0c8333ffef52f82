#pragma once
// A horizontal progress bar with a caption: the left part of the control, in proportion to a value
// from 0 to 1, is filled with the profile's fill colour. The value is the control's script value
// and follows a bound variable from frame to frame.

#include "gui/controls/guiTextCtrl.h"

class GuiProgressCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   ConsoleClass(GuiProgressCtrl);

   const char* getScriptValue() override;
   // Not a number reads as 0; the value is held within 0 to 1.
   void setScriptValue(const char* value) override;
   void onPreRender() override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;

   F32 getProgress() const { return mProgress; }

private:
   F32 mProgress = 0.0f;
};
