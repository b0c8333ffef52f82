#pragma once
// The in-canvas GUI editor: it lies over a tree of controls (its content control) and lets the
// user select, move, resize, align, delete, copy and paste them with mouse and keyboard. It keeps
// no history: every change is announced to the editor's scripts through "on..." callbacks, which
// drive the inspector, menus and the undo manager the editor hands out. While an editor is awake
// every control runs in GUI-editing mode (sGuiEditorActive, sActiveGuiEditor).
//
// Selection, add set and the edits are here; mouse, keys and cursor in guiEditCtrlInput.cpp,
// drawing in guiEditCtrlRender.cpp, script methods in guiEditCtrlMethods.cpp.

#include "gui/core/guiTickCtrl.h"
#include "sim/simObjectPtr.h"

#include <vector>

class SimGroup;
class SimSet;
class UndoManager;

class GuiEditCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiEditCtrl);

   enum MouseDownMode
   {
      Selecting = 0,
      MovingSelection = 1,
      SizingSelection = 2,
      DragSelecting = 3
   };

   // The knob bits; a corner knob sets two of them.
   enum SizingBits
   {
      sizingNone = 0,
      sizingLeft = 1,
      sizingRight = 2,
      sizingTop = 4,
      sizingBottom = 8
   };

   enum JustifyMode
   {
      JustifyLeft = 0,
      JustifyCenter = 1,
      JustifyRight = 2,
      JustifyTop = 3,
      JustifyBottom = 4,
      SpaceVertically = 5,
      SpaceHorizontally = 6
   };

   GuiEditCtrl();
   ~GuiEditCtrl() override;

   bool onAdd() override;
   void onRemove() override;
   bool onWake() override;
   void onSleep() override;
   // The knobs and the rubber band follow the mouse, so every frame is drawn.
   void onPreRender() override { setUpdate(); }
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   void getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onRightMouseDown(const GuiEventInfo& event) override;
   bool onKeyDown(const GuiEventInfo& event) override;

   // ---- Content, add set and mode ------------------------------------------------------------------
   // The root of the edited tree; it becomes a container and the add set, and the selection empties.
   void setRoot(GuiControl* control);
   GuiControl* getContentControl() const { return mContentControl; }
   // The active flag is the editor's on/off switch; the selection empties either way.
   void setEditMode(bool on);
   // Nothing when control already is the add set.
   void setCurrentAddSet(GuiControl* control, bool clearSelection = true);
   // The add set, else the content control.
   GuiControl* getCurrentAddSet() const;
   void setSnapToGrid(U32 gridSize);
   const Point2I& getGridSnap() const { return mGridSnap; }
   S32 getMouseDownMode() const { return mMouseDownMode; }

   // ---- Selection ----------------------------------------------------------------------------------
   // The content control becomes the add set with nothing selected; any other control becomes the
   // one selected control and its parent the add set.
   void select(GuiControl* control);
   // As select, but a control other than the content control keeps the add set (the tab book and
   // the right mouse button use it).
   void setSelection(GuiControl* control);
   // Adds the control to the add set and makes it the one selected control.
   void addNewControl(GuiControl* control);
   void selectAll();
   // Script-level changes without callbacks.
   void addSelection(GuiControl* control);
   void removeSelection(GuiControl* control);
   void clearSelection();
   bool selectionContains(GuiControl* control) const;
   // The selected controls that still exist, in the order they were selected.
   std::vector<GuiControl*> getSelection() const;
   // The script's copy of the selection.
   void updateSelectedSet();
   SimSet* getSelectedSet();
   SimGroup* getTrash();
   UndoManager* getUndoManager();
   // The inspector is about to write fields of control.
   void controlInspectPreApply(GuiControl* control);

   // ---- Edits --------------------------------------------------------------------------------------
   void justifySelection(S32 mode);
   // The selection goes into the trash, which keeps it.
   void deleteSelection();
   // Every selected control, locked ones too, moves by delta onto the grid line in its direction.
   void nudgeSelection(const Point2I& delta);
   // Every unlocked selected control moves by delta.
   void moveSelection(const Point2I& delta);
   // Unlocked selected controls not yet in newParent move there, keeping their place on screen.
   void reparentSelection(GuiControl* newParent);
   // With exactly one selected control: last or first among its siblings.
   void bringToFront();
   void pushToBack();
   void saveSelection(const char* fileName);
   // Runs the saved file and pastes the controls of the set it makes into the add set.
   void loadSelection(const char* fileName);

   // The knob of box (editor coordinates) within 4 pixels of point in both axes, as sizing bits:
   // corners first, then top and bottom, then the sides; sizingNone when none.
   static U32 getSizingHitKnobs(const Point2I& point, const RectI& box);

