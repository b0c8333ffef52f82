#pragma once
// A window inside the canvas: a text control drawn as a framed window from its profile's skin,
// with close, minimize and maximize buttons in its title bar. The title bar moves it, the right
// and bottom edges resize it, minimized windows line up along the bottom of the parent, and
// Ctrl+Tab cycles between sibling windows. Keyboard tabbing stays inside the window.

#include "gui/controls/guiTextCtrl.h"

class GuiWindowCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   ConsoleClass(GuiWindowCtrl);
   static void initPersistFields();

   GuiWindowCtrl();
   ~GuiWindowCtrl() override;

   void getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEventInfo& event) override;
   void resizeTo(const Point2I& position, const Point2I& extent) override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   // Fails, and so deletes the window, when the skin has too few pieces.
   bool onWake() override;
   void onSleep() override;
   GuiControl* findHitControlAt(const Point2I& point, const Point2I& canvasPoint, S32 layer) override;
   // A window is whole: presses on its bare parts are its own.
   bool takesPressAt(const Point2I&) const override { return true; }
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   GuiControl* findPrevTabable(GuiControl* current, bool firstCall = true) override;
   GuiControl* findNextTabable(GuiControl* current, bool firstCall = true) override;
   bool onKeyDown(const GuiEventInfo& event) override;

   // Lays the three title-bar buttons out from the skin and the profile's text offset.
   void positionButtons();
   // Brings the window to the top of its siblings and gives the focus back to the control that
   // had it inside the window.
   void selectWindow(GuiWindowCtrl* window);
   // True when minimized and visible, with its slot in the row of minimized windows.
   bool isMinimized(S32& index) const;
   bool isMaximized() const { return mMaximized; }
   S32 getTitleHeight() const { return mTitleHeight; }
   S32 getWindowTabIndex() const { return mWindowTabIndex; }
   const RectI& getCloseRect() const { return mCloseRect; }
   const RectI& getMinimizeRect() const { return mMinimizeRect; }
   const RectI& getMaximizeRect() const { return mMaximizeRect; }

private:
   // Back to the bounds before minimizing or maximizing, moved inside the parent.
   void restore(const GuiControl* parent);
   void minimize(const GuiControl* parent);
   // Draws piece index of the skin at the button's place.
   void drawButton(const Point2I& offset, const RectI& place, U32 piece);
   // The skin when it has every piece the window draws, else null.
   const Vector<RectI>* skinRects() const;

   bool mResizeWidth = true;
   bool mResizeHeight = true;
   bool mCanMove = true;
   bool mCanClose = true;
   bool mCanMinimize = true;
   bool mCanMaximize = true;
   bool mClosePressed = false;
   bool mMinimizePressed = false;
   bool mMaximizePressed = false;
   Point2I mMinSize = Point2I(50, 50);
   StringTableEntry mCloseCommand;
   S32 mTitleHeight = 20;
   S32 mResizeZoneWidth = 10;
   S32 mResizeZoneHeight = 10;
   bool mMovingWindow = false;
   bool mResizingWidth = false;
   bool mResizingHeight = false;
   bool mMinimized = false;
   bool mMaximized = false;
   Point2I mMouseDownPosition = Point2I(0, 0);
   RectI mPressBounds = RectI(0, 0, 0, 0);
   RectI mRestoreBounds = RectI(0, 0, 0, 0);
   RectI mCloseRect = RectI(80, 2, 16, 16);
   RectI mMinimizeRect = RectI(44, 2, 16, 16);
   RectI mMaximizeRect = RectI(62, 2, 16, 16);
   S32 mMinimizeIndex = -1;
   S32 mWindowTabIndex = -1;
   TextureRef mWindowTexture;
};
