#pragma once
// The grid of equal cells under every list-like control (text lists, the console log, the
// debugger's file view): the grid's geometry, the selected cell and the cell under the mouse,
// drawing cell by cell through virtual steps, and cell selection by mouse and keys. Inside a
// scroll control the selected cell is scrolled into view. By itself it draws debug colours.
//
// The control is a container (saved GUI files keep that), yet it takes every press on its own
// cells itself.

#include "gui/core/guiTickCtrl.h"

class GuiArrayCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiArrayCtrl);

   GuiArrayCtrl();

   bool onWake() override;
   void onSleep() override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   // Every press on the grid picks a cell or clears the selection.
   bool takesPressAt(const Point2I&) const override { return true; }
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseEnter(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;
   void onRightMouseDown(const GuiEventInfo& event) override;
   bool onKeyDown(const GuiEventInfo& event) override;

   // "onSelect" with the column and row, then Command; either may delete the control.
   virtual void onCellSelected(Point2I cell);
   virtual void onCellHighlighted(Point2I cell);
   // Stores the grid and sizes the control to hold it.
   virtual void setGridSize(const Point2I& size);
   virtual void onRenderColumnHeaders(const Point2I& offset, const Point2I& parentOffset,
                                      const Point2I& headerDim);
   virtual void onRenderRowHeader(const Point2I& offset, const Point2I& parentOffset,
                                  const Point2I& headerDim, const Point2I& cell);
   virtual void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver);

   // A cell outside the grid clears the selection with no callback and gives false.
   bool selectCell(Point2I cell);
   // Asks a parent scroll control to show the cell; the header strips are not counted.
   void scrollCellVisible(Point2I cell);
   void scrollSelectionVisible() { scrollCellVisible(mSelectedCell); }
   Point2I getSelectedCell() const { return mSelectedCell; }
   Point2I getMouseOverCell() const { return mMouseOverCell; }
   const Point2I& getGridSize() const { return mGridSize; }
   const Point2I& getCellSize() const { return mCellSize; }
   const Point2I& getHeaderDim() const { return mHeaderDim; }
   void setHeaderDim(const Point2I& headerDim) { mHeaderDim = headerDim; }
   // The cell under a point in the control's own coordinates; -1 over a header strip.
   Point2I cellAt(const Point2I& local) const;
   bool isInGrid(const Point2I& cell) const;

protected:
   // The cell's rectangle in the control's own coordinates.
   RectI cellRect(const Point2I& cell) const;
   void redrawCell(const Point2I& cell);
   // The cell under the mouse follows the pointer.
   void trackMouse(const GuiEventInfo& event);
   bool canTakeInput() const { return mActive && mVisible && mAwake; }

   Point2I mHeaderDim = Point2I(0, 0);
   Point2I mGridSize = Point2I(5, 30);
   Point2I mCellSize = Point2I(80, 30);
   Point2I mSelectedCell = Point2I(-1, -1);
   Point2I mMouseOverCell = Point2I(-1, -1);
   Resource<GFont> mArrayFont;
};
