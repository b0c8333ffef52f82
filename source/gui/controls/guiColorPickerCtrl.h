#pragma once
// Draws one of nine colour displays (a swatch, hue and brightness ranges, a two-colour blend box,
// alpha ramps, or nothing for the dropper) with a selector the user moves over it. The colour
// under the selector is read back from the frame after drawing and becomes the pick colour; the
// script value is that colour, or the swatch colour in the Pallet mode.

#include "gui/core/guiTickCtrl.h"

class GuiColorPickerCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiColorPickerCtrl);
   static void initPersistFields();

   enum PickMode
   {
      Pallet = 0,
      HorizColor,
      VertColor,
      HorizBrightnessColor,
      VertBrightnessColor,
      BlendColor,
      HorizAlpha,
      VertAlpha,
      Dropper
   };

   GuiColorPickerCtrl();

   void onRender(const Point2I& offset, const RectI& updateRect) override;
   // In the console's return buffer.
   const char* getScriptValue() override;
   // Missing numbers leave their part of the colour as it was.
   void setScriptValue(const char* value) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseEnter(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;

   // Held within the area the selector may take, then the colour is read at the next render.
   void setSelectorPos(const Point2I& position);
   const Point2I& getSelectorPos() const { return mSelectorPos; }
   void requestPick() { mPickPending = true; }
   const ColorF& getPickColor() const { return mPickColor; }

private:
   void renderColorBox(const RectI& bounds);
   // Bands of colour from one entry to the next across the rectangle.
   static void drawColorRange(const RectI& rect, const ColorI* colors, U32 count, bool horizontal);
   static void drawBlendBox(const RectI& rect, const ColorF& topLeft, const ColorF& topRight,
                            const ColorF& bottomRight, const ColorF& bottomLeft);
   void drawSelector(const RectI& inner, const Point2I& selector, bool horizontalLine);
   void readPickColor(const Point2I& offset);

   ColorF mPickColor = ColorF(0.0f, 0.0f, 0.0f, 1.0f);
   ColorF mBaseColor = ColorF(1.0f, 0.0f, 1.0f, 1.0f);
   S32 mDisplayMode = Pallet;
   Point2I mSelectorPos = Point2I(0, 0);
   bool mPickPending = false;
   bool mMouseDown = false;
   bool mMouseOver = false;
   bool mActionOnMove = false;
   S32 mSelectorGap = 1;
};
