// The editor's script methods. Methods that name a control do nothing when the name or id finds
// none.
#include "gui/editor/guiEditCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"
#include "sim/simGroup.h"
#include "sim/simManager.h"
#include "sim/undoManager.h"

namespace
{
   // dynamic_cast gives null both when nothing is found and when the object found is not a
   // GuiControl, so callers need only one test.
   GuiControl* findControl(const char* text)
   {
      return dynamic_cast<GuiControl*>(Sim::findObject(text));
   }
}

// The limits 3, 3 count the method name and the object ahead of the script's own argument, which
// is why that argument is argv[2].
ConsoleMethod(GuiEditCtrl, setRoot, void, 3, 3, "(GuiControl root)")
{
   if (GuiControl* control = findControl(argv[2]))
   {
      object->setRoot(control);
   }
}

ConsoleMethod(GuiEditCtrl, addNewCtrl, void, 3, 3, "(GuiControl ctrl)")
{
   if (GuiControl* control = findControl(argv[2]))
   {
      object->addNewControl(control);
   }
}

ConsoleMethod(GuiEditCtrl, addSelection, void, 3, 3, "(ctrlID)")
{
   if (GuiControl* control = findControl(argv[2]))
   {
      object->addSelection(control);
   }
}

ConsoleMethod(GuiEditCtrl, removeSelection, void, 3, 3, "(ctrlID)")
{
   if (GuiControl* control = findControl(argv[2]))
   {
      object->removeSelection(control);
   }
}

ConsoleMethod(GuiEditCtrl, clearSelection, void, 2, 2, "()")
{
   object->clearSelection();
}

ConsoleMethod(GuiEditCtrl, select, void, 3, 3, "(GuiControl ctrl)")
{
   if (GuiControl* control = findControl(argv[2]))
   {
      object->select(control);
   }
}

ConsoleMethod(GuiEditCtrl, setCurrentAddSet, void, 3, 3, "(GuiControl ctrl)")
{
   GuiControl* control = findControl(argv[2]);
   if (!control)
   {
      // A failed lookup is reported in the console here, and the add set stays as it was.
      Con::print("%s(): Invalid control: %s", argv[0], argv[2]);
      return;
   }
   object->setCurrentAddSet(control);
}

ConsoleMethod(GuiEditCtrl, getCurrentAddSet, S32, 2, 2, "()")
{
   const GuiControl* addSet = object->getCurrentAddSet();
   // Scripts receive an id, not a pointer; 0 means there is no add set.
   return addSet ? S32(addSet->getId()) : 0;
}

ConsoleMethod(GuiEditCtrl, toggle, void, 2, 2, "()")
{
   // The wanted mode is computed from the editor's active state at the time of the call, so no
   // separate flag is kept here.
   object->setEditMode(!object->isActive());
}

ConsoleMethod(GuiEditCtrl, justify, void, 3, 3, "(int mode)")
{
   object->justifySelection(strToInt(argv[2]));
}

ConsoleMethod(GuiEditCtrl, bringToFront, void, 2, 2, "()")
{
   object->bringToFront();
}

ConsoleMethod(GuiEditCtrl, pushToBack, void, 2, 2, "()")
{
   object->pushToBack();
}

ConsoleMethod(GuiEditCtrl, deleteSelection, void, 2, 2, "()")
{
   object->deleteSelection();
}

ConsoleMethod(GuiEditCtrl, moveSelection, void, 4, 4, "(int deltax, int deltay)")
{
   // Both numbers are offsets and keep their sign: arguments 5 and -3 reach nudgeSelection as the
   // point (5, -3).
   object->nudgeSelection(Point2I(strToInt(argv[2]), strToInt(argv[3])));
}

ConsoleMethod(GuiEditCtrl, saveSelection, void, 3, 3, "(string fileName)")
{
   object->saveSelection(argv[2]);
}

ConsoleMethod(GuiEditCtrl, loadSelection, void, 3, 3, "(string fileName)")
{
   object->loadSelection(argv[2]);
}

ConsoleMethod(GuiEditCtrl, selectAll, void, 2, 2, "()")
{
   object->selectAll();
}

ConsoleMethod(GuiEditCtrl, getSelected, S32, 2, 2, "() Gets the GUI control(s) the editor is currently selecting")
{
   // The set has to be brought up to date before its id is handed out, because the editor's
   // drawing and selecting work on its own selection list. The result is the id of the set even
   // when a single control is selected, so a script has to look inside the set for the controls.
   object->updateSelectedSet();
   const SimSet* set = object->getSelectedSet();
   return set ? S32(set->getId()) : 0;
}

ConsoleMethod(GuiEditCtrl, getTrash, S32, 2, 2, "() Gets the GUI controls(s) that are currently in the trash.")
{
   const SimGroup* trash = object->getTrash();
   // As with the add set, 0 tells the script that there is no such object.
   return trash ? S32(trash->getId()) : 0;
}

ConsoleMethod(GuiEditCtrl, getUndoManager, S32, 2, 2, "() Gets the Gui Editor's UndoManager object")
{
   const UndoManager* undo = object->getUndoManager();
   return undo ? S32(undo->getId()) : 0;
}

ConsoleMethod(GuiEditCtrl, setSnapToGrid, void, 3, 3, "(gridsize)")
{
   // The size is passed on as an unsigned number. The grid drawing in onRender treats a snap of 0
   // on either axis as no grid.
   object->setSnapToGrid(U32(strToInt(argv[2])));
}

// Has one line for each ConsoleMethod defined above, under the same class and method name. Keep
// the two in step when a method is added, renamed or removed.
void registerGuiEditCtrlMethods()
{
   ConsoleDeclareMethod(GuiEditCtrl, setRoot);
   ConsoleDeclareMethod(GuiEditCtrl, addNewCtrl);
   ConsoleDeclareMethod(GuiEditCtrl, addSelection);
   ConsoleDeclareMethod(GuiEditCtrl, removeSelection);
   ConsoleDeclareMethod(GuiEditCtrl, clearSelection);
   ConsoleDeclareMethod(GuiEditCtrl, select);
   ConsoleDeclareMethod(GuiEditCtrl, setCurrentAddSet);
   ConsoleDeclareMethod(GuiEditCtrl, getCurrentAddSet);
   ConsoleDeclareMethod(GuiEditCtrl, toggle);
   ConsoleDeclareMethod(GuiEditCtrl, justify);
   ConsoleDeclareMethod(GuiEditCtrl, bringToFront);
   ConsoleDeclareMethod(GuiEditCtrl, pushToBack);
   ConsoleDeclareMethod(GuiEditCtrl, deleteSelection);
   ConsoleDeclareMethod(GuiEditCtrl, moveSelection);
   ConsoleDeclareMethod(GuiEditCtrl, saveSelection);
   ConsoleDeclareMethod(GuiEditCtrl, loadSelection);
   ConsoleDeclareMethod(GuiEditCtrl, selectAll);
   ConsoleDeclareMethod(GuiEditCtrl, getSelected);
   ConsoleDeclareMethod(GuiEditCtrl, getTrash);
   ConsoleDeclareMethod(GuiEditCtrl, getUndoManager);
   ConsoleDeclareMethod(GuiEditCtrl, setSnapToGrid);
}
