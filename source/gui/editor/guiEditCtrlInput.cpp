// The editor's mouse, keys and cursor: a press selects, or starts a move, a resize or a rubber
// band; drags carry them out and the release ends them.
#include "gui/editor/guiEditCtrl.h"

#include "platform/keyCodes.h"
#include "sim/simManager.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace
{
   // The remainder toward zero, so negative coordinates snap toward 0.
   S32 snapped(S32 value, S32 grid)
   {
      // With grid 8, 13 becomes 8 and -13 becomes -8. A grid of 0 means no snapping and must not
      // reach the remainder.
      return grid != 0 ? value - value % grid : value;
   }

   bool shiftHeld(const GuiEventInfo& event)
   {
      return (event.modifier & SI_SHIFT) != 0;
   }

   // A new size along one axis from the mouse at p: the low edge (left or top) follows p and the
   // high edge stays, or the high edge follows p.
   void sizeAxis(bool lowEdge, bool highEdge, S32 p, S32 grid, S32 minimum, S32& position, S32& size)
   {
      // The far edge is fixed before position changes. From 100 with size 50 the far edge is 150,
      // so p = 120 gives size 30. With a minimum of 40, position moves back to 110 and size
      // becomes 40, which still ends at 150.
      if (lowEdge)
      {
         const S32 farEdge = position + size;
         position = p;
         size = farEdge - p;
         if (size < minimum)
         {
            position = p + (size - minimum);
            size = minimum;
         }
      }
      else if (highEdge)
      {
         // The minimum is applied after snapping: from 100 to p = 163 is 63, which grid 8 turns
         // into 56 before the comparison.
         size = std::max(snapped(p - position, grid), minimum);
      }
   }

   // Looks the cursor up by name once and keeps it until it is deleted. A name that is missing, or
   // belongs to something other than a cursor, gives null and is tried again on the next call.
   GuiCursor* namedCursor(SimObjectPtr<GuiCursor>& held, const char* name)
   {
      if (held.isNull())
      {
         held = dynamic_cast<GuiCursor*>(Sim::findObject(name));
      }
      return held;
   }
}

// Tells script that a move or resize is about to start, while the controls still have their old
// bounds. Callers set the mouse mode first, so script can read which of the two it is; onMouseUp
// sends the matching "onPostEdit".
void GuiEditCtrl::beginEdit()
{
   notifySelectedSet("onPreEdit");
}

// Decides what the press begins. A knob of the single selected control comes first, then the hit
// control's own editor handler, which can take the event by returning true. After that the choice
// depends on whether the control is already selected, whether it is the add set, and whether shift
// is held.
void GuiEditCtrl::onMouseDown(const GuiEventInfo& event)
{
   if (!mActive || mContentControl.isNull())
   {
      return;
   }
   SimObjectPtr<GuiEditCtrl> self(this);
   becomeFirstResponder();
   mouseLock();
   mLastMousePos = globalToLocalCoord(event.mousePoint);
   dropDeletedSelection();

   // Knobs are tested before the controls because they reach outside the box, where the hit test
   // would find a neighbour or the parent instead.
   if (GuiControl* only = singleSelected())
   {
      const U32 knob = getSizingHitKnobs(mLastMousePos, editorBox(only));
      if (knob != sizingNone)
      {
         mSizingMode = knob;
         mMouseDownMode = SizingSelection;
         beginEdit();
         return;
      }
   }

   GuiControl* addSet = addSetOrContent();
   SimObjectPtr<GuiControl> hit(hitControlAt(mLastMousePos, event.mousePoint, addSet->getLayer()));
   if (!hit || hit->onMouseDownEditor(event, localToGlobalCoord(Point2I(0, 0))) || !self || !hit)
   {
      return;
   }

   const bool shift = shiftHeld(event);
   if (!selectionContains(hit))
   {
      // A press on the add set's own surface starts a rubber band. Shift keeps the present
      // selection, so the band adds to it.
      if (hit == mCurrentAddSet)
      {
         if (!shift && !clearSelectionNotified())
         {
            return;
         }
         mSelectionAnchor = mLastMousePos;
         mMouseDownMode = DragSelecting;
         return;
      }
      // Shift extends the selection only with children of the add set. A shift press on a control
      // elsewhere falls through and acts as a plain press.
      if (shift && hit->getParentControl() == mCurrentAddSet)
      {
         mSelection.push_back({hit, hit->getPosition()});
         mMouseDownMode = Selecting;
         notify("onAddSelected", hit);
         return;
      }
      mMouseDownMode = Selecting;
      if (hit != mContentControl)
      {
         // The parent is stored before the callback, which may delete hit and with it the way to
         // find that parent.
         mCurrentAddSet = hit->getParentControl();
         if (clearSelectionNotified() && hit)
         {
            setOnlySelected(hit);
            notify("onAddSelected", hit);
         }
      }
      return;
   }

   if (shift)
   {
      mMouseDownMode = Selecting;
      // Script hears of the removal while the control is still in the selection.
      if (notify("onRemoveSelected", hit))
      {
         removeSelection(hit);
      }
      return;
   }
   // A plain press on a selected control keeps the whole selection and prepares to move it. The
   // press point, in canvas coordinates, and each control's position are what a shift drag later
   // measures from and returns to.
   mDragBeginPoint = event.mousePoint;
   for (SelectedControl& selected : mSelection)
   {
      selected.dragBegin = selected.control->getPosition();
   }
   mMouseDownMode = MovingSelection;
   beginEdit();
}

