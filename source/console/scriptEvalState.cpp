#include "console/scriptEvalState.h"

#include "platform/platformAssert.h"
#include "platform/platformMemory.h"

ScriptEvalState gEvalState;

FrameStack::~FrameStack()
{
   for (VariableDictionary** place = mFrames; place != mEnd; place++)
   {
      delete *place;
   }
   memFree(mFrames);
}

void FrameStack::grow()
{
   const U32 count = size();
   const U32 capacity = U32(mEnd - mFrames);
   const U32 grown = capacity ? capacity * 2 : 64;
   auto** frames = static_cast<VariableDictionary**>(memAllocZeroed(sizeof(VariableDictionary*) * grown));
   if (mFrames)
   {
      memCopy(frames, mFrames, sizeof(VariableDictionary*) * capacity);
      memFree(mFrames);
   }
   mFrames = frames;
   mTop = frames + count;
   mEnd = frames + grown;
}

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
   // The one evaluation state lives as long as the process: this runs as the process ends.
   globalVars.leaveEntriesToProcessEnd();
}

void ScriptEvalState::pushFrameRef(S32 stackIndex)
{
   AssertFatal(mPendingFrames == 0, "ScriptEvalState::pushFrameRef - pending frames would stand above it");
   AssertFatal(stackIndex >= 0 && U32(stackIndex) < stack.size(), "ScriptEvalState::pushFrameRef - no such frame");
   VariableDictionary* const shared = stack[U32(stackIndex)];
   // The frame waiting at this depth makes way; the reference is freed when it is popped.
   VariableDictionary*& place = stack.push();
   delete place;
   place = new VariableDictionary(this, shared);
}

void ScriptEvalState::leaveFrame(VariableDictionary*& place)
{
   if (place->ownsTable())
   {
      // Counting the entries first takes any locals the frame's run still lends it.
      if (place->getEntryCount() != 0)
      {
         place->reset();
      }
      return;
   }
   delete place;
   place = nullptr;
}
