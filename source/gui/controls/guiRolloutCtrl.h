#pragma once
// A collapsible container with a caption bar: it animates on the fixed tick between its header
// height and a height that fits its first child, and tells scripts when it is done. Inspector
// groups derive from it and reuse its set-up, animateTo and tick.

#include "gui/core/guiTickCtrl.h"

class GuiRolloutCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiRolloutCtrl);
   static void initPersistFields();

   GuiRolloutCtrl();

   bool onAdd() override;
   void resizeTo(const Point2I& position, const Point2I& extent) override;
   void childResized(GuiControl* child) override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   // The header, when a click there opens and closes the rollout.
   bool takesPressAt(const Point2I& point) const override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void addObject(SimObject* object) override;
   void removeObject(SimObject* object) override;

   // The header and expanded areas from the skin and the first child; the expanded height.
   virtual S32 calculateHeights();
   // Open around the first child, or down to the header without children, at once.
   virtual void fitToContents();

   void processTick() override;

   // Starts moving toward the height by half the distance per tick; nothing while moving. A
   // request for the header height is a collapse, any other an expansion.
   void animateTo(S32 height);
   void instantCollapse();
   void instantExpand();
   void collapse() { animateTo(mHeaderRect.extent.y); }
   void expand() { animateTo(mExpandedRect.extent.y); }
   bool isExpanded() const { return mExpanded; }
   bool isAnimating() const { return mAnimating; }
   const RectI& getHeaderRect() const { return mHeaderRect; }
   const RectI& getExpandedRect() const { return mExpandedRect; }
   StringTableEntry getCaption() const { return mCaption; }
   void setCaption(const char* caption) { mCaption = StringTable::insert(caption, true); }

private:
   // The profile's pieces when it has every piece the rollout draws, else null.
   const Vector<RectI>* skinRects() const;
   GuiControl* firstChildControl() const;
   static bool setCollapsed(ConsoleObject* object, const char* data);
   static const char* getCollapsed(ConsoleObject* object, const char* data);

   StringTableEntry mCaption;
   RectI mHeaderRect = RectI(0, 0, 0, 0);
   RectI mExpandedRect = RectI(0, 0, 200, 60);
   RectI mChildRect = RectI(0, 0, 0, 0);
   Point2I mMargin = Point2I(2, 2);
   bool mExpanded = true;
   bool mAnimating = false;
   bool mCollapsing = false;
   S32 mAnimateTarget = 40;
   S32 mAnimateStep = 1;
   S32 mDefaultHeight = 40;
   bool mClickCollapse = true;
   bool mHasBitmapArray = false;
};