// Offers the drag to the control under the mouse first, then hands it to the resize or the move
// that the press began. In the other modes it just records the mouse position.
void GuiEditCtrl::onMouseDragged(const GuiEventInfo& event)
{
   if (!mActive || mContentControl.isNull() || mCurrentAddSet.isNull())
   {
      return;
   }
   SimObjectPtr<GuiEditCtrl> self(this);
   const Point2I point = globalToLocalCoord(event.mousePoint);
   SimObjectPtr<GuiControl> hit(hitControlAt(point, event.mousePoint, mCurrentAddSet->getLayer()));
   if (hit && hit->onMouseDraggedEditor(event, localToGlobalCoord(Point2I(0, 0))))
   {
      return;
   }
   if (!self || mCurrentAddSet.isNull())
   {
      return;
   }
   // Both edits below read the first entry or walk the list without testing for null, so deleted
   // controls must be gone by now.
   dropDeletedSelection();
   if (mMouseDownMode == SizingSelection && !mSelection.empty())
   {
      sizeSelection(event);
   }
   else if (mMouseDownMode == MovingSelection && !mSelection.empty())
   {
      dragSelection(event, point);
   }
   else
   {
      // This point is the moving corner of the rubber band; mSelectionAnchor stays at the press.
      mLastMousePos = point;
   }
}

void GuiEditCtrl::sizeSelection(const GuiEventInfo& event)
{
   // A resize starts only with a single control selected, so the first entry is the one whose knob
   // was pressed.
   GuiControl* control = mSelection[0].control;
   if (control->isLocked())
   {
      return;
   }
   // The mouse is converted to the add set's coordinates so that it can be compared with the
   // control's position. Snapping it here puts a dragged left or top edge on a grid line.
   Point2I p = mCurrentAddSet->globalToLocalCoord(event.mousePoint);
   p.set(snapped(p.x, mGridSnap.x), snapped(p.y, mGridSnap.y));
   Point2I position = control->getPosition();
   Point2I extent = control->getExtent();
   const Point2I& minimum = control->getMinExtent();
   sizeAxis(mSizingMode & sizingLeft, mSizingMode & sizingRight, p.x, mGridSnap.x, minimum.x, position.x, extent.x);
   // The bottom edge takes the mouse as it is; the last snap below evens it out.
   sizeAxis(mSizingMode & sizingTop, mSizingMode & sizingBottom, p.y, 0, minimum.y, position.y, extent.y);
   position.set(snapped(position.x, mGridSnap.x), snapped(position.y, mGridSnap.y));
   extent.set(snapped(extent.x, mGridSnap.x), snapped(extent.y, mGridSnap.y));

   SimObjectPtr<GuiControl> sized(control);
   control->resizeTo(position, extent);
   if (sized && mCurrentAddSet)
   {
      // The parent is told after the control has its new bounds, and only if both outlived the
      // resize.
      mCurrentAddSet->childResized(sized);
   }
   if (sized)
   {
      notify("onSelect", sized);
   }
}

