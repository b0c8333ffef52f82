#pragma once
// A container with a clickable caption bar that collapses it to the bar at once and expands it
// back to the size it had; its caption may come from the language table.

#include "gui/controls/captionBarMouse.h"
#include "gui/core/guiTickCtrl.h"

class GuiPaneControl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiPaneControl);
   static void initPersistFields();

   GuiPaneControl();

   void resizeTo(const Point2I& position, const Point2I& extent) override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   // The caption bar, when a click there collapses the pane.
   bool takesPressAt(const Point2I& point) const override { return mCollapsable && point.y < mHeaderHeight; }
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void onMouseEnter(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;

   // The language id held by the named script variable; a missing variable changes nothing.
   virtual void setCaptionIDByName(const char* name);
   virtual void setCaptionFromLangID(S32 id);

   // Nothing without children, when not collapsable, or when already in that state.
   void setCollapsed(bool collapse);
   bool isCollapsed() const { return mCollapsed; }
   bool isDepressed() const { return mBarMouse.depressed; }
   bool isMouseOver() const { return mBarMouse.over; }
   S32 getHeaderHeight() const { return mHeaderHeight; }
   const char* getCaption() const { return mCaption; }

private:
   bool inHeader(const GuiEventInfo& event) const;
   // The caption in the pane's font and the header's colour; its advance.
   U32 drawCaption(const Point2I& offset);

   Resource<GFont> mPaneFont;
   bool mCollapsable = true;
   bool mCollapsed = false;
   bool mBarBehindText = true;
   Point2I mSavedExtent = Point2I(10, 10);
   StringTableEntry mCaption;
   StringTableEntry mCaptionID;
   S32 mArrowWidth = 20;
   S32 mHeaderHeight = 20;
   CaptionBarMouse mBarMouse;
};
