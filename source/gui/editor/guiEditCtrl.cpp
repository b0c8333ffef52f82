/*
 * Holds the editor's selection, its add set (the control that receives new children) and the edits
 * made to the selected controls. Callbacks run script at once, and script may delete a selected
 * control or the editor itself. For that reason the code holds objects through self-clearing
 * pointers, walks copies of lists, and stops as soon as notify reports that the editor is gone. An
 * edit with a before-callback sends it ahead of the change, so script still sees the old state.
 * Position changes go through resizeTo, and the grid step in mGridSnap is 0 when snapping is off.
 */
#include "gui/editor/guiEditCtrl.h"

#include "console/console.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "sim/simGroup.h"
#include "sim/simManager.h"
#include "sim/undoManager.h"

#include <algorithm>
#include <cstdio>

ImplementConsoleClass(GuiEditCtrl);

bool sGuiEditorActive = false;
GuiEditCtrl* sActiveGuiEditor = nullptr;

namespace
{
   Point2I offsetBy(const Point2I& point, const Point2I& delta)
   {
      return Point2I(point.x + delta.x, point.y + delta.y);
   }

   // One axis of a nudge: onto the next grid line in the direction of the move.
   S32 snappedNudge(S32 value, S32 delta, S32 grid)
   {
      // The caller passes the value already moved by delta. With grid 8, a control at 8 nudged by
      // 1 arrives as 9 and goes up to 16; nudged by -1 it arrives as 7 and drops to 0. An axis
      // with no movement is left alone even when it is off the grid, and a grid of 0 must leave
      // here before it reaches the division below.
      if (grid == 0 || delta == 0)
      {
         return value;
      }
      const S32 remainder = value % grid;
      value -= remainder;
      return delta > 0 && remainder != 0 ? value + grid : value;
   }
}

GuiEditCtrl::GuiEditCtrl()
{
   mActive = true;
}

GuiEditCtrl::~GuiEditCtrl()
{
   // The globals are cleared here only if they still name this editor, so destroying one editor
   // does not switch off another that is awake.
   if (sActiveGuiEditor == this)
   {
      sGuiEditorActive = false;
      sActiveGuiEditor = nullptr;
   }
}

// Returns the held object, making and registering a new one if the pointer has gone null. Nothing
// is made before the editor is registered or after it is removed, so callers must be ready for
// null. An object that fails to register is deleted at once, and the pointer stays null for the
// next call to try again.
template<class T> T* GuiEditCtrl::owned(SimObjectPtr<T>& held)
{
   if (held.isNull() && isProperlyAdded())
   {
      T* made = new T();
      if (made->registerObject())
      {
         held = made;
      }
      else
      {
         delete made;
      }
   }
   return held;
}

bool GuiEditCtrl::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   owned(mUndoManager);
   owned(mTrash);
   owned(mSelectedSet);
   return true;
}

void GuiEditCtrl::onRemove()
{
   // The trash owns the deleted controls; they go with it.
   for (SimObject* held : {static_cast<SimObject*>(mUndoManager), static_cast<SimObject*>(mTrash),
                           static_cast<SimObject*>(mSelectedSet)})
   {
      // A pointer is null here if script deleted the object earlier or if it could never be
      // registered.
      if (held)
      {
         held->deleteObject();
      }
   }
   Parent::onRemove();
}

// Makes this the active editor, switches editing on and reads the grid preferences. It returns
// false if the base class refuses or if script deletes the editor on the way.
bool GuiEditCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   sGuiEditorActive = true;
   sActiveGuiEditor = this;
   // setEditMode sends "onClearSelected", which may delete the editor, so no member may be touched
   // afterwards until self has been checked.
   SimObjectPtr<GuiEditCtrl> self(this);
   setEditMode(true);
   if (!self)
   {
      return false;
   }
   const bool snap = Con::getBoolVariable("$pref::GuiEditor::snap2grid", false);
   const S32 gridSize = Con::getIntVariable("$pref::GuiEditor::snap2gridsize", 8);
   // Writing the values straight back creates the preferences with their defaults, off and 8, when
   // they were not set before.
   Con::setBoolVariable("$pref::GuiEditor::snap2grid", snap);
   Con::setIntVariable("$pref::GuiEditor::snap2gridsize", gridSize);
   mGridSnap = snap ? Point2I(gridSize, gridSize) : Point2I(0, 0);
   return true;
}

