// The message dispatcher seen from native listeners: listeners that join, leave or are destroyed
// while a dispatch or a queue's unregistration runs, message ids that run out, and listeners
// that outlive the dispatcher.

#include "support/simTestFixture.h"

#include "sim/dispatcher.h"
#include "sim/message.h"
#include "sim/simObjectPtr.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
   // All recorders write to this one log, so it shows the order of calls across listeners. It
   // lives outside them, so entries outlast a recorder that is deleted in the middle of a test.
   std::vector<std::string> gHeard;

   // Records what it hears as "<name>:<event>" and runs a hook on each message.
   class Recorder : public Dispatcher::IMessageListener
   {
   public:
      explicit Recorder(std::string name) : mName(std::move(name)) {}

      bool onMessageReceived(StringTableEntry queue, const char* event, const char*) override
      {
         gHeard.push_back(mName + ":" + event);
         lastQueue = queue;
         // The hook may destroy this listener: nothing of it is read afterwards.
         const bool answer = mAnswer;
         if (onMessage)
         {
            // The hook runs from a local copy. Deleting the listener also destroys onMessage, and
            // a function object must not be destroyed while it is running.
            std::function<void()> hook = onMessage;
            hook();
         }
         return answer;
      }

      // Only the id is read and no hook is run, so the message has to be alive when this is
      // called.
      bool onMessageObjectReceived(StringTableEntry, Message* message) override
      {
         gHeard.push_back(mName + ":message " + std::to_string(message->getId()));
         return true;
      }

      void onRemoveFromQueue(StringTableEntry queue) override
      {
         gHeard.push_back(mName + " leaves " + queue);
         if (onLeave)
         {
            // Copied for the same reason as in onMessageReceived: the hook may destroy the
            // listener that owns it.
            std::function<void()> hook = onLeave;
            hook();
         }
      }

      // From now on the listener answers false, which ends a dispatch before later listeners are
      // reached.
      void decline() { mAnswer = false; }

      std::function<void()> onMessage;
      std::function<void()> onLeave;
      StringTableEntry lastQueue = nullptr;

   private:
      std::string mName;
      bool mAnswer = true;
   };

   class DispatcherTest : public SimTest
   {
   protected:
      void SetUp() override
      {
         SimTest::SetUp();
         Dispatcher::init();
         gHeard.clear();
      }

      // The dispatcher is shut down after the simulation's own teardown. One test has already shut
      // it down by then, so a second shutdown must do no harm.
      void TearDown() override
      {
         SimTest::TearDown();
         Dispatcher::shutdown();
      }

      // Clears the log first, so the result holds just what this one dispatch caused, including
      // any listeners leaving.
      static std::vector<std::string> heard(const char* queue, const char* event)
      {
         gHeard.clear();
         Dispatcher::dispatchMessage(queue, event, "");
         return gHeard;
      }
   };

   typedef std::vector<std::string> Lines;
}

TEST_F(DispatcherTest, ListenersJoiningOrLeavingDuringADispatchWaitForTheNextOne)
{
   // Listeners are called newest first, here c, b, a. While c runs it leaves the queue; then b
   // removes a before its turn and adds d.
   Recorder a("a"), b("b"), c("c"), d("d");
   Dispatcher::registerMessageListener("q", &a);
   Dispatcher::registerMessageListener("q", &b);
   Dispatcher::registerMessageListener("q", &c);
   b.onMessage = [&]
   {
      Dispatcher::unregisterMessageListener("q", &a);
      Dispatcher::registerMessageListener("q", &d);
   };
   c.onMessage = [&] { Dispatcher::unregisterMessageListener("q", &c); };

   // The call to a never comes, only its notice of leaving, and d is not called although it joined
   // while the dispatch was running.
   EXPECT_EQ(heard("q", "one"), (Lines{"c:one", "c leaves q", "b:one", "a leaves q"}));
   // Without this the second dispatch would run the hook again and change the queue once more.
   b.onMessage = nullptr;
   // Now d is the newest and goes before b.
   EXPECT_EQ(heard("q", "two"), (Lines{"d:two", "b:two"}));
}

