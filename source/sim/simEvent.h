#pragma once
// Timed events of the simulation: each runs once, on the main thread, on its destination object
// when the simulation clock reaches its time. The queue owns an event from Sim::postEvent until
// it has run or was cancelled, and deletes it either way (sim/simManager.h).

#include "platform/types.h"

class Semaphore;
class SimObject;

class SimEvent
{
public:
   SimEvent() = default;
   virtual ~SimEvent() = default;
   SimEvent(const SimEvent&) = delete;
   SimEvent& operator=(const SimEvent&) = delete;

   // Runs the event on its destination.
   virtual void process(SimObject* object) = 0;

   // The clock when the event was posted, and when it runs.
   U32 getStartTime() const { return mStartTime; }
   U32 getTime() const { return mTime; }
   // The id Sim::postEvent returned.
   U32 getSequence() const { return mSequence; }
   SimObject* getDestination() const { return mDestination; }

private:
   friend class SimEventQueue;

   SimEvent* mNext = nullptr;
   U32 mStartTime = 0;
   U32 mTime = 0;
   U32 mSequence = 0;
   SimObject* mDestination = nullptr;
};

// A script call: a method of the destination (onObject), or a global function, with the name in
// argv[0]. For a method argv[1] is the slot that receives the destination's id.
class SimConsoleEvent : public SimEvent
{
public:
   // Keeps its own copy of the arguments.
   SimConsoleEvent(S32 argc, const char* const* argv, bool onObject);
   ~SimConsoleEvent() override;

   void process(SimObject* object) override;

protected:
   S32 mArgc;
   // One block: the argc pointers, then the texts they point at.
   const char** mArgv;
   bool mOnObject;
};

// A global call that another thread asked for through Con::executeGlobal; the thread waits until
// the main thread has run it.
class SimConsoleThreadExecEvent : public SimConsoleEvent
{
public:
   // The waiting thread's side. The result is the event's own copy, which the waiting thread
   // takes over.
   struct Result
   {
      Semaphore* done;
      char* text;
   };

   SimConsoleThreadExecEvent(S32 argc, const char* const* argv, Result* result);
   // An event dropped without running still releases its thread, with the empty text.
   ~SimConsoleThreadExecEvent() override;

   void process(SimObject* object) override;

   // Posts the call for the main thread at the current simulation time and waits for it. The
   // text stays valid until this thread's next cross-thread call.
   static const char* executeOnMainThread(S32 argc, const char** argv);

private:
   // Hands the text over and lets the waiting thread go; after this the record is the thread's.
   void finish(const char* text);

   Result* mResult;
};

// The queue. The clock itself (advanceTime, getCurrentTime) and the queue's start, stop and the
// cancelling of an object's events on its removal are with the manager (sim/simManager.h).
namespace Sim
{
   // Queues the event to run on destination at time (-1: the current time) and returns its id,
   // unique while the program runs. Without a destination, or while the simulation is not
   // running, the event is deleted and 0 returned. Any thread may post.
   U32 postEvent(SimObject* destination, SimEvent* event, U32 time);
   // Nothing happens for an id that is not pending.
   void cancelEvent(U32 sequence);
   bool isEventPending(U32 sequence);
   // Milliseconds until the event runs, since it was posted, and between the two; 0 for an id
   // that is not pending. The last two are for the main thread only.
   S32 getEventTimeLeft(U32 sequence);
   S32 getTimeSinceStart(U32 sequence);
   S32 getScheduleDuration(U32 sequence);
   // Runs, in time order, every event due by time, and sets the clock to it.
   void advanceToTime(U32 time);
   // The time the running advance goes to.
   U32 getTargetTime();
}
