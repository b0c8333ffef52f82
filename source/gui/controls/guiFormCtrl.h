#pragma once
// A panel with a caption bar that holds one content control, and optionally a menu bar it makes
// itself. The caption is shortened with "..." to fit the bar; dragging the bar moves a movable
// form inside its parent; scripts hear "onResize" after every resize of an awake, skinned form.

#include "gui/controls/captionBarMouse.h"
#include "gui/core/guiTickCtrl.h"
#include "sim/simObjectPtr.h"

#include <string>

class GuiFormCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiFormCtrl);
   static void initPersistFields();

   GuiFormCtrl();

   // Makes the menu bar when HasMenu is set; a bar that cannot be registered leaves no menu.
   bool onAdd() override;
   // The menu bar leaves the form first: it outlives the form.
   void onRemove() override;
   // One content child (after the menu bar); another goes to the form's parent.
   void addObject(SimObject* object) override;
   // Shortens the caption to the bar, then "onResize", which may delete the form.
   void resizeTo(const Point2I& position, const Point2I& extent) override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   // The caption bar.
   bool takesPressAt(const Point2I& point) const override { return point.y < mHeaderHeight; }
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseEnter(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;

   // Takes effect at the next resize.
   void setCaption(const char* caption);
   // 0 without a menu bar.
   S32 getMenuID() const;
   // The caption the bar shows.
   const char* getShownCaption() const { return mUseSmallCaption ? mSmallCaption.c_str() : mCaption; }
   S32 getHeaderHeight() const { return mHeaderHeight; }
   S32 getThumbWidth() const { return mThumbWidth; }

private:
   // Whether the profile's skin holds the caption bar's pieces (rectangles 0 to 4).
   bool hasCaptionSkin() const;
   void shortenCaption();

   Resource<GFont> mFormFont;
   StringTableEntry mCaption;
   bool mMovable = false;
   bool mUseSmallCaption = false;
   // Each form's own; "..." ends it.
   std::string mSmallCaption;
   StringTableEntry mContentLibrary;
   StringTableEntry mContent;
   S32 mThumbWidth = 20;
   S32 mHeaderHeight = 20;
   bool mHasMenu = false;
   // The form's child, but scripts may delete it.
   SimObjectPtr<GuiControl> mMenuBar;
   bool mMovingForm = false;
   Point2I mMouseDownPosition = Point2I(0, 0);
   RectI mPressBounds = RectI(0, 0, 0, 0);
   CaptionBarMouse mBarMouse;
};