private:
   struct SelectedControl
   {
      SimObjectPtr<GuiControl> control;
      // Where the control stood when the current move began.
      Point2I dragBegin;
   };

   // Sends callback to the editor's script with an object id or nothing; false when it deleted
   // the editor.
   bool notify(const char* callback, SimObject* argument = nullptr);
   bool notifySelectedSet(const char* callback);
   // "onClearSelected", then the selection empties; false when the editor went.
   bool clearSelectionNotified();
   // Self-clearing pointers to the selected controls, for walks during which script may delete any
   // of them or the editor.
   std::vector<SimObjectPtr<GuiControl>> selectedSnapshot() const;
   // Forgets the selected controls that scripts deleted.
   void dropDeletedSelection();
   void setOnlySelected(GuiControl* control);
   // A selected control that is the only one, else null.
   GuiControl* singleSelected() const;
   // The add set, which becomes the content control when there was none.
   GuiControl* addSetOrContent();
   // The content's deepest control under point (editor coordinates), null without content.
   GuiControl* hitControlAt(const Point2I& point, const Point2I& canvasPoint, S32 layer) const;
   RectI editorBox(const GuiControl* control) const;
   static RectI canvasBox(const GuiControl* control);
   // The selected controls' script copy, the trash and the undo manager: registered on add and
   // made again if a script deleted them.
   template<class T> T* owned(SimObjectPtr<T>& held);

   // ---- Mouse (guiEditCtrlInput.cpp) ----------------------------------------------------------------
   void sizeSelection(const GuiEventInfo& event);
   void dragSelection(const GuiEventInfo& event, const Point2I& point);
   void selectInRubberBand();
   void beginEdit();
   GuiCursor* knobCursor(const GuiEventInfo& event);

   // ---- Drawing (guiEditCtrlRender.cpp) -------------------------------------------------------------
   void renderAddSetFrame(GuiControl* addSet) const;
   void renderSelectionKnobs();
   void renderGridPoints(GuiControl* addSet) const;
   void drawNuts(const RectI& box, const ColorI& outlineColor, const ColorI& nutColor) const;

   std::vector<SelectedControl> mSelection;
   SimObjectPtr<GuiControl> mCurrentAddSet;
   SimObjectPtr<GuiControl> mContentControl;
   Point2I mLastMousePos = Point2I(0, 0);
   Point2I mSelectionAnchor = Point2I(0, 0);
   Point2I mGridSnap = Point2I(0, 0);
   Point2I mDragBeginPoint = Point2I(-1, -1);
   SimObjectPtr<UndoManager> mUndoManager;
   SimObjectPtr<SimGroup> mTrash;
   SimObjectPtr<SimSet> mSelectedSet;
   SimObjectPtr<GuiCursor> mDefaultCursor;
   SimObjectPtr<GuiCursor> mLeftRightCursor;
   SimObjectPtr<GuiCursor> mUpDownCursor;
   SimObjectPtr<GuiCursor> mNWSECursor;
   SimObjectPtr<GuiCursor> mNESWCursor;
   SimObjectPtr<GuiCursor> mMoveCursor;
   S32 mMouseDownMode = Selecting;
   U32 mSizingMode = sizingNone;
};

// Set while a GUI editor is awake; sActiveGuiEditor is that editor.
extern bool sGuiEditorActive;
extern GuiEditCtrl* sActiveGuiEditor;
