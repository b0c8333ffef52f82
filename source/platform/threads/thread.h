#pragma once
// A thread of the engine, started and joined by its owner. A Thread may run again once a run is
// over; its start gate lets a new run begin only after the previous one has fully finished.

#include "platform/types.h"

#include <atomic>

typedef void (*ThreadRunFunction)(void* argument);

struct ThreadData;

class Thread
{
public:
   // Nothing runs until start.
   explicit Thread(ThreadRunFunction runFunction = nullptr, void* argument = nullptr);
   // Asks the run to stop and waits for it to end. A derived class whose run uses its own
   // members asks and waits in its own destructor, before those members are gone.
   virtual ~Thread();
   Thread(const Thread&) = delete;
   Thread& operator=(const Thread&) = delete;

   // Starts a run; nothing while the thread is alive.
   void start();
   // Waits without limit for the thread to end. True when it ended or was not running; false
   // when the wait failed (a thread joining itself).
   bool join();
   bool isAlive() const;
   // The system id recorded by the running thread; 0 before the first run.
   U32 getId() const;

   // A run that may take long polls isStopRequested and ends early once it is set.
   void requestStop();
   bool isStopRequested() const;

   // Calls the run function with the argument when there is one.
   virtual void run(void* argument);

private:
   ThreadData* mData;
   std::atomic<bool> mStopRequested;
};