void GuiEditCtrl::onSleep()
{
   sGuiEditorActive = false;
   sActiveGuiEditor = nullptr;
   Parent::onSleep();
}

// The result is the caller's only sign that the editor survived. After false it must return
// without touching another member. The argument gets no such check: a caller that goes on using it
// needs its own self-clearing pointer.
bool GuiEditCtrl::notify(const char* callback, SimObject* argument)
{
   SimObjectPtr<GuiEditCtrl> self(this);
   if (argument)
   {
      // The id is passed as text; an unsigned 32-bit number has at most 10 digits, so 16
      // characters hold it with its terminator.
      char id[16];
      std::snprintf(id, sizeof(id), "%u", argument->getId());
      Con::callMethod(this, 2, callback, id);
   }
   else
   {
      Con::callMethod(this, 1, callback);
   }
   return !self.isNull();
}

bool GuiEditCtrl::notifySelectedSet(const char* callback)
{
   // The script's set is rebuilt first, so the callback receives exactly the controls selected at
   // this moment.
   updateSelectedSet();
   return notify(callback, getSelectedSet());
}

// The callback goes out before the list is emptied, so script can still ask what was selected.
bool GuiEditCtrl::clearSelectionNotified()
{
   if (!notify("onClearSelected"))
   {
      return false;
   }
   mSelection.clear();
   return true;
}

void GuiEditCtrl::dropDeletedSelection()
{
   std::erase_if(mSelection, [](const SelectedControl& selected) { return selected.control.isNull(); });
}

void GuiEditCtrl::setOnlySelected(GuiControl* control)
{
   mSelection.clear();
   mSelection.push_back({control, control->getPosition()});
}

GuiControl* GuiEditCtrl::singleSelected() const
{
   // The size counts deleted entries too: one live and one deleted control give null here. Callers
   // that need the true count run dropDeletedSelection first.
   return mSelection.size() == 1 ? mSelection[0].control.getObject() : nullptr;
}

// Unlike getCurrentAddSet, this stores the fallback, so later steps that read mCurrentAddSet
// directly find it. The result is null when there is no content control either.
GuiControl* GuiEditCtrl::addSetOrContent()
{
   if (mCurrentAddSet.isNull())
   {
      mCurrentAddSet = mContentControl.getObject();
   }
   return mCurrentAddSet;
}

GuiControl* GuiEditCtrl::hitControlAt(const Point2I& point, const Point2I& canvasPoint, S32 layer) const
{
   return mContentControl ? mContentControl->findHitControlAt(point, canvasPoint, layer) : nullptr;
}

RectI GuiEditCtrl::canvasBox(const GuiControl* control)
{
   return RectI(control->localToGlobalCoord(Point2I(0, 0)), control->getExtent());
}

RectI GuiEditCtrl::editorBox(const GuiControl* control) const
{
   // A control's own position is relative to its parent, so the corner goes through canvas
   // coordinates to reach the editor's. The extent needs no conversion.
   return RectI(globalToLocalCoord(control->localToGlobalCoord(Point2I(0, 0))), control->getExtent());
}

U32 GuiEditCtrl::getSizingHitKnobs(const Point2I& point, const RectI& box)
{
   // r and b are the last pixels inside the box, not one past it. A box at 10 with width 20 has l
   // = 10, r = 29 and cx = 19.
   const S32 l = box.point.x;
   const S32 r = box.point.x + box.extent.x - 1;
   const S32 t = box.point.y;
   const S32 b = box.point.y + box.extent.y - 1;
   const S32 cx = (l + r) >> 1;
   const S32 cy = (t + b) >> 1;
   const struct
   {
      S32 x;
      S32 y;
      U32 bits;
   } knobs[] = {{l - 4, t - 4, sizingLeft | sizingTop},  {cx, t - 4, sizingTop},
                {r + 4, t - 4, sizingRight | sizingTop}, {l - 4, b + 4, sizingLeft | sizingBottom},
                {cx, b + 4, sizingBottom},               {r + 4, b + 4, sizingRight | sizingBottom},
                {l - 4, cy, sizingLeft},                 {r + 4, cy, sizingRight}};
   // Knob centres lie 4 pixels outside the box edges, and each knob covers 9 by 9 pixels. For l =
   // 10 the left knobs are centred on 6 and cover 2 to 10. On a small box the knobs overlap, and
   // the first match in the table wins: this is why the corners are listed first.
   for (const auto& knob : knobs)
   {
      const S32 dx = point.x - knob.x;
      const S32 dy = point.y - knob.y;
      if (dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4)
      {
         return knob.bits;
      }
   }
   return sizingNone;
}

