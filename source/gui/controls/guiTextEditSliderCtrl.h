#pragma once
// A numeric text edit with a strip of up and down arrows at its right edge. A click on an arrow
// steps the value and a held button keeps stepping, faster the longer it is held; dragging up or
// down away from the control steps at a rate that grows with the distance. The value stays within
// its range and is shown through a printf-style format.

#include "gui/controls/guiTextEditCtrl.h"

class GuiTextEditSliderCtrl : public GuiTextEditCtrl
{
   typedef GuiTextEditCtrl Parent;

public:
   ConsoleClass(GuiTextEditSliderCtrl);
   static void initPersistFields();

   // The width of the arrow strip.
   static constexpr S32 ArrowStripWidth = 14;

   enum HitArea
   {
      None = 0,
      Dragging = 1,
      UpArrowHeld = 2,
      DownArrowHeld = 3
   };

   GuiTextEditSliderCtrl();

   // The text read as a number, held within the range and shown through the format.
   void setTextString(const char* text) override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   // Command runs when the button comes up outside the control.
   void onMouseUp(const GuiEventInfo& event) override;

   void clampValue();
   void setValueText();
   // A held arrow steps faster for every 750 ms it is held.
   void timeAdjust(U32 elapsed);

   F32 getValue() const { return mValue; }
   F32 getMulInc() const { return mMulInc; }
   S32 getHitArea() const { return mHitArea; }

   // The format if it is literal text with one floating-point conversion, else "%3.2f".
   static const char* safeFormat(const char* format);

private:
   Point2F mRange = Point2F(0.0f, 1.0f);
   F32 mIncAmount = 1.0f;
   F32 mValue = 0.0f;
   F32 mIncCounter = 0.0f;
   F32 mMulInc = 0.0f;
   StringTableEntry mFormat;
   U32 mMouseDownTime = 0;
   S32 mHitArea = None;
};