// Works out one common delta, moves the selection by it, then hands the controls to the container
// now under the mouse. One delta for all of them keeps their distances from one another.
void GuiEditCtrl::dragSelection(const GuiEventInfo& event, const Point2I& point)
{
   Point2I low(INT_MAX, INT_MAX);
   bool anyUnlocked = false;
   for (const SelectedControl& selected : mSelection)
   {
      if (!selected.control->isLocked())
      {
         anyUnlocked = true;
         // low is the top left corner of the box around the unlocked controls. This corner is what
         // snaps to the grid.
         low.set(std::min(low.x, selected.control->getPosition().x), std::min(low.y, selected.control->getPosition().y));
      }
   }
   // Locked controls never move by dragging: with nothing else selected the drag does nothing.
   if (!anyUnlocked)
   {
      return;
   }
   // The corner's target is snapped, not the distance. With grid 8, low.x = 10 and the mouse 9
   // further on, 19 snaps to 16 and delta is 6. The controls keep their own offsets from the grid
   // line.
   Point2I delta(snapped(point.x - mLastMousePos.x + low.x, mGridSnap.x) - low.x,
                 snapped(point.y - mLastMousePos.y + low.y, mGridSnap.y) - low.y);

   if (shiftHeld(event))
   {
      // Within 9 pixels of the start along an axis, the selection stays on its starting line.
      const std::vector<SelectedControl> selection(mSelection);
      if (std::abs(event.mousePoint.y - mDragBeginPoint.y) <= 9)
      {
         // Earlier drags may have moved the controls off the line, so they are put back first.
         // Setting delta.y to 0 then keeps moveSelection from taking them off again.
         for (const SelectedControl& selected : selection)
         {
            GuiControl* control = selected.control;
            if (control && !control->isLocked() && control->getPosition().y != selected.dragBegin.y)
            {
               control->resizeTo(Point2I(control->getPosition().x, selected.dragBegin.y), control->getExtent());
            }
         }
         delta.y = 0;
      }
      // The same for the other axis. Close to the press point both tests hold, and the selection
      // rests at its start.
      if (std::abs(event.mousePoint.x - mDragBeginPoint.x) <= 9)
      {
         for (const SelectedControl& selected : selection)
         {
            GuiControl* control = selected.control;
            if (control && !control->isLocked() && control->getPosition().x != selected.dragBegin.x)
            {
               control->resizeTo(Point2I(selected.dragBegin.x, control->getPosition().y), control->getExtent());
            }
         }
         delta.x = 0;
      }
   }

   SimObjectPtr<GuiEditCtrl> self(this);
   moveSelection(delta);
   if (!self)
   {
      return;
   }

   // The new parent is the container under the mouse, looking past the moving controls.
   const std::vector<SimObjectPtr<GuiControl>> moving = selectedSnapshot();
   for (const SimObjectPtr<GuiControl>& control : moving)
   {
      if (control)
      {
         control->setVisibility(false);
      }
   }
   SimObjectPtr<GuiControl> under(
      self && mCurrentAddSet ? hitControlAt(point, event.mousePoint, mCurrentAddSet->getLayer()) : nullptr);
   // Visibility is restored before the editor is checked, so the controls do not stay hidden if it
   // is gone.
   for (const SimObjectPtr<GuiControl>& control : moving)
   {
      if (control)
      {
         control->setVisibility(true);
      }
   }
   if (!self)
   {
      return;
   }
   GuiControl* nearest = under;
   // The control under the mouse may be a plain one such as a button; the nearest ancestor that
   // accepts children takes the selection. Without one, the controls stay with their parent.
   while (nearest && !nearest->isContainer())
   {
      nearest = nearest->getParentControl();
   }
   SimObjectPtr<GuiControl> container(nearest);
   dropDeletedSelection();
   // The first selected control's parent stands for the whole selection in this test.
   if (container && !mSelection.empty() && container != mSelection[0].control->getParentControl())
   {
      reparentSelection(container);
      if (!self || !container)
      {
         return;
      }
      // Passing false keeps the moved controls selected, so the same drag can carry on in the new
      // parent.
      setCurrentAddSet(container, false);
   }
   // The position advances by the distance moved, not to the mouse. If the mouse went 9 and the
   // snapped delta was 6, the other 3 count towards the next drag instead of being lost.
   mLastMousePos.set(mLastMousePos.x + delta.x, mLastMousePos.y + delta.y);
}