// ---- Content, add set and mode -------------------------------------------------------------------

void GuiEditCtrl::setRoot(GuiControl* control)
{
   mContentControl = control;
   if (control)
   {
      control->setContainer(true);
   }
   // Content and add set are both in place before the callback, so script that asks for them gets
   // the new tree.
   mCurrentAddSet = control;
   if (notify("onClearSelected"))
   {
      mSelection.clear();
   }
}

void GuiEditCtrl::setEditMode(bool on)
{
   mActive = on;
   if (!clearSelectionNotified())
   {
      return;
   }
   if (mActive && mAwake)
   {
      // With no add set stored, getCurrentAddSet answers with the content control, and the next
      // mouse press or paste stores that as the add set.
      mCurrentAddSet = nullptr;
   }
}

void GuiEditCtrl::setCurrentAddSet(GuiControl* control, bool clearSelection)
{
   if (control == mCurrentAddSet)
   {
      return;
   }
   // The callback below may delete the control that was passed in; next then turns null and the
   // add set is left empty rather than dangling.
   SimObjectPtr<GuiControl> next(control);
   if (clearSelection && !clearSelectionNotified())
   {
      return;
   }
   mCurrentAddSet = next.getObject();
}

GuiControl* GuiEditCtrl::getCurrentAddSet() const
{
   return mCurrentAddSet ? mCurrentAddSet.getObject() : mContentControl.getObject();
}

void GuiEditCtrl::setSnapToGrid(U32 gridSize)
{
   mGridSnap.set(S32(gridSize), S32(gridSize));
}

// ---- Selection -----------------------------------------------------------------------------------

void GuiEditCtrl::select(GuiControl* control)
{
   SimObjectPtr<GuiControl> chosen(control);
   if (control == mContentControl)
   {
      mCurrentAddSet = control;
      clearSelectionNotified();
      return;
   }
   // A null control still empties the selection, because the clearing runs before chosen is
   // tested.
   if (!clearSelectionNotified() || !chosen)
   {
      return;
   }
   setOnlySelected(chosen);
   mCurrentAddSet = chosen->getParentControl();
   notify("onAddSelected", chosen);
}

void GuiEditCtrl::setSelection(GuiControl* control)
{
   SimObjectPtr<GuiControl> chosen(control);
   if (!clearSelectionNotified() || !chosen)
   {
      return;
   }
   // Here the add set changes after the selection has been cleared; for any other control it is
   // not touched at all.
   if (chosen == mContentControl)
   {
      mCurrentAddSet = chosen.getObject();
      return;
   }
   setOnlySelected(chosen);
   notify("onAddSelected", chosen);
}

void GuiEditCtrl::addNewControl(GuiControl* control)
{
   SimObjectPtr<GuiControl> added(control);
   GuiControl* addSet = addSetOrContent();
   // Without an add set and a content control nothing happens, and the control stays wherever it
   // was.
   if (!addSet)
   {
      return;
   }
   addSet->addObject(control);
   // The control is tested twice because it can vanish at two points: while it is being added, and
   // during the "onClearSelected" callback.
   if (!added || !clearSelectionNotified() || !added)
   {
      return;
   }
   setOnlySelected(added);
   if (notify("onAddSelected", added) && added)
   {
      notify("onAddNewCtrl", added);
   }
}

void GuiEditCtrl::selectAll()
{
   // There is no fallback to the content control: without an add set, the selection is left as it
   // is.
   if (mCurrentAddSet.isNull())
   {
      return;
   }
   SimObjectPtr<GuiControl> addSet(mCurrentAddSet);
   if (!clearSelectionNotified() || !addSet)
   {
      return;
   }
   // The loop walks a copy of the child list, since a callback may add, delete or move children.
   // Each control enters the selection before its own callback, so script finds it there.
   for (const SimObjectPtr<GuiControl>& member : addSet->childSnapshot())
   {
      if (!member)
      {
         continue;
      }
      mSelection.push_back({member, member->getPosition()});
      if (!notify("onAddSelected", member))
      {
         return;
      }
   }
}

