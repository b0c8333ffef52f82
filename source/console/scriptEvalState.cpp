#include "console/scriptEvalState.h"

#include "platform/platformAssert.h"

ScriptEvalState gEvalState;

ScriptEvalState::ScriptEvalState()
    : thisObject(nullptr), currentVariable(nullptr), traceOn(false), globalVars(this, nullptr, nullptr)
{
   globalVars.keepArrayElements();
}

ScriptEvalState::~ScriptEvalState()
{
   while (!stack.empty())
   {
      popFrame();
   }
   for (U32 i = 0; i < mSpareCount; i++)
   {
      delete mSpareFrames[i];
   }
   // The one evaluation state lives as long as the process: this runs as the process ends.
   globalVars.leaveEntriesToProcessEnd();
}

void ScriptEvalState::pushFrameRef(S32 stackIndex)
{
   AssertFatal(stackIndex >= 0 && stackIndex < getFrameCount(),
               "ScriptEvalState::pushFrameRef - no such frame");
   stack.push_back(new VariableDictionary(this, stack[stackIndex]));
}
