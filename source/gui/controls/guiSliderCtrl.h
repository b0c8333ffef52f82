#pragma once
// Picks a number in a range by dragging a thumb along a track with tick marks. It lies
// horizontally when at least as wide as tall, vertically otherwise. The value can snap to the
// ticks, is held within the range, is mirrored into the bound variable and can be shown under the
// thumb. Command runs on every press, drag step and release, AltCommand on every change of value.

#include "gui/core/guiTickCtrl.h"

class GuiSliderCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiSliderCtrl);
   static void initPersistFields();

   // The bitmap look needs the left, middle and right track pieces and the two thumb looks.
   static constexpr U32 BitmapPieces = 5;

   GuiSliderCtrl();

   void onRender(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   void setScriptValue(const char* value) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseEnter(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;

   // Snaps (when asked and there are ticks to snap to), holds the value within the range, places
   // the thumb, writes the bound variable and redraws; then runs AltCommand unless told not to,
   // which may delete the slider.
   void applyValue(F32 value, bool snap, bool skipAltCommand);

   F32 getValue() const { return mValue; }
   const Point2F& getRange() const { return mRange; }
   void setRange(const Point2F& range) { mRange = range; }
   void setTicks(S32 ticks) { mTicks = ticks; }
   const RectI& getThumb() const { return mThumb; }
   bool showsValue() const { return mDisplayValue != 0; }
   bool usesBitmaps() const { return mUseBitmaps != 0; }
   bool isDepressed() const { return mDepressed != 0; }
   bool isHighlighted() const { return mHighlighted != 0; }

protected:
   // How far the thumb's placement is shifted along the track.
   S32 getTrackInset() const { return mTrackInset; }
   const Point2I& getThumbSize() const { return mThumbSize; }
   // A thumb of this size, on a track inset by half its width and shortened by its width, placed
   // again at the value.
   void setThumbSize(const Point2I& size);

private:
   bool takesMouse() const { return mActive && mAwake && mVisible; }
   // The tick count as drawing and snapping use it: a negative count has no ticks.
   U32 tickCount() const;
   bool isHorizontal() const { return mBounds.extent.x >= mBounds.extent.y; }
   F32 snapped(F32 value) const;
   F32 clamped(F32 value) const;
   // The value under the mouse, from where it falls along the track.
   F32 valueAt(const GuiEventInfo& event);
   void placeThumb();
   void renderBitmapLook(const Point2I& offset);
   void renderLineLook(const Point2I& offset);
   void renderValueText(const Point2I& offset);

   Point2F mRange = Point2F(0.0f, 1.0f);
   S32 mTicks = 10;
   F32 mValue = 0.5f;
   RectI mThumb;
   Point2I mThumbSize = Point2I(8, 20);
   S32 mTrackInset = 5;
   S32 mTrackShrink = 10;
   U8 mDisplayValue = 0;
   U8 mDepressed = 0;
   U8 mHighlighted = 0;
   U8 mUseBitmaps = 0;
};
