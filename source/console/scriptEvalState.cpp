#include "console/scriptEvalState.h"

#include "platform/platformAssert.h"

ScriptEvalState gEvalState;

ScriptEvalState::ScriptEvalState()
    : thisObject(nullptr), currentVariable(nullptr), traceOn(false), globalVars(this, nullptr, nullptr)
{
}

ScriptEvalState::~ScriptEvalState()
{
   while (!stack.empty())
   {
      popFrame();
   }
}

void ScriptEvalState::pushFrame(StringTableEntry functionName, Namespace* ns)
{
   stack.push_back(new VariableDictionary(this, functionName, ns));
}

void ScriptEvalState::pushFrameRef(S32 stackIndex)
{
   AssertFatal(stackIndex >= 0 && stackIndex < getFrameCount(),
               "ScriptEvalState::pushFrameRef - no such frame");
   stack.push_back(new VariableDictionary(this, stack[stackIndex]));
}

void ScriptEvalState::popFrame()
{
   AssertFatal(!stack.empty(), "ScriptEvalState::popFrame - no frame to pop");
   VariableDictionary* frame = stack.last();
   stack.pop_back();
   delete frame;
}

VariableDictionary* ScriptEvalState::getInnermostFrame() const
{
   return stack.empty() ? nullptr : stack.last();
}