void GuiEditCtrl::addSelection(GuiControl* control)
{
   mSelection.push_back({control, control->getPosition()});
}

void GuiEditCtrl::removeSelection(GuiControl* control)
{
   const auto found = std::find_if(mSelection.begin(), mSelection.end(),
                                   [control](const SelectedControl& selected) { return selected.control == control; });
   if (found != mSelection.end())
   {
      mSelection.erase(found);
   }
}

void GuiEditCtrl::clearSelection()
{
   mSelection.clear();
}

bool GuiEditCtrl::selectionContains(GuiControl* control) const
{
   return std::any_of(mSelection.begin(), mSelection.end(),
                      [control](const SelectedControl& selected) { return selected.control == control; });
}

// An entry can be null from the start or turn null during the walk, so users of the copy test each
// one just before use.
std::vector<SimObjectPtr<GuiControl>> GuiEditCtrl::selectedSnapshot() const
{
   std::vector<SimObjectPtr<GuiControl>> controls;
   controls.reserve(mSelection.size());
   for (const SelectedControl& selected : mSelection)
   {
      controls.push_back(selected.control);
   }
   return controls;
}

std::vector<GuiControl*> GuiEditCtrl::getSelection() const
{
   std::vector<GuiControl*> controls;
   for (const SelectedControl& selected : mSelection)
   {
      if (selected.control)
      {
         controls.push_back(selected.control);
      }
   }
   return controls;
}

void GuiEditCtrl::updateSelectedSet()
{
   SimSet* set = getSelectedSet();
   if (!set)
   {
      return;
   }
   // The set is emptied and refilled rather than patched, which keeps it in selection order and
   // removes controls that are no longer selected. Deleted entries are dropped before the loop, so
   // addObject never gets null.
   set->removeAllObjects();
   dropDeletedSelection();
   for (const SelectedControl& selected : mSelection)
   {
      set->addObject(selected.control);
   }
}

SimSet* GuiEditCtrl::getSelectedSet()
{
   return owned(mSelectedSet);
}

SimGroup* GuiEditCtrl::getTrash()
{
   return owned(mTrash);
}

UndoManager* GuiEditCtrl::getUndoManager()
{
   return owned(mUndoManager);
}

void GuiEditCtrl::controlInspectPreApply(GuiControl* control)
{
   notify("onControlInspectPreApply", control);
}

// ---- Edits ---------------------------------------------------------------------------------------

