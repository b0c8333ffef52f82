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
   for (VariableDictionary* frame : mSpareFrames)
   {
      delete frame;
   }
}

void ScriptEvalState::pushFrame(StringTableEntry functionName, Namespace* ns)
{
   if (!mSpareFrames.empty())
   {
      VariableDictionary* frame = mSpareFrames.last();
      mSpareFrames.pop_back();
      frame->reuse(functionName, ns);
      stack.push_back(frame);
      return;
   }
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
   if (frame->ownsTable() && mSpareFrames.size() < MaxSpareFrames)
   {
      frame->reset();
      mSpareFrames.push_back(frame);
      return;
   }
   delete frame;
}
