// The simulation's queue of timed events and its clock, with the script functions and the
// SimObject method that use them.
//
// Every change of the queue and every advance hold the queue mutex. Events run while the advance
// holds it, so event code may post, cancel and query events (the mutex is recursive), and other
// threads that post wait for the end of the running advance.

#include "console/consoleRegistration.h"
#include "console/scriptNumbers.h"
#include "core/tVector.h"
#include "host/hostInputWait.h"
#include "math/mMathFn.h"
#include "platform/platformString.h"
#include "platform/threads/mutex.h"
#include "sim/simEvent.h"
#include "sim/simGroup.h"
#include "sim/simManager.h"

class SimEventQueue
{
public:
   // Lives as long as the process, so a worker that posts after shutdown finds a queue that
   // refuses its event rather than a destroyed lock.
   static Mutex& mutex()
   {
      static Mutex queueMutex;
      return queueMutex;
   }

   static void start()
   {
      mutex().lock();
      deleteAll();
      sCurrentTime = 0;
      sTargetTime = 0;
      sNextSequence = 1;
      sRunning = true;
      mutex().unlock();
   }

   static void stop()
   {
      mutex().lock();
      deleteAll();
      sRunning = false;
      mutex().unlock();
   }

   static U32 post(SimObject* destination, SimEvent* event, U32 time)
   {
      mutex().lock();
      if (time == U32(-1))
      {
         time = sCurrentTime;
      }
      event->mTime = time;
      event->mStartTime = sCurrentTime;
      event->mDestination = destination;
      if (!destination || !sRunning)
      {
         mutex().unlock();
         // Outside the lock: an event's destructor may wake or wait for another thread.
         delete event;
         return 0;
      }
      event->mSequence = sNextSequence++;

      // Behind every event of the same time, so those run in the order they were posted.
      SimEvent** link = &sHead;
      while (*link && (*link)->mTime <= time)
      {
         link = &(*link)->mNext;
      }
      event->mNext = *link;
      *link = event;
      destination->mQueuedEvents.fetch_add(1, std::memory_order_relaxed);
      const U32 sequence = event->mSequence;
      const bool first = sHead == event;
      mutex().unlock();
      // An event posted from another thread while the main loop waits idle comes due sooner
      // than the wait was planned for.
      if (first)
      {
         Host::signalInput();
      }
      return sequence;
   }

   static void cancel(U32 sequence)
   {
      mutex().lock();
      for (SimEvent** link = &sHead; *link; link = &(*link)->mNext)
      {
         if ((*link)->mSequence == sequence)
         {
            SimEvent* event = *link;
            *link = event->mNext;
            event->mDestination->mQueuedEvents.fetch_sub(1, std::memory_order_relaxed);
            delete event;
            break;
         }
      }
      mutex().unlock();
   }

   static void cancelAll(SimObject* object)
   {
      if (object->mQueuedEvents.load(std::memory_order_relaxed) == 0)
      {
         return;
      }
      mutex().lock();
      SimEvent** link = &sHead;
      while (*link)
      {
         SimEvent* event = *link;
         if (event->mDestination == object)
         {
            *link = event->mNext;
            object->mQueuedEvents.fetch_sub(1, std::memory_order_relaxed);
            delete event;
         }
         else
         {
            link = &event->mNext;
         }
      }
      mutex().unlock();
   }

   // The queued event with that id, or null; the caller holds the mutex or is the main thread.
   static SimEvent* find(U32 sequence)
   {
      for (SimEvent* walk = sHead; walk; walk = walk->mNext)
      {
         if (walk->mSequence == sequence)
         {
            return walk;
         }
      }
      return nullptr;
   }

   static void advanceTo(U32 time)
   {
      mutex().lock();
      sTargetTime = time;
      // The head is read again after each event: an event posted by a running one for a time not
      // past the target runs in this advance too.
      while (sHead && sHead->mTime <= sTargetTime)
      {
         SimEvent* event = sHead;
         sHead = event->mNext;
         sCurrentTime = event->mTime;
         SimObject* destination = event->mDestination;
         destination->mQueuedEvents.fetch_sub(1, std::memory_order_relaxed);
         if (!destination->isDeleted())
         {
            event->process(destination);
         }
         delete event;
      }
      sCurrentTime = sTargetTime;
      mutex().unlock();
   }

   // The caller holds the mutex.
   static U32 timeToNextEvent()
   {
      if (!sHead)
      {
         return U32_MAX;
      }
      // Compared as advanceTo compares, so that an event reported due runs in the next advance.
      return sHead->mTime > sCurrentTime ? sHead->mTime - sCurrentTime : 0;
   }

   static U32 sCurrentTime;
   static U32 sTargetTime;

private:
   // Leaves the destinations' counts of queued events as they are: a destination may be gone.
   static void deleteAll()
   {
      while (sHead)
      {
         SimEvent* event = sHead;
         sHead = event->mNext;
         delete event;
      }
   }

   static SimEvent* sHead;
   static U32 sNextSequence;
   static bool sRunning;
};

SimEvent* SimEventQueue::sHead = nullptr;
U32 SimEventQueue::sCurrentTime = 0;
U32 SimEventQueue::sTargetTime = 0;
U32 SimEventQueue::sNextSequence = 1;
bool SimEventQueue::sRunning = false;

void Sim::initEventQueue()
{
   SimEventQueue::start();
}

void Sim::shutdownEventQueue()
{
   SimEventQueue::stop();
}

