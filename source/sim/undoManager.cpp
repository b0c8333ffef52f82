/*
 * Keeps the undo history as two vectors whose last elements are next in line. Recording pushes an
 * action on the undo stack and empties the redo stack; undo and redo move one action across, tell
 * the manager's scripts, then run the action. Callbacks and deletions can run scripts that delete
 * the manager or an action, so methods hold a SimObjectPtr to whatever they still need afterwards.
 */
#include "sim/undoManager.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"
#include "sim/simGroup.h"
#include "sim/simManager.h"
#include "sim/simObjectPtr.h"
#include "sim/undoAction.h"

ImplementConsoleClass(UndoManager);

namespace
{
   constexpr U32 ReservedLevels = 10;
   constexpr S32 DefaultLevels = 100;

   // Scripts may delete it; the next use then makes a new one.
   SimObjectPtr<UndoManager> gDefaultManager;
}

UndoManager::UndoManager() : mNumLevels(DefaultLevels)
{
   mUndoStack.reserve(ReservedLevels);
   mRedoStack.reserve(ReservedLevels);
}

// A manager that was never registered still owns its actions.
UndoManager::~UndoManager()
{
   clearStack(mUndoStack);
   clearStack(mRedoStack);
}

void UndoManager::onRemove()
{
   clearStack(mUndoStack);
   clearStack(mRedoStack);
   Parent::onRemove();
}

void UndoManager::initPersistFields()
{
   addField("numLevels", TypeS32, Offset(mNumLevels, UndoManager), 1, nullptr,
            "Number of undo & redo levels.");
}

UndoManager* UndoManager::defaultManager()
{
   if (gDefaultManager.isNull())
   {
      UndoManager* manager = new UndoManager();
      manager->assignName("DefaultUndoManager");
      manager->registerObject();
      // In the root group it goes with the simulation, like every other object.
      Sim::getRootGroup()->addObject(manager);
      gDefaultManager = manager;
   }
   return gDefaultManager;
}

void UndoManager::trim(Vector<UndoAction*>& stack)
{
   // Unsigned: a negative number of levels sets no limit.
   if (stack.size() > U32(mNumLevels))
   {
      // Takes off one action per call, which keeps the limit while numLevels stays the same,
      // because a trim follows each push: with 100 levels, the 101st action pushes out element 0.
      stack.erase(0);
   }
}

void UndoManager::clearStack(Vector<UndoAction*>& stack)
{
   // A deleted action's scripts may delete this manager, and with it the stack.
   SimObjectPtr<UndoManager> self(this);
   while (!self.isNull() && !stack.empty())
   {
      UndoAction* action = stack.first();
      // Off the stack before it is deleted: when the action then leaves its manager, dropAction
      // does not find it, so nothing is erased twice and "onRemoveUndo" is not called.
      stack.erase(0);
      // A registered action has to go through deleteObject to leave the simulation; one that was
      // not registered is only freed.
      if (action->isProperlyAdded())
      {
         action->deleteObject();
      }
      else
      {
         delete action;
      }
   }
}

void UndoManager::recordAction(UndoAction* action)
{
   SimObjectPtr<UndoManager> self(this);
   mUndoStack.push_back(action);
   trim(mUndoStack);
   Con::callMethod(this, 1, "onAddUndo");
   if (!self.isNull())
   {
      // Cleared after the callback, so "onAddUndo" still sees the old redo actions. The callback
      // may delete the manager, and its destructor has then cleared the stack already.
      clearStack(mRedoStack);
   }
}

void UndoManager::undo()
{
   if (mUndoStack.empty())
   {
      return;
   }
   SimObjectPtr<UndoAction> action(mUndoStack.last());
   mUndoStack.pop_back();
   // Moved before the callback, so "onUndo" already sees the new counts. No member is used after
   // the callback, which may delete this manager as well as the action.
   mRedoStack.push_back(action);
   trim(mRedoStack);
   Con::callMethod(this, 1, "onUndo");
   if (!action.isNull())
   {
      action->undo();
   }
}

void UndoManager::redo()
{
   if (mRedoStack.empty())
   {
      return;
   }
   SimObjectPtr<UndoAction> action(mRedoStack.last());
   mRedoStack.pop_back();
   // Pushed directly and not through recordAction, which would delete the remaining redo actions.
   mUndoStack.push_back(action);
   trim(mUndoStack);
   Con::callMethod(this, 1, "onRedo");
   if (!action.isNull())
   {
      action->redo();
   }
}