void GuiEditCtrl::onMouseUp(const GuiEventInfo& event)
{
   if (!mActive || mContentControl.isNull() || mCurrentAddSet.isNull())
   {
      return;
   }
   SimObjectPtr<GuiEditCtrl> self(this);
   SimObjectPtr<GuiControl> hit(hitControlAt(mLastMousePos, event.mousePoint, mCurrentAddSet->getLayer()));
   if (hit && hit->onMouseUpEditor(event, localToGlobalCoord(Point2I(0, 0))))
   {
      return;
   }
   if (!self)
   {
      return;
   }
   mouseUnlock();
   mDragBeginPoint.set(-1, -1);
   mLastMousePos = globalToLocalCoord(event.mousePoint);
   // The mode is copied and reset before any callback, so script that asks for it during
   // "onPostEdit" or "onSelect" finds the editor idle.
   const S32 mode = mMouseDownMode;
   mMouseDownMode = Selecting;
   dropDeletedSelection();
   if (mode == DragSelecting)
   {
      selectInRubberBand();
      if (!self)
      {
         return;
      }
      if (GuiControl* only = singleSelected())
      {
         if (!notify("onSelect", only))
         {
            return;
         }
      }
   }
   else if ((mode == SizingSelection || mode == MovingSelection) && !notifySelectedSet("onPostEdit"))
   {
      return;
   }
   // The editor asks for the keyboard again at the end, since the callbacks above could have moved
   // it elsewhere.
   becomeFirstResponder();
}

// Selects the add set's children that lie wholly inside the band, in child order, and adds them to
// what is already selected.
void GuiEditCtrl::selectInRubberBand()
{
   if (mCurrentAddSet.isNull())
   {
      return;
   }
   // The band may be drawn in any direction, so the lower coordinate of each axis becomes its
   // corner. The extra 1 includes both end pixels: from 50 back to 10 gives start 10 and extent
   // 41, which covers 10 to 50.
   const Point2I low(std::min(mSelectionAnchor.x, mLastMousePos.x), std::min(mSelectionAnchor.y, mLastMousePos.y));
   const RectI band(low, Point2I(std::abs(mSelectionAnchor.x - mLastMousePos.x) + 1,
                                 std::abs(mSelectionAnchor.y - mLastMousePos.y) + 1));
   for (const SimObjectPtr<GuiControl>& member : mCurrentAddSet->childSnapshot())
   {
      if (!member)
      {
         continue;
      }
      const RectI box = editorBox(member);
      const Point2I last(box.point.x + box.extent.x - 1, box.point.y + box.extent.y - 1);
      // Testing the first and last pixel is enough, since both shapes are upright rectangles.
      // Children kept from a shift press are not entered twice.
      if (band.pointInRect(box.point) && band.pointInRect(last) && !selectionContains(member))
      {
         mSelection.push_back({member, member->getPosition()});
         if (!notify("onAddSelected", member))
         {
            return;
         }
      }
   }
}

