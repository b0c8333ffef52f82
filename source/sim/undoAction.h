#pragma once
// One step that an UndoManager can undo and redo. An UndoScriptAction's undo and redo are the
// script methods "undo" and "redo" of its namespaces. An action that leaves the simulation, or is
// destroyed, leaves its manager's stacks first.

#include "sim/simObject.h"
#include "sim/simObjectPtr.h"

class UndoManager;

class UndoAction : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(UndoAction);
   static void initPersistFields();

   UndoAction();
   ~UndoAction() override;

   void onRemove() override;

   // Null means the default manager. An action that is on its manager's stacks leaves them
   // first, so it is on at most one stack, once.
   void addToManager(UndoManager* manager);
   virtual void undo() {}
   virtual void redo() {}

   StringTableEntry getActionName() const { return mActionName; }

protected:
   // Takes the action off its manager's stacks.
   void leaveManager();

private:
   // The manager may be deleted first; the action then has none.
   SimObjectPtr<UndoManager> mUndoManager;
   StringTableEntry mActionName;
};

class UndoScriptAction : public UndoAction
{
   typedef UndoAction Parent;

public:
   ConsoleClass(UndoScriptAction);

   // After registration: the script method "onAdd", when its namespaces define it.
   bool onAdd() override;
   // Leaves the manager's stacks, then the script method "onRemove" when defined.
   void onRemove() override;

   void undo() override;
   void redo() override;
};