U32 Sim::postEvent(SimObject* destination, SimEvent* event, U32 time)
{
   return SimEventQueue::post(destination, event, time);
}

void Sim::cancelEvent(U32 sequence)
{
   SimEventQueue::cancel(sequence);
}

void Sim::cancelPendingEvents(SimObject* object)
{
   SimEventQueue::cancelAll(object);
}

bool Sim::isEventPending(U32 sequence)
{
   SimEventQueue::mutex().lock();
   const bool pending = SimEventQueue::find(sequence) != nullptr;
   SimEventQueue::mutex().unlock();
   return pending;
}

S32 Sim::getEventTimeLeft(U32 sequence)
{
   SimEventQueue::mutex().lock();
   const SimEvent* event = SimEventQueue::find(sequence);
   const S32 left = event ? S32(event->getTime() - SimEventQueue::sCurrentTime) : 0;
   SimEventQueue::mutex().unlock();
   return left;
}

S32 Sim::getTimeSinceStart(U32 sequence)
{
   const SimEvent* event = SimEventQueue::find(sequence);
   return event ? S32(SimEventQueue::sCurrentTime - event->getStartTime()) : 0;
}

S32 Sim::getScheduleDuration(U32 sequence)
{
   const SimEvent* event = SimEventQueue::find(sequence);
   return event ? S32(event->getTime() - event->getStartTime()) : 0;
}

void Sim::advanceToTime(U32 time)
{
   SimEventQueue::advanceTo(time);
}

void Sim::advanceTime(U32 deltaMs)
{
   advanceToTime(getCurrentTime() + deltaMs);
}

U32 Sim::getCurrentTime()
{
   SimEventQueue::mutex().lock();
   const U32 time = SimEventQueue::sCurrentTime;
   SimEventQueue::mutex().unlock();
   return time;
}

U32 Sim::getTimeToNextEvent()
{
   SimEventQueue::mutex().lock();
   const U32 left = SimEventQueue::timeToNextEvent();
   SimEventQueue::mutex().unlock();
   return left;
}

U32 Sim::getTargetTime()
{
   return SimEventQueue::sTargetTime;
}

namespace
{
   // A delay as scripts write it: a number, truncated toward zero.
   U32 readDelay(const char* text)
   {
      return U32(mTruncToS32(ScriptNumbers::textToF64(text)));
   }

   U32 readEventId(const char* text)
   {
      return U32(strToInt(text));
   }
}

ConsoleFunction(cancel, void, 2, 2,
                "(eventId) Cancels the timed event; an id that is not pending changes nothing.")
{
   Sim::cancelEvent(readEventId(argv[1]));
}

ConsoleFunction(isEventPending, bool, 2, 2, "(eventId) Whether the timed event is still to run.")
{
   return Sim::isEventPending(readEventId(argv[1]));
}

ConsoleFunction(getEventTimeLeft, S32, 2, 2,
                "(eventId) Milliseconds until the timed event runs; 0 when it is not pending.")
{
   return Sim::getEventTimeLeft(readEventId(argv[1]));
}

ConsoleFunction(getScheduleDuration, S32, 2, 2,
                "(eventId) The delay in milliseconds the event was scheduled with; 0 when it is not pending.")
{
   return Sim::getScheduleDuration(readEventId(argv[1]));
}

ConsoleFunction(getTimeSinceStart, S32, 2, 2,
                "(eventId) Milliseconds since the event was scheduled; 0 when it is not pending.")
{
   return Sim::getTimeSinceStart(readEventId(argv[1]));
}

ConsoleFunction(schedule, S32, 4, 0,
                "(delay, object|0, function, [args...]) Calls the global function after delay milliseconds "
                "unless the object is deleted first; returns the event id, 0 when the object is not found.")
{
   const U32 delay = readDelay(argv[1]);
   SimObject* destination = Sim::findObject(argv[2]);
   if (!destination)
   {
      if (argv[2][0] != '0')
      {
         return 0;
      }
      // "0" ties the call to no object of its own: it lives as long as the simulation.
      destination = Sim::getRootGroup();
   }
   SimConsoleEvent* event = new SimConsoleEvent(argc - 3, argv + 3, false);
   return S32(Sim::postEvent(destination, event, Sim::getCurrentTime() + delay));
}

ConsoleMethod(SimObject, schedule, S32, 4, 0,
              "(delay, method, [args...]) Calls the method on this object after delay milliseconds unless "
              "the object is deleted first; returns the event id.")
{
   const U32 delay = readDelay(argv[2]);
   // The call as the event makes it: the method name, the slot for the object's id, the rest.
   Vector<const char*> call;
   call.push_back(argv[3]);
   call.push_back(argv[1]);
   for (S32 i = 4; i < argc; i++)
   {
      call.push_back(argv[i]);
   }
   SimConsoleEvent* event = new SimConsoleEvent(S32(call.size()), call.address(), true);
   return S32(Sim::postEvent(object, event, Sim::getCurrentTime() + delay));
}

void registerSimEventFunctions()
{
   ConsoleDeclare(cancel);
   ConsoleDeclare(isEventPending);
   ConsoleDeclare(getEventTimeLeft);
   ConsoleDeclare(getScheduleDuration);
   ConsoleDeclare(getTimeSinceStart);
   ConsoleDeclare(schedule);
}

void registerSimEventMethods()
{
   ConsoleDeclareMethod(SimObject, schedule);
}