void GuiEditCtrl::onRightMouseDown(const GuiEventInfo& event)
{
   if (!mActive || mContentControl.isNull())
   {
      return;
   }
   SimObjectPtr<GuiEditCtrl> self(this);
   becomeFirstResponder();
   SimObjectPtr<GuiControl> hit(hitControlAt(globalToLocalCoord(event.mousePoint), event.mousePoint, getLayer() - 1));
   if (!hit)
   {
      return;
   }
   // The first right press on a control makes it the add set with nothing selected. A second press
   // on the same control selects it and makes its parent the add set. The content control skips
   // that second step, as it cannot be selected.
   if (hit != mCurrentAddSet)
   {
      if (!clearSelectionNotified() || !hit)
      {
         return;
      }
      mCurrentAddSet = hit.getObject();
   }
   else if (hit != mContentControl)
   {
      mCurrentAddSet = hit->getParentControl();
      setSelection(hit);
      if (!self || !hit)
      {
         return;
      }
   }
   GuiEventInfo moved = event;
   moved.mousePoint = mLastMousePos;
   hit->onRightMouseDownEditor(moved, localToGlobalCoord(Point2I(0, 0)));
}

// While editing, backspace and delete are the only keys taken. Others, and anything pressed with
// Ctrl, return false as not handled. With editing off, the base class decides.
bool GuiEditCtrl::onKeyDown(const GuiEventInfo& event)
{
   if (!mActive)
   {
      return Parent::onKeyDown(event);
   }
   if (event.modifier & SI_CTRL)
   {
      return false;
   }
   if (event.keyCode == KEY_BACKSPACE || event.keyCode == KEY_DELETE)
   {
      SimObjectPtr<GuiEditCtrl> self(this);
      deleteSelection();
      if (self)
      {
         // Sent after the selection has gone to the trash, and only if the editor outlived the
         // callback in deleteSelection.
         notify("onDelete");
      }
      return true;
   }
   return false;
}

GuiCursor* GuiEditCtrl::knobCursor(const GuiEventInfo& event)
{
   GuiCursor* cursors[] = {namedCursor(mDefaultCursor, "DefaultCursor"),
                           namedCursor(mLeftRightCursor, "LeftRightCursor"),
                           namedCursor(mUpDownCursor, "UpDownCursor"),
                           namedCursor(mNWSECursor, "NWSECursor"),
                           namedCursor(mNESWCursor, "NESWCursor"),
                           namedCursor(mMoveCursor, "MoveCursor")};
   const GuiControl* only = singleSelected();
   // All six cursors must exist before any is used; if one is missing, the result is null and the
   // cursor is left alone.
   if (!only || std::find(std::begin(cursors), std::end(cursors), nullptr) != std::end(cursors))
   {
      return nullptr;
   }
   // During a resize the knob taken at the press decides, so the cursor does not flicker when the
   // mouse runs ahead of the edge.
   const U32 knob = mMouseDownMode == SizingSelection
                       ? mSizingMode
                       : getSizingHitKnobs(globalToLocalCoord(event.mousePoint), editorBox(only));
   switch (knob)
   {
      case sizingLeft:
      case sizingRight:
         return mLeftRightCursor;
      case sizingTop:
      case sizingBottom:
         return mUpDownCursor;
      case sizingLeft | sizingTop:
      case sizingRight | sizingBottom:
         return mNWSECursor;
      case sizingRight | sizingTop:
      case sizingLeft | sizingBottom:
         return mNESWCursor;
      default:
         return mMouseDownMode == MovingSelection ? mMoveCursor.getObject() : nullptr;
   }
}

// Changes the cursor only when knobCursor has one to offer; otherwise the caller's choice stands.
// Deleted controls are dropped first so that a lone survivor counts as the single selection.
void GuiEditCtrl::getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEventInfo& event)
{
   showCursor = true;
   dropDeletedSelection();
   if (GuiCursor* chosen = knobCursor(event))
   {
      cursor = chosen;
   }
}
