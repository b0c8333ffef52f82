#pragma once
// Two stacks of undo actions: those that can be undone and those that can be redone, the last
// element of each being the next one. Each stack keeps at most "numLevels" actions (compared
// unsigned, so a negative value sets no limit): the oldest one beyond it is taken off and left
// alive. Recording a new action discards, and deletes, everything that could be redone. The
// manager tells its scripts about each change through callbacks on itself.

#include "core/tVector.h"
#include "sim/simObject.h"

class UndoAction;

class UndoManager : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(UndoManager);
   static void initPersistFields();

   UndoManager();
   ~UndoManager() override;

   // Deletes every action on the stacks, without "onClear", while the actions can still leave
   // the simulation through it.
   void onRemove() override;

   // The program's "DefaultUndoManager", created again when it was deleted.
   static UndoManager* defaultManager();

   void recordAction(UndoAction* action);
   void undo();
   void redo();
   // Deletes every action on both stacks.
   void clearAll();
   // Takes the action off whichever stack holds it, without deleting it; "onRemoveUndo" when it
   // was there.
   void dropAction(UndoAction* action);

   U32 getUndoCount() const { return mUndoStack.size(); }
   U32 getRedoCount() const { return mRedoStack.size(); }
   // Counted from the oldest action; "" out of range.
   const char* getUndoName(S32 index) const;
   // Counted from the next action to redo; "" out of range.
   const char* getRedoName(S32 index) const;
   const char* getNextUndoName() const;
   const char* getNextRedoName() const;

private:
   // Takes the oldest action off a stack that holds more than numLevels.
   void trim(Vector<UndoAction*>& stack);
   // Takes one action after another off the front of the stack and deletes it; stops when the
   // scripts of a deleted action delete this manager.
   void clearStack(Vector<UndoAction*>& stack);

   Vector<UndoAction*> mUndoStack;
   Vector<UndoAction*> mRedoStack;
   S32 mNumLevels;
};
