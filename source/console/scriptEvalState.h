#pragma once
// The interpreter's shared state: the global variables, the stack of call frames and the object
// whose method is running.

#include "console/variableDictionary.h"
#include "platform/platformAssert.h"
#include "platform/types.h"

class SimObject;

// The call frames, outermost first. Each place beyond the innermost frame keeps the frame that
// last stood there, emptied and ready for the next call to reach that depth: a script call takes
// it with nothing more to do than naming its scope, and returning leaves it in place.
class FrameStack
{
public:
   FrameStack() = default;
   ~FrameStack();
   FrameStack(const FrameStack&) = delete;
   FrameStack& operator=(const FrameStack&) = delete;

   VariableDictionary* const* begin() const { return mFrames; }
   VariableDictionary* const* end() const { return mTop; }
   VariableDictionary* operator[](U32 index) const
   {
      AssertFatal(index < size(), "FrameStack - no such frame");
      return mFrames[index];
   }
   U32 size() const { return U32(mTop - mFrames); }
   bool empty() const { return mTop == mFrames; }

private:
   friend class ScriptEvalState;

   // The place of a new innermost frame, holding the frame that waits there or null.
   VariableDictionary*& push()
   {
      if (mTop == mEnd) [[unlikely]]
      {
         grow();
      }
      return *mTop++;
   }
   // The place of the innermost frame, which stops being a frame of the stack.
   VariableDictionary*& pop() { return *--mTop; }
   // Room for one more frame: the places double, keeping their waiting frames.
   void grow();

   VariableDictionary** mFrames = nullptr;
   // The place after the innermost frame, and the end of the places.
   VariableDictionary** mTop = nullptr;
   VariableDictionary** mEnd = nullptr;
};

class ScriptEvalState
{
public:
   ScriptEvalState();
   ~ScriptEvalState();
   ScriptEvalState(const ScriptEvalState&) = delete;
   ScriptEvalState& operator=(const ScriptEvalState&) = delete;

   // A script call pushes and pops a frame, except a call run in its caller's dispatch loop: its
   // frame is pending, named by its call record, and made real only when something reaches the
   // frames (makeFramesReal). The frame waiting at the new depth is taken again when there is one.
   VariableDictionary* pushFrame(StringTableEntry functionName, Namespace* ns)
   {
      AssertFatal(mPendingFrames == 0, "ScriptEvalState::pushFrame - pending frames would stand above it");
      VariableDictionary*& place = stack.push();
      if (!place) [[unlikely]]
      {
         place = new VariableDictionary(this, functionName, ns);
      }
      else
      {
         place->reuse(functionName, ns);
      }
      return place;
   }
   // A frame that shares the variables of the frame at stackIndex (0 is the outermost).
   void pushFrameRef(S32 stackIndex);
   void popFrame()
   {
      AssertFatal(!stack.empty(), "ScriptEvalState::popFrame - no frame to pop");
      VariableDictionary*& place = stack.pop();
      // A run that kept its locals in its slots to the end left its frame empty and ready.
      if (!place->isEmptyOwnFrame()) [[unlikely]]
      {
         leaveFrame(place);
      }
   }

   // The pending frames are those of the innermost calls in progress, each run in its caller's
   // loop: a call made in the loop adds one, and its return drops it unless it was made real.
   void addPendingFrame() { mPendingFrames++; }
   void dropPendingFrame() { mPendingFrames--; }
   bool hasPendingFrames() const { return mPendingFrames != 0; }
   // Pushes the pending frames, outermost first, each lent its run's locals as when it is pushed
   // at its call: whatever reaches the frames by name or by count calls this first.
   void makeFramesReal()
   {
      if (mPendingFrames != 0) [[unlikely]]
      {
         makePendingFramesReal();
      }
   }

   // The frames, outermost first, all made real.
   const FrameStack& frames()
   {
      makeFramesReal();
      return stack;
   }
   S32 getFrameCount() { return static_cast<S32>(frames().size()); }
   // The innermost frame, or null outside every script function.
   VariableDictionary* getInnermostFrame()
   {
      const FrameStack& all = frames();
      return all.empty() ? nullptr : all[all.size() - 1];
   }

   SimObject* thisObject;
   VariableEntry* currentVariable;
   bool traceOn;
   VariableDictionary globalVars;

private:
   // Defined by the interpreter, which keeps the call records that name the pending frames.
   void makePendingFramesReal();
   // The frame popped from place, which holds variables or shares another frame's: emptied to
   // wait there, or freed.
   void leaveFrame(VariableDictionary*& place);

   FrameStack stack;
   U32 mPendingFrames = 0;
};

extern ScriptEvalState gEvalState;
