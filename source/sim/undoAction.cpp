/*
 * Ties each undo action to one manager and passes script-defined actions on to script methods.
 * Adding an action takes it off its former manager, stores the new one and has that manager record
 * it. Removal and destruction both go through leaveManager, which asks the manager to drop the
 * action.
 */
#include "sim/undoAction.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "sim/simManager.h"
#include "sim/undoManager.h"

ImplementConsoleClass(UndoAction);
ImplementConsoleClass(UndoScriptAction);

UndoAction::UndoAction()
    : SimObject(LinkClassName | LinkSuperClassName), mActionName(StringTable::insert(" "))
{
}

UndoAction::~UndoAction()
{
   // An action deleted without leaving the simulation (one that was never registered).
   leaveManager();
}

void UndoAction::initPersistFields()
{
   Parent::initPersistFields();
   addField("actionName", TypeString, Offset(mActionName, UndoAction), 1, nullptr,
            "A brief description of the action, for UI representation of this undo/redo action.");
}

void UndoAction::onRemove()
{
   leaveManager();
   Parent::onRemove();
}

void UndoAction::leaveManager()
{
   if (mUndoManager)
   {
      // The pointer stays set after the manager has trimmed the action off; dropAction then finds
      // nothing and returns.
      mUndoManager->dropAction(this);
   }
}

void UndoAction::addToManager(UndoManager* manager)
{
   SimObjectPtr<UndoManager> target(manager ? manager : UndoManager::defaultManager());
   // Leaving the old place tells the old manager's scripts, which may delete either object.
   SimObjectPtr<UndoAction> self(this);
   leaveManager();
   if (self.isNull() || target.isNull())
   {
      return;
   }
   // Set before recordAction, whose callback may delete the action: it must already know the
   // manager that holds it.
   mUndoManager = target;
   target->recordAction(this);
}

bool UndoScriptAction::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   if (isScriptMethod("onAdd"))
   {
      Con::callMethod(this, OnAddCallback);
   }
   return true;
}

void UndoScriptAction::onRemove()
{
   // Must come before the script callback, which then sees the action off the stacks;
   // Parent::onRemove leaves again, without effect.
   leaveManager();
   if (isScriptMethod("onRemove"))
   {
      Con::callMethod(this, OnRemoveCallback);
   }
   Parent::onRemove();
}

void UndoScriptAction::undo()
{
   Con::callMethod(this, 1, "undo");
}

void UndoScriptAction::redo()
{
   Con::callMethod(this, 1, "redo");
}

ConsoleMethod(UndoAction, addToManager, void, 2, 3,
              "([undoManager]) Adds the action to the manager, or to the default manager.")
{
   // An object that is no UndoManager casts to null, which addToManager takes as the default
   // manager.
   UndoManager* manager = argc > 2 ? dynamic_cast<UndoManager*>(Sim::findObject(argv[2])) : nullptr;
   object->addToManager(manager);
}

void registerUndoActionClasses()
{
   ConsoleDeclareClass(UndoAction);
   ConsoleDeclareClass(UndoScriptAction);
   ConsoleDeclareMethod(UndoAction, addToManager);
}
