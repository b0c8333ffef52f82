#pragma once
// The text, list and editor controls as the basic controls see them before those controls exist:
// the GUI editor's mode, add set and selection.

#include "gui/core/guiControl.h"

class GuiEditCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   ConsoleClass(GuiEditCtrl);

   ~GuiEditCtrl() override;

   // An awake editor is the active one and puts the GUI in editing mode.
   bool onWake() override;
   void onSleep() override;

   // Tells the editor's script ("onControlInspectPreApply") that the control is about to change.
   void controlInspectPreApply(GuiControl* control);
   // Clears the selection ("onClearSelected"); any control but the add set then becomes the one
   // selected control ("onAddSelected").
   void setSelection(GuiControl* control);
   GuiControl* getSelection() const { return mSelection; }
   // The container new controls go into.
   GuiControl* getCurrentAddSet() const { return mCurrentAddSet; }
   void setCurrentAddSet(GuiControl* control) { mCurrentAddSet = control; }

private:
   SimObjectPtr<GuiControl> mCurrentAddSet;
   SimObjectPtr<GuiControl> mSelection;
};

// Set while a GUI editor is awake; sActiveGuiEditor is that editor.
extern bool sGuiEditorActive;
extern GuiEditCtrl* sActiveGuiEditor;

