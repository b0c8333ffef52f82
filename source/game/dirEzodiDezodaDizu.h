#pragma once
// The game's scroll container for 2D scene objects shown in the GUI. It keeps the scroll control's
// model (content, scrolled children, thumbs, hit regions, repeat while held) but draws everything
// from five image maps placed by pixel offsets: a background, a frame over the content, the bar
// tracks, the thumbs and the arrow buttons, which may sit anywhere around the control and still
// take the mouse there. Arrows step by fixed amounts, at once or animated over time, and the
// control can send "onTick" every tick. Scene objects are wrapped in child controls that show them
// in scene windows of their own (dirEzodiDezodaDizuObjects.cpp).
//
// Being a scroll control, it takes presses on its own area: the hit search's exception for scroll
// controls covers derived classes too, so its arrows take clicks in and outside its rectangle.

#include "O2D/o2dImageMapDatablock.h"
#include "gui/controls/guiScrollCtrl.h"

class o2dSceneObject;

class DirEzodiDezodaDizu : public GuiScrollCtrl
{
   typedef GuiScrollCtrl Parent;

public:
   ConsoleClass(DirEzodiDezodaDizu);
   static void initPersistFields();

   enum Skin
   {
      ThumbSkin,
      InternalFrameSkin,
      BackgroundSkin,
      BarSkin,
      ButtonSkin,
      SkinCount
   };

   // The arrow steps queued over time, as pendingRequest names them.
   enum Request
   {
      NoRequest = 0,
      LeftRequest = 1,
      RightRequest = 2,
      UpRequest = 3,
      DownRequest = 4
   };

