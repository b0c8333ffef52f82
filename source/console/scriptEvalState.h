#pragma once
// The interpreter's shared state: the global variables, the stack of call frames and the object
// whose method is running.

#include "console/variableDictionary.h"
#include "core/tVector.h"

class SimObject;

class ScriptEvalState
{
public:
   ScriptEvalState();
   ~ScriptEvalState();
   ScriptEvalState(const ScriptEvalState&) = delete;
   ScriptEvalState& operator=(const ScriptEvalState&) = delete;

   void pushFrame(StringTableEntry functionName, Namespace* ns);
   // A frame that shares the variables of the frame at stackIndex (0 is the outermost).
   void pushFrameRef(S32 stackIndex);
   void popFrame();

   S32 getFrameCount() const { return static_cast<S32>(stack.size()); }
   // The innermost frame, or null outside every script function.
   VariableDictionary* getInnermostFrame() const { return stack.empty() ? nullptr : stack.last(); }

   SimObject* thisObject;
   VariableEntry* currentVariable;
   bool traceOn;
   VariableDictionary globalVars;
   Vector<VariableDictionary*> stack;

private:
   // Emptied frames that own their tables, kept for the next calls.
   static constexpr U32 MaxSpareFrames = 64;
   Vector<VariableDictionary*> mSpareFrames;
};

extern ScriptEvalState gEvalState;