void UndoManager::clearAll()
{
   SimObjectPtr<UndoManager> self(this);
   clearStack(mUndoStack);
   // Either clearStack may end with this manager deleted, so self is tested before a member is
   // used again.
   if (self.isNull())
   {
      return;
   }
   clearStack(mRedoStack);
   if (!self.isNull())
   {
      Con::callMethod(this, 1, "onClear");
   }
}

void UndoManager::dropAction(UndoAction* action)
{
   Vector<UndoAction*>* stack = &mUndoStack;
   S32 index = mUndoStack.find_next(action);
   if (index < 0)
   {
      stack = &mRedoStack;
      index = mRedoStack.find_next(action);
   }
   // Not found on either stack: the action was trimmed off or is being deleted by clearStack. No
   // callback is made then.
   if (index < 0)
   {
      return;
   }
   stack->erase(U32(index));
   Con::callMethod(this, 1, "onRemoveUndo");
}

const char* UndoManager::getUndoName(S32 index) const
{
   if (index < 0 || U32(index) >= mUndoStack.size())
   {
      return "";
   }
   return mUndoStack[U32(index)]->getActionName();
}

const char* UndoManager::getRedoName(S32 index) const
{
   if (index < 0 || U32(index) >= mRedoStack.size())
   {
      return "";
   }
   // The next action to redo is at the back, so the index runs backwards: with three actions,
   // index 0 reads element 2 and index 2 reads element 0.
   return mRedoStack[mRedoStack.size() - 1 - U32(index)]->getActionName();
}

const char* UndoManager::getNextUndoName() const
{
   // The last element is next: three actions give index 2. An empty stack gives -1, which
   // getUndoName answers with "".
   return getUndoName(S32(mUndoStack.size()) - 1);
}

const char* UndoManager::getNextRedoName() const
{
   return getRedoName(0);
}

ConsoleMethod(UndoManager, clearAll, void, 2, 2, "() Deletes every action on both stacks.")
{
   object->clearAll();
}

ConsoleMethod(UndoManager, getUndoCount, S32, 2, 2, "() The number of actions that can be undone.")
{
   return S32(object->getUndoCount());
}

ConsoleMethod(UndoManager, getUndoName, const char*, 3, 3,
              "(index) The name of an undo action, the oldest 0.")
{
   return object->getUndoName(strToInt(argv[2]));
}

ConsoleMethod(UndoManager, getRedoCount, S32, 2, 2, "() The number of actions that can be redone.")
{
   return S32(object->getRedoCount());
}

ConsoleMethod(UndoManager, getRedoName, const char*, 3, 3, "(index) The name of a redo action, the next 0.")
{
   return object->getRedoName(strToInt(argv[2]));
}

ConsoleMethod(UndoManager, undo, void, 2, 2, "() Undoes the last action.")
{
   object->undo();
}

ConsoleMethod(UndoManager, redo, void, 2, 2, "() Redoes the last undone action.")
{
   object->redo();
}

ConsoleMethod(UndoManager, getNextUndoName, const char*, 2, 2, "() The name of the action undo would undo.")
{
   return Con::copyToReturnBuffer(object->getNextUndoName());
}

ConsoleMethod(UndoManager, getNextRedoName, const char*, 2, 2, "() The name of the action redo would redo.")
{
   return Con::copyToReturnBuffer(object->getNextRedoName());
}

void registerUndoManager()
{
   ConsoleDeclareClass(UndoManager);
   ConsoleDeclareMethod(UndoManager, clearAll);
   ConsoleDeclareMethod(UndoManager, getUndoCount);
   ConsoleDeclareMethod(UndoManager, getUndoName);
   ConsoleDeclareMethod(UndoManager, getRedoCount);
   ConsoleDeclareMethod(UndoManager, getRedoName);
   ConsoleDeclareMethod(UndoManager, undo);
   ConsoleDeclareMethod(UndoManager, redo);
   ConsoleDeclareMethod(UndoManager, getNextUndoName);
   ConsoleDeclareMethod(UndoManager, getNextRedoName);
}