TEST_F(DispatcherTest, AListenerDestroyedDuringADispatchIsNeverCalled)
{
   // The order of registration puts doomed between killer and last, so it is deleted just before
   // its turn and the dispatch has to step over it to reach last.
   Recorder* doomed = new Recorder("doomed");
   Recorder killer("killer"), last("last");
   Dispatcher::registerMessageListener("q", &last);
   Dispatcher::registerMessageListener("q", doomed);
   Dispatcher::registerMessageListener("q", &killer);
   killer.onMessage = [&] { delete doomed; };

   EXPECT_EQ(heard("q", "go"), (Lines{"killer:go", "last:go"}));
   // The hook must go before the next dispatch, or it would delete doomed a second time.
   killer.onMessage = nullptr;
   EXPECT_EQ(heard("q", "again"), (Lines{"killer:again", "last:again"}));
}

TEST_F(DispatcherTest, AListenerMayDestroyItselfAndStillDecline)
{
   // The listener runs first, deletes itself in its hook and still returns the false it saved
   // beforehand. That answer must end the dispatch, so "after" hears nothing until the next one.
   Recorder* self = new Recorder("self");
   Recorder after("after");
   Dispatcher::registerMessageListener("q", &after);
   Dispatcher::registerMessageListener("q", self);
   self->decline();
   self->onMessage = [&] { delete self; };

   gHeard.clear();
   EXPECT_FALSE(Dispatcher::dispatchMessage("q", "go", ""));
   EXPECT_EQ(gHeard, (Lines{"self:go"}));
   EXPECT_EQ(heard("q", "again"), (Lines{"after:again"}));
}

TEST_F(DispatcherTest, AQueueUnregisteredDuringADispatchReachesNoMoreListeners)
{
   // The queue goes away while its first listener is being called. Both listeners are told that
   // they leave, newest first, but second never gets the message itself. The dispatch still
   // answers true, as no listener declined.
   Recorder first("first"), second("second");
   Dispatcher::registerMessageListener("q", &second);
   Dispatcher::registerMessageListener("q", &first);
   first.onMessage = [] { Dispatcher::unregisterMessageQueue("q"); };

   gHeard.clear();
   EXPECT_TRUE(Dispatcher::dispatchMessage("q", "go", ""));
   EXPECT_EQ(gHeard, (Lines{"first:go", "first leaves q", "second leaves q"}));
   EXPECT_FALSE(Dispatcher::isQueueRegistered("q"));
}

// Here the teller is told first, being the newest, and deletes doomed while the queue is still
// working through its listeners. The log must hold no entry for doomed, which no longer exists at
// its turn.
TEST_F(DispatcherTest, AListenerDestroyedWhileAQueueIsUnregisteredIsNotToldAgain)
{
   Recorder* doomed = new Recorder("doomed");
   Recorder teller("teller");
   Dispatcher::registerMessageListener("q", doomed);
   Dispatcher::registerMessageListener("q", &teller);
   teller.onLeave = [&] { delete doomed; };

   gHeard.clear();
   Dispatcher::unregisterMessageQueue("q");
   EXPECT_EQ(gHeard, (Lines{"teller leaves q"}));
}

TEST_F(DispatcherTest, ADestroyedListenerLeavesEveryQueueWhateverSpellingWasInternedFirst)
{
   // Interning this spelling first makes it the one that the string table hands back for
   // "mixedqueue" as well, which lastQueue shows below.
   StringTable::insert("MixedQueue");
   Recorder* listener = new Recorder("gone");
   Recorder stays("stays");
   for (const char* queue : {"mixedqueue", "MixedQueue", "third"})
   {
      EXPECT_TRUE(Dispatcher::registerMessageListener(queue, listener));
      EXPECT_TRUE(Dispatcher::registerMessageListener(queue, &stays));
   }
   // Each listener hears the event once, although both were registered under two spellings of the
   // name.
   EXPECT_EQ(heard("mixedqueue", "x"), (Lines{"stays:x", "gone:x"}));
   EXPECT_STREQ(stays.lastQueue, "MixedQueue");

   // The listener is deleted without unregistering, so its destruction alone has to remove it from
   // all the queues it joined.
   delete listener;
   for (const char* queue : {"mixedqueue", "MixedQueue", "third"})
   {
      EXPECT_EQ(heard(queue, "after"), (Lines{"stays:after"})) << queue;
   }
}

