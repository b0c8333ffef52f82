#pragma once
// Splits its area into a grid of frames, columns by rows, separated by dividers of one width. The
// children fill the frames in list order, left to right then top to bottom; the user drags the
// dividers within the frames' minimum sizes, and scripts add, remove and place columns and rows.

#include "core/tVector.h"
#include "gui/core/guiTickCtrl.h"

class GuiFrameSetCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiFrameSetCtrl);
   static void initPersistFields();

   enum FrameState
   {
      AlwaysOn = 0,
      AlwaysOff = 1,
      Dynamic = 2
   };

   // What is under a point: a vertical divider, a horizontal one, a crossing of both, or none.
   enum Region
   {
      VerticalDivider = 0,
      HorizontalDivider = 1,
      DividerCrossing = 2,
      NoDivider = 3
   };

   // The settings of one child's frame.
   struct FrameDetail
   {
      S32 borderWidth = 4;
      ColorI borderColor = ColorI(0, 0, 0, 255);
      S32 borderEnable = Dynamic;
      S32 borderMovable = Dynamic;
      Point2I minExtent;
   };

   GuiFrameSetCtrl();
   ~GuiFrameSetCtrl() override;

   void addObject(SimObject* object) override;
   void removeObject(SimObject* object) override;
   void getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEventInfo& event) override;
   void resizeTo(const Point2I& position, const Point2I& extent) override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   // The dividers, when they can be moved.
   bool takesPressAt(const Point2I& point) const override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;

   // The detail of the member at index, or null when that member is not a control.
   FrameDetail* findFrameDetail(S32 index) const;
   void addColumn();
   void addRow();
   // False when there is none to remove.
   bool removeColumn();
   bool removeRow();
   const Vector<S32>& getColumns() const { return mColumns; }
   const Vector<S32>& getRows() const { return mRows; }
   // Prints the system's error and changes nothing for a bad index or an offset outside its
   // neighbours.
   void setColumnOffset(S32 column, S32 offset);
   void setRowOffset(S32 row, S32 offset);

   // Evenly spread offsets, or the minimum sizes enforced; then every child placed in its frame.
   void layoutFrames(bool balance);
   Region findHitRegion(const Point2I& point) const;

private:
   struct Hit
   {
      Region region = NoDivider;
      S32 column = -1;
      S32 row = -1;
   };
   struct Range
   {
      S32 lower;
      S32 upper;
   };

   Hit hitTest(const Point2I& point) const;
   // Whether a press on a divider may drag it.
   bool bordersMove() const;
   void balanceEvenly(Vector<S32>& offsets, S32 length) const;
   void enforceMinimums();
   void placeChildren();
   // Scales the offsets by the change from the old extent to newExtent.
   void rebalance(const Point2I& newExtent);
   // False when nothing may move: the drag has then ended.
   bool checkMovability();
   Range columnRange(S32 column) const;
   Range rowRange(S32 row) const;
   void endDrag();
   // Calls visit(detail, column, row) for each child frame that lies in the grid.
   template<class Visit>
   void forEachFrame(Visit visit) const;

   Vector<S32> mColumns;
   Vector<S32> mRows;
   S32 mBorderWidth = 4;
   ColorI mBorderColor = ColorI(0, 0, 0, 255);
   S32 mBorderEnable = Dynamic;
   S32 mBorderMovable = Dynamic;
   Point2I mDefaultMinExtent = Point2I(64, 64);
   Vector<FrameDetail*> mFrameDetails;
   bool mAutoBalance = false;
   S32 mFudgeFactor = 0;
   Region mHitRegion = NoDivider;
   Point2I mGrabOffset = Point2I(0, 0);
   S32 mHitColumn = -1;
   S32 mHitRow = -1;
};
