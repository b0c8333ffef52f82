#pragma once
// The scrolling container: shows its first child (the content) through a window smaller than the
// child, with a vertical and a horizontal bar that are always on, always off or shown when the
// content overflows. Arrows, pages of the tracks, thumb drags, the wheel, navigation keys and
// script calls move the content; controls inside one bring parts of themselves into view through
// scrollRectIntoView, scrollBy and invokeScrollRegion. Derived controls build on the virtual
// steps below and on the base steps of onMouseDown, onMouseUp, onWake, resizeTo and addObject.
//
// The bars are drawn from the profile's bitmap array of 37 pieces (three states per element,
// then the corner); a profile whose skin is shorter draws them as plain profile rectangles.

#include "gui/core/guiTickCtrl.h"

class GuiScrollCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiScrollCtrl);
   static void initPersistFields();

   enum BarMode
   {
      AlwaysOn = 0,
      AlwaysOff = 1,
      Dynamic = 2
   };

   enum Region
   {
      UpArrow = 0,
      DownArrow = 1,
      LeftArrow = 2,
      RightArrow = 3,
      UpPage = 4,
      DownPage = 5,
      LeftPage = 6,
      RightPage = 7,
      VertThumb = 8,
      HorizThumb = 9,
      None = 10
   };

   // The skin's pieces: element x 3 + state (0 normal, 1 pressed, 2 disabled), the corner last.
   static constexpr U32 SkinPieceCount = 37;

   GuiScrollCtrl();

   void resizeTo(const Point2I& position, const Point2I& extent) override;
   void childResized(GuiControl* child) override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   // Repeats a held arrow or page.
   void onPreRender() override;
   // The border and the bars belong to the scroll control itself.
   GuiControl* findHitControlAt(const Point2I& point, const Point2I& canvasPoint, S32 layer) override;
   // The bars, the border and the view between the children are all the scroll control's own.
   bool takesPressAt(const Point2I&) const override { return true; }
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   // At the end of its content the wheel goes on to the parent, so nested scroll controls move.
   bool onMouseWheelUp(const GuiEventInfo& event) override;
   bool onMouseWheelDown(const GuiEventInfo& event) override;
   bool onKeyDown(const GuiEventInfo& event) override;
   void addObject(SimObject* object) override;

   // Copies the first child's position and extent; false without a child.
   virtual bool measureChild();
   virtual void layoutScrollBarRects();
   // One step of an arrow (a line) or a page region (the window less a line).
   virtual void scrollRegion(S32 region);
   // Clamped to the content; the horizontal and vertical positions go from 0 at the top-left.
   virtual void scrollTo(S32 x, S32 y);
   // Everything again from the extent, the profile, the bar modes and the child.
   virtual void updateScrollLayout();
   virtual void renderVScrollBar(const Point2I& offset);
   virtual void renderHScrollBar(const Point2I& offset);
   virtual void renderScrollCorner(const Point2I& offset);

   void scrollBy(S32 dx, S32 dy);
   // Moves by the region's step on each enabled bar: an arrow by the line, a page region by the page.
   void scrollByRegion(S32 region, const Point2I& line, const Point2I& page);
   // The rectangle is in the child's coordinates; the top-left corner wins when it does not fit.
   void scrollRectIntoView(S32 x, S32 y, S32 width, S32 height);
   void invokeScrollRegion(S32 region) { scrollRegion(region); }
   void updateThumbPositions();
   // point in this control's coordinates.
   S32 hitTestRegion(const Point2I& point) const;

   const Point2I& getScrollPosition() const { return mScrollPos; }
   const Point2I& getContentPosition() const { return mContentPos; }
   const Point2I& getContentExtent() const { return mContentExt; }
   bool hasHScrollBar() const { return mHasHScrollBar; }
   bool hasVScrollBar() const { return mHasVScrollBar; }
   bool isHBarEnabled() const { return mHBarEnabled; }
   bool isVBarEnabled() const { return mVBarEnabled; }
   S32 getScrollBarThickness() const { return mScrollBarThickness; }
   const Point2I& getChildMargin() const { return mChildMargin; }
   const RectI& getVTrackRect() const { return mVTrackRect; }
   const RectI& getHTrackRect() const { return mHTrackRect; }
   S32 getVThumbPos() const { return mVThumbPos; }
   S32 getVThumbSize() const { return mVThumbSize; }
   S32 getHThumbPos() const { return mHThumbPos; }
   S32 getHThumbSize() const { return mHThumbSize; }

protected:
   // The profile's border thickness, 1 without a profile.
   S32 borderThickness() const;
   bool hasSkin() const;
   bool isPressed(S32 region) const { return mDepressed && mHitRegion == region; }
   const RectI& skinPiece(U32 index) const { return (*mSkinRects)[index]; }
   // One bar element as a plain rectangle when the skin is short: fill colour by state, arrows
   // and thumbs framed.
   void renderPlainPiece(const RectI& rect, U32 state, bool framed) const;
   void renderPlainVScrollBar(const Point2I& offset);
   void renderPlainHScrollBar(const Point2I& offset);
   // Moves every child and the measured child position by (dx, dy).
   void moveChildren(S32 dx, S32 dy);
   // The thumb drag along one axis; false when the track leaves no room to move the thumb.
   bool dragThumb(S32 pointAlong, S32 thumbPos, S32 thumbSize, S32 trackStart, S32 trackLength, S32 overflow,
                  S32& scrolled) const;
   // Sends the wheel to every child as a move, then decides between this control and its parent.
   bool wheel(const GuiEventInfo& event, S32 lineRegion, S32 pageRegion, bool up);

   const Vector<RectI>* mSkinRects = nullptr;
   TextureRef mSkinTexture;
   Point2I mChildMargin = Point2I(0, 0);
   S32 mScrollBarThickness = 16;
   S32 mArrowButtonLength = 16;
   S32 mThumbDragTolerance = 130;
   bool mHBarEnabled = false;
   bool mVBarEnabled = false;
   bool mHasHScrollBar = false;
   bool mHasVScrollBar = false;
   Point2I mContentPos = Point2I(0, 0);
   Point2I mContentExt = Point2I(0, 0);
   Point2I mChildPos = Point2I(0, 0);
   Point2I mChildExt = Point2I(0, 0);
   Point2I mScrollPos = Point2I(0, 0);
   Point2I mScrollAnchor = Point2I(0, 0);
   S32 mThumbGrabOffset = 0;
   S32 mLastRepeatTime = 0;
   S32 mHThumbSize = 0;
   S32 mHThumbPos = 0;
   S32 mVThumbSize = 0;
   S32 mVThumbPos = 0;
   S32 mMinThumbSize = 16;
   RectI mUpArrowRect = RectI(0, 0, 0, 0);
   RectI mDownArrowRect = RectI(0, 0, 0, 0);
   RectI mLeftArrowRect = RectI(0, 0, 0, 0);
   RectI mRightArrowRect = RectI(0, 0, 0, 0);
   RectI mHTrackRect = RectI(0, 0, 0, 0);
   RectI mVTrackRect = RectI(0, 0, 0, 0);
   bool mDepressed = false;
   S32 mHitRegion = None;
   S32 mForceHScrollBar = AlwaysOn;
   S32 mForceVScrollBar = AlwaysOn;
   bool mUseConstantHeightThumb = false;
   bool mWillFirstRespond = true;
};
