#pragma once
// The locals of a run in the pre-decoded form (console/preDecodedCode.h): one slot per local name
// of the function body.
//
// Until something reaches the run's call frame by name, its locals are entries of the run's own,
// in its slots: the call binds its parameters there, a lookup that creates makes a local there,
// and the frame's table stays empty. The first use of the frame's table (a lookup or a store by
// name through any dictionary sharing it: eval, exec sharing the frame, the debugger,
// Con::setLocalVariable, a stored instruction the run falls back to, a name built at run time)
// hands those entries to the table, as if each had been added there when it was made; from then
// on the slots name the frame's entries, found or made by name as before. An entry keeps its
// place in memory either way, so nothing that holds it sees a change. A call run in its caller's
// dispatch loop has no frame at all until something reaches the frames (ScriptEvalState): its
// frame is then made and lent the locals as a pushed frame would have been.
//
// The run's own entries stay with the slot stack for the runs that take the same places next, as
// the entries of an emptied frame would stay in the entry pool, and are taken again without
// allocating.

#include "console/variableDictionary.h"
#include "core/stringTable.h"
#include "platform/types.h"

struct LocalSlots
{
   // The run's slots: null before the run has found or made the local, else its entry. Set
   // by open, and read only by a run that opened them.
   VariableEntry** slots;
   U32 count;

   // Starts the run with count slots, at places of the slot stack: room for the slots and for the
   // entries kept at those places. The first setAtOnce slots are left for the call to fill at once
   // (makeParameter), before anything reads them; the others are empty. Its locals are its own
   // until a frame's table takes them.
   void open(VariableEntry** slotRoom, VariableDictionary::NamedEntry** entryRoom, U32 slotCount,
             U32 setAtOnce)
   {
      slots = slotRoom;
      mEntries = entryRoom;
      count = slotCount;
      mOwn = true;
      mFrame = nullptr;
      // Cleared in place: a body has a few slots, fewer stores than a call of the library's
      // memset, which the compiler would make of a plain loop (the empty asm keeps the loop).
      for (U32 i = setAtOnce; i < slotCount; i++)
      {
         slots[i] = nullptr;
         asm("" : "+r"(i));
      }
   }
   // Lends the locals to frame, the run's call frame, emptied for the call: its table takes them
   // at its first use by name.
   void lendTo(VariableDictionary* frame)
   {
      mFrame = frame;
      frame->lendLocals(this);
   }
   // Ends the run. Its own entries stay for the next runs, values and all: a run takes one
   // only to store into it or to make it a new variable.
   void close()
   {
      if (mFrame)
      {
         mFrame->endLoan();
      }
   }

   // Whether the locals are still the run's own: a local with no entry in its slot does not exist.
   bool ownLocals() const { return mOwn; }
   // Makes the local named name in its empty slot, while ownLocals: a new variable, reading as
   // the empty text.
   VariableEntry* make(U32 slot, StringTableEntry name)
   {
      VariableEntry* entry = takeEntry(slot, name);
      entry->freeText();
      entry->mType = VariableEntry::TypeInternalString;
      entry->mIntValue = 0;
      entry->mFloatValue = 0.0f;
      return entry;
   }
   // The parameter named name, while ownLocals: its entry, to be stored at once (which sets its
   // whole value). A parameter named twice takes the entry its first binding took again, the one
   // kept at its slot's place.
   VariableEntry* makeParameter(U32 slot, StringTableEntry name) { return takeEntry(slot, name); }
   // Hands the run's own entries to its frame's table, at the table's first use by name.
   void handToFrame();

private:
   // The entry kept at the slot's place, named name, in the slot.
   VariableEntry* takeEntry(U32 slot, StringTableEntry name)
   {
      VariableDictionary::NamedEntry*& entry = mEntries[slot];
      if (!entry)
      {
         entry = new VariableDictionary::NamedEntry(name);
      }
      entry->name = name;
      slots[slot] = entry;
      return entry;
   }

   VariableDictionary::NamedEntry** mEntries;
   // The frame the locals are lent to: null for a run that did not open slots, for one whose
   // frame is not made yet, or once its frame's table took its locals.
   VariableDictionary* mFrame = nullptr;
   bool mOwn = false;
};
