#pragma once
// The interpreter's shared state: the global variables, the stack of call frames and the object
// whose method is running.

#include "console/variableDictionary.h"
#include "core/tVector.h"
#include "platform/platformAssert.h"

class SimObject;

class ScriptEvalState
{
public:
   ScriptEvalState();
   ~ScriptEvalState();
   ScriptEvalState(const ScriptEvalState&) = delete;
   ScriptEvalState& operator=(const ScriptEvalState&) = delete;

   // Every script call pushes and pops a frame: a spare frame is taken again when there is one,
   // and the frame stack is written in place.
   VariableDictionary* pushFrame(StringTableEntry functionName, Namespace* ns)
   {
      VariableDictionary* frame;
      if (mSpareCount != 0)
      {
         frame = mSpareFrames[--mSpareCount];
         frame->reuse(functionName, ns);
      }
      else
      {
         frame = new VariableDictionary(this, functionName, ns);
      }
      stack.increment();
      stack.last() = frame;
      return frame;
   }
   // A frame that shares the variables of the frame at stackIndex (0 is the outermost).
   void pushFrameRef(S32 stackIndex);
   void popFrame()
   {
      AssertFatal(!stack.empty(), "ScriptEvalState::popFrame - no frame to pop");
      VariableDictionary* frame = stack.last();
      stack.decrement();
      if (frame->ownsTable() && mSpareCount < MaxSpareFrames)
      {
         // A run that kept its locals in its slots to the end left the table empty.
         if (frame->getEntryCount() != 0)
         {
            frame->reset();
         }
         mSpareFrames[mSpareCount++] = frame;
         return;
      }
      delete frame;
   }

   S32 getFrameCount() const { return static_cast<S32>(stack.size()); }
   // The innermost frame, or null outside every script function.
   VariableDictionary* getInnermostFrame() const { return stack.empty() ? nullptr : stack.last(); }

   SimObject* thisObject;
   VariableEntry* currentVariable;
   bool traceOn;
   VariableDictionary globalVars;
   Vector<VariableDictionary*> stack;

private:
   // Emptied frames that own their tables, waiting for the next calls: the first mSpareCount.
   // Nothing reaches them while they wait.
   static constexpr U32 MaxSpareFrames = 64;
   VariableDictionary* mSpareFrames[MaxSpareFrames] = {};
   U32 mSpareCount = 0;
};

extern ScriptEvalState gEvalState;