void GuiEditCtrl::justifySelection(S32 mode)
{
   dropDeletedSelection();
   if (mSelection.size() < 2)
   {
      return;
   }
   std::vector<SimObjectPtr<GuiControl>> controls;
   S32 left = S32_MAX;
   S32 right = S32_MIN;
   S32 top = S32_MAX;
   S32 bottom = S32_MIN;
   S32 widths = 0;
   S32 heights = 0;
   for (const SelectedControl& selected : mSelection)
   {
      const RectI& bounds = selected.control->getBounds();
      left = std::min(left, bounds.point.x);
      // right and bottom are one past the last pixel: a control at 10 with width 20 gives 30.
      right = std::max(right, bounds.point.x + bounds.extent.x);
      top = std::min(top, bounds.point.y);
      bottom = std::max(bottom, bounds.point.y + bounds.extent.y);
      widths += bounds.extent.x;
      heights += bounds.extent.y;
      controls.push_back(selected.control);
   }

   if (mode == SpaceVertically || mode == SpaceHorizontally)
   {
      const bool vertical = mode == SpaceVertically;
      // Spacing follows the order on screen, not the order of selection; controls at equal
      // positions keep their selection order.
      std::stable_sort(controls.begin(), controls.end(),
                       [vertical](const SimObjectPtr<GuiControl>& a, const SimObjectPtr<GuiControl>& b) {
                          return vertical ? a->getPosition().y < b->getPosition().y
                                          : a->getPosition().x < b->getPosition().x;
                       });
      const S32 gaps = S32(controls.size()) - 1;
      // The free space is shared among the gaps. Heights 10, 20 and 10 between 0 and 100 leave 60
      // for two gaps, so spacing is 30 and the tops land on 0, 40 and 90. Division drops the
      // remainder, so the last control can end a few pixels short. Overlapping controls can make
      // spacing negative.
      const S32 spacing = vertical ? (bottom - top - heights) / gaps : (right - left - widths) / gaps;
      S32 along = vertical ? top : left;
      SimObjectPtr<GuiEditCtrl> self(this);
      for (const SimObjectPtr<GuiControl>& control : controls)
      {
         if (!self)
         {
            return;
         }
         if (!control)
         {
            continue;
         }
         const RectI bounds = control->getBounds();
         const Point2I place = vertical ? Point2I(bounds.point.x, along) : Point2I(along, bounds.point.y);
         // The next place is worked out from the size before the resize, since the control may be
         // gone afterwards.
         along += (vertical ? bounds.extent.y : bounds.extent.x) + spacing;
         control->resizeTo(place, bounds.extent);
      }
      return;
   }

   SimObjectPtr<GuiEditCtrl> self(this);
   for (const SimObjectPtr<GuiControl>& control : controls)
   {
      if (!self)
      {
         return;
      }
      if (!control)
      {
         continue;
      }
      const RectI bounds = control->getBounds();
      Point2I place = bounds.point;
      switch (mode)
      {
         case JustifyLeft:
            place.x = left;
            break;
         case JustifyCenter:
            // Half of the space left over goes before the control: between 10 and 110, a width of
            // 40 leaves 60 and puts it at 40.
            place.x = left + ((right - left - bounds.extent.x) >> 1);
            break;
         case JustifyRight:
            place.x = right - bounds.extent.x + 1;
            break;
         case JustifyTop:
            place.y = top;
            break;
         case JustifyBottom:
            place.y = bottom - bounds.extent.y + 1;
            break;
         default:
            // An unknown mode leaves on the first control, before anything has been resized.
            return;
      }
      control->resizeTo(place, bounds.extent);
   }
}

void GuiEditCtrl::deleteSelection()
{
   // Script gets the set while the controls still sit under their old parents, the last moment at
   // which it can record where they were.
   if (!notifySelectedSet("onTrashSelection"))
   {
      return;
   }
   // The trash is fetched after the callback, so one that script has just deleted is made anew.
   SimGroup* trash = getTrash();
   for (const SimObjectPtr<GuiControl>& control : selectedSnapshot())
   {
      if (trash && control)
      {
         trash->addObject(control);
      }
   }
   // The list is emptied without "onClearSelected"; "onTrashSelection" has already told script.
   mSelection.clear();
}

void GuiEditCtrl::nudgeSelection(const Point2I& delta)
{
   if (!notifySelectedSet("onPreSelectionNudged"))
   {
      return;
   }
   SimObjectPtr<GuiEditCtrl> self(this);
   const Point2I grid = mGridSnap;
   for (const SimObjectPtr<GuiControl>& control : selectedSnapshot())
   {
      if (!control)
      {
         continue;
      }
      // The delta is added first and the result snapped after, each axis by itself, so a sideways
      // nudge does not pull the control onto a horizontal grid line.
      const Point2I moved = offsetBy(control->getPosition(), delta);
      control->resizeTo(Point2I(snappedNudge(moved.x, delta.x, grid.x), snappedNudge(moved.y, delta.y, grid.y)),
                        control->getExtent());
      if (!self)
      {
         return;
      }
   }
   // The set is rebuilt for the second callback, because controls may have been deleted during the
   // resizes.
   if (!notifySelectedSet("onPostSelectionNudged"))
   {
      return;
   }
   if (GuiControl* only = singleSelected())
   {
      notify("onSelectionMoved", only);
   }
}

void GuiEditCtrl::moveSelection(const Point2I& delta)
{
   SimObjectPtr<GuiEditCtrl> self(this);
   for (const SimObjectPtr<GuiControl>& control : selectedSnapshot())
   {
      if (control && !control->isLocked())
      {
         control->resizeTo(offsetBy(control->getPosition(), delta), control->getExtent());
      }
      if (!self)
      {
         return;
      }
   }
   // Deleted entries must go before the count is taken, or a single survivor would not be reported
   // as the only one.
   dropDeletedSelection();
   if (GuiControl* only = singleSelected())
   {
      notify("onSelectionMoved", only);
   }
}