TEST_F(DispatcherTest, AnUnregisteredMessageTakesTheLowestFreeMessageIdAndIsDeletedAfterwards)
{
   // The holder occupies the first message id, so the lowest free one is the next,
   // MessageObjectIdFirst + 1.
   SimObject* holder = make<SimObject>();
   holder->setId(Sim::MessageObjectIdFirst);
   Recorder listener("l");
   Dispatcher::registerMessageListener("q", &listener);

   // Nobody registers this message or takes a reference to it, so the dispatch gives it an id and
   // deletes it afterwards. The pointer turns null and shows that.
   SimObjectPtr<Message> message(new Message());
   EXPECT_TRUE(Dispatcher::dispatchMessageObject("q", message));
   EXPECT_EQ(gHeard, (Lines{"l:message " + std::to_string(Sim::MessageObjectIdFirst + 1)}));
   EXPECT_TRUE(message.isNull());
}

TEST_F(DispatcherTest, AMessageIsNotRegisteredWhenEveryMessageIdIsTaken)
{
   // The range includes both ends, so the last id is taken as well and none is left for the
   // message.
   for (SimObjectId id = Sim::MessageObjectIdFirst; id <= Sim::MessageObjectIdLast; id++)
   {
      make<SimObject>()->setId(id);
   }
   Recorder listener("l");
   Dispatcher::registerMessageListener("q", &listener);

   SimObjectPtr<Message> message(new Message());
   // Clears whatever the setup printed, so the comparison below sees only the dispatcher's line.
   mCapture.clear();
   EXPECT_FALSE(Dispatcher::dispatchMessageObject("q", message));
   EXPECT_TRUE(gHeard.empty());
   // The message is deleted even though it was never registered or delivered, so the caller must
   // not use it after a failed dispatch either.
   EXPECT_TRUE(message.isNull());
   EXPECT_EQ(printed(), (Lines{"dispatchMessageObject: Message was not registered and no more object IDs are "
                               "available for messages"}));
}

TEST_F(DispatcherTest, AMessageDeletedByAListenerReachesNoLaterListener)
{
   // Registered first and therefore called last, so it would hear the message if the dispatch went
   // on after the deletion.
   Recorder later("later");
   Dispatcher::registerMessageListener("q", &later);
   Message* message = make<Message>();
   message->addReference();
   // The id is saved now because the message no longer exists when the log is compared.
   const std::string id = std::to_string(message->getId());
   struct Deleting : Recorder
   {
      using Recorder::Recorder;
      bool onMessageObjectReceived(StringTableEntry queue, Message* message) override
      {
         // Recording comes first because it reads the message's id, which must happen before the
         // message is deleted.
         Recorder::onMessageObjectReceived(queue, message);
         message->deleteObject();
         // Answering true shows that the dispatch stops because the message is gone, and not
         // because a listener declined.
         return true;
      }
   } killer("killer");
   Dispatcher::registerMessageListener("q", &killer);

   EXPECT_TRUE(Dispatcher::dispatchMessageObject("q", message));
   EXPECT_EQ(gHeard, (Lines{"killer:message " + id}));
}

TEST_F(DispatcherTest, ListenersOutliveTheDispatcherSafely)
{
   Recorder* listener = new Recorder("l");
   Dispatcher::registerMessageListener("q", listener);
   // Shutdown drops the queues without telling the listeners, so the log stays empty.
   Dispatcher::shutdown();

   mCapture.clear();
   // An unknown queue is reported with a printed line but still answers true, since no listener
   // declined.
   EXPECT_TRUE(Dispatcher::dispatchMessage("q", "late", ""));
   EXPECT_FALSE(Dispatcher::isQueueRegistered("q"));
   EXPECT_TRUE(gHeard.empty());
   EXPECT_EQ(printed(), (Lines{"Dispatcher::dispatchMessage - Attempting to dispatch to unknown queue 'q'"}));
   // The listener's destructor runs with no dispatcher left to unregister from, and it has to cope
   // with that.
   delete listener;
}