   void addObject(SimObject* object) override;
   void setVisibility(bool visible) override;
   void resizeTo(const Point2I& position, const Point2I& extent) override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   bool containsPoint(const Point2I& point) override;
   GuiControl* findHitControlAt(const Point2I& point, const Point2I& canvasPoint, S32 layer) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseEnter(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;
   void setAlphaValue(F32 alpha) override;
   void layoutScrollBarRects() override;
   void scrollRegion(S32 region) override;
   void updateScrollLayout() override;

   void processTick() override;
   // Refreshes the end flags, runs the queued steps, then fades and scales.
   void advanceTime(F32 timeDelta) override;

   // A name that is not a valid image map warns and keeps the one held.
   bool setSkin(Skin skin, const char* name);
   StringTableEntry getSkinName(Skin skin) const { return mSkinNames[skin]; }

   void setFrameOffset(const Point2I& offset);
   void setLeftButtonOffset(const Point2I& offset);
   void setRightButtonOffset(const Point2I& offset);
   void setUpButtonOffset(const Point2I& offset);
   void setDownButtonOffset(const Point2I& offset);
   void setHorizontalBarOffset(const Point2I& offset);
   void setVerticalBarOffset(const Point2I& offset);
   void setScrollAmount(S32 amount) { mScrollAmount = amount; }
   void setPageAmount(S32 amount) { mPageAmount = amount; }
   void setTickCallback(bool on) { mTickCallback = on; }
   void setScrollOverTime(bool on) { mScrollOverTime = on; }
   bool getScrollOverTime() const { return mScrollOverTime; }
   void setScrollOverTimeXAmount(S32 amount) { mX.stepAmount = amount; }
   void setScrollOverTimeYAmount(S32 amount) { mY.stepAmount = amount; }
   S32 getScrollOverTimeXAmount() const { return mX.stepAmount; }
   S32 getScrollOverTimeYAmount() const { return mY.stepAmount; }
   void setScrollXTime(F32 seconds) { mX.stepTime = seconds; }
   void setScrollYTime(F32 seconds) { mY.stepTime = seconds; }
   F32 getScrollXTime() const { return mX.stepTime; }
   F32 getScrollYTime() const { return mY.stepTime; }
   bool isAtLeftEnd() const { return mAtLeftEnd; }
   bool isAtRightEnd() const { return mAtRightEnd; }

   // ---- Scene objects (dirEzodiDezodaDizuObjects.cpp) ---------------------------------------------
   // Wraps the object in a new child control named after it plus "Gui", placed where the object
   // was, with the object at the origin of the child's own scene window. A width or height below
   // 1 takes the object's (a text object's text size plus one).
   void addSceneObject(o2dSceneObject* object, S32 width, S32 height);
   // The wrapped scene object of that internal name, or null.
   o2dSceneObject* findSceneObject(const char* internalName);
   // Takes the wrapper out (it is not deleted); collapsing moves the wrappers right of or below it
   // back over its place.
   void removeByInternalName(const char* internalName, bool collapse);
   // Scrolls to the object's wrapper plus the offset, as far as the content goes.
   void scrollToObject(SimObject* object, S32 xOffset, S32 yOffset);

private:
   // One axis of the steps queued over time. The carry gathers the fraction of a pixel between
   // frames: each control has its own.
   struct Animation
   {
      S32 stepAmount = 0;
      F32 stepTime = 0.0f;
      F32 elapsed = 0.0f;
      F32 duration = 0.0f;
      S32 total = 0;
      S32 done = 0;
      S32 direction = NoRequest;
      S32 speed = 0;
      F32 carry = 0.0f;

      void stop();
   };

   template<Skin skin>
   static bool setProtectedSkin(ConsoleObject* object, const char* data);
   bool hasSkin(Skin skin, U32 frames = 1) const;
   Point2I skinFrame(Skin skin, U32 frame) const;
   void drawFrame(Skin skin, U32 frame, const Point2I& at) const;
   void drawFrameStretched(Skin skin, U32 frame, const RectI& rect) const;
   // The whole page of the skin's frame 0 stretched over the rectangle.
   void drawPageStretched(Skin skin, const RectI& rect) const;
   // The bar thickness, thumb minimum and arrow length that the skin sets, when it has more than
   // two frames.
   void applySkinSizes(Skin skin);
   // Whether the control takes a point of its own coordinates for itself: bars and arrows.
   bool claimsPoint(const Point2I& point) const;
   // The height of the horizontal bar strip, or width of the vertical one, from frame 0 of the
   // bar skin, else the thumb skin, else missing.
   S32 barStripSize(bool vertical, S32 missing) const;
   // The hit region under the mouse becomes the hover state the skin shows.
   void hoverAt(const GuiEventInfo& event);
   void queueStep(S32 request);
   // The frame's part of the queued steps: moves the carry, and scrolls by its whole pixels.
   void runQueuedSteps(F32 timeDelta);
   void renderBars(const Point2I& offset) const;
   void renderThumbs(const Point2I& offset) const;
   void renderButtons(const Point2I& offset) const;
   U32 buttonFrame(U32 first, S32 region, bool disabled) const;

   Point2I mFrameOffset = Point2I(0, 0);
   Point2I mUpButtonOffset = Point2I(0, 0);
   Point2I mDownButtonOffset = Point2I(0, 0);
   Point2I mLeftButtonOffset = Point2I(0, 0);
   Point2I mRightButtonOffset = Point2I(0, 0);
   Point2I mScrollBarVerticalOffset = Point2I(0, 0);
   Point2I mScrollBarHorizontalOffset = Point2I(0, 0);
   o2dImageMapPtr mSkins[SkinCount];
   StringTableEntry mSkinNames[SkinCount] = {};
   S32 mScrollAmount = 1;
   S32 mPageAmount = 10;
   bool mTickCallback = false;
   bool mAtLeftEnd = false;
   bool mAtRightEnd = false;
   bool mAtTopEnd = false;
   bool mAtBottomEnd = false;
   bool mScrollOverTime = false;
   Animation mX;
   Animation mY;
   S32 mPendingRequest = NoRequest;
};