void GuiEditCtrl::reparentSelection(GuiControl* newParent)
{
   SimObjectPtr<GuiEditCtrl> self(this);
   SimObjectPtr<GuiControl> parent(newParent);
   for (const SimObjectPtr<GuiControl>& control : selectedSnapshot())
   {
      if (!self || !parent)
      {
         return;
      }
      if (!control || control->getParentControl() == parent || control->isLocked())
      {
         continue;
      }
      // The canvas position is taken before the move, because the local one changes meaning with
      // the parent. A control at canvas (70, 60) that enters a parent at (50, 50) gets the
      // position (20, 10).
      const Point2I onCanvas = control->localToGlobalCoord(Point2I(0, 0));
      parent->addObject(control);
      if (control && parent)
      {
         control->resizeTo(parent->globalToLocalCoord(onCanvas), control->getExtent());
      }
   }
   if (self)
   {
      notify("onSelectionParentChange");
   }
}

void GuiEditCtrl::bringToFront()
{
   GuiControl* only = singleSelected();
   if (only && mCurrentAddSet)
   {
      mCurrentAddSet->reOrder(only, nullptr);
   }
}

void GuiEditCtrl::pushToBack()
{
   GuiControl* only = singleSelected();
   // An empty add set has no first child to put the control in front of, so it is ruled out before
   // first() is called.
   if (only && mCurrentAddSet && !mCurrentAddSet->empty())
   {
      mCurrentAddSet->reOrder(only, mCurrentAddSet->first());
   }
}

void GuiEditCtrl::saveSelection(const char* fileName)
{
   const std::vector<GuiControl*> controls = getSelection();
   // Leaving before the file is opened keeps an earlier saved selection from being overwritten
   // with nothing.
   if (controls.empty())
   {
      return;
   }
   FileStream stream;
   if (!gResourceManager || !gResourceManager->openFileForWrite(fileName, stream))
   {
      Con::error("GuiEditCtrl::saveSelection - cannot write %s.", fileName);
      return;
   }
   // The controls are written through a temporary set, which refers to them without owning them;
   // deleting it afterwards leaves them in place. Its name goes into the file and is how
   // loadSelection finds the set again.
   SimSet* clipboard = new SimSet();
   if (!clipboard->registerObject())
   {
      delete clipboard;
      return;
   }
   Sim::getRootGroup()->addObject(clipboard);
   clipboard->assignName("guiClipboard");
   for (GuiControl* control : controls)
   {
      clipboard->addObject(control);
   }
   clipboard->write(stream, 0);
   clipboard->deleteObject();
}

void GuiEditCtrl::loadSelection(const char* fileName)
{
   SimObjectPtr<GuiEditCtrl> self(this);
   // The add set is settled before the file runs, so the paste has a target even if nothing has
   // been clicked yet.
   addSetOrContent();
   Con::callFunction(2, "exec", fileName);
   // Running the file is running script, so the editor is checked before the set is looked up.
   // Without a set of that name there is nothing to paste, and the selection stays as it was.
   SimSet* found = self ? dynamic_cast<SimSet*>(Sim::findObject("guiClipboard")) : nullptr;
   if (!found)
   {
      return;
   }
   SimObjectPtr<SimSet> clipboard(found);
   // Members are copied out first because the callbacks in the loop run script that could change
   // the set during the walk.
   std::vector<SimObjectPtr<SimObject>> members(clipboard->begin(), clipboard->end());
   if (!members.empty() && clearSelectionNotified())
   {
      for (const SimObjectPtr<SimObject>& member : members)
      {
         GuiControl* control = dynamic_cast<GuiControl*>(member.getObject());
         // The add set is read again for each member, since a callback may have changed or deleted
         // it. Members that are not GUI controls are skipped.
         GuiControl* addSet = mCurrentAddSet;
         if (!control || !addSet)
         {
            continue;
         }
         addSet->addObject(control);
         if (!member)
         {
            continue;
         }
         mSelection.push_back({control, control->getPosition()});
         if (!notify("onAddSelected", control))
         {
            break;
         }
      }
      if (self)
      {
         notifySelectedSet("onAddNewCtrlSet");
      }
   }
   // The set is deleted even if the editor went away, so that its name does not linger for the
   // next paste.
   if (clipboard)
   {
      clipboard->deleteObject();
   }
}
