/*
 * Keeps named queues of listeners and passes each message along a queue's listeners. A membership
 * is stored twice, in the queue's listeners and in the listener's mQueues, and join and detach
 * change both sides together. The operations take RegistryLock first and then look the record up
 * by name. Delivery works from serial numbers instead of pointers, because a callback may remove
 * queues and listeners while the walk is under way. The script functions at the end turn object
 * names into listeners or messages and call the same operations.
 */
#include "sim/dispatcher.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/stringHashTable.h"
#include "platform/platformAssert.h"
#include "platform/threads/mutex.h"
#include "sim/message.h"
#include "sim/simManager.h"
#include "sim/simObjectPtr.h"

namespace Dispatcher
{
   struct QueueRecord
   {
      struct Membership
      {
         IMessageListener* listener;
         // Tells this joining apart from an earlier or later one of the same listener.
         U64 serial;
      };

      // Interned ignoring case: the name listeners are given.
      StringTableEntry name;
      // The exact spelling the registry knows the queue by.
      StringTableEntry key;
      // Tells this queue apart from a later one registered under the same key, so that a dispatch
      // begun on the old queue does not go on with the new one.
      U64 serial;
      // The most recently joined first.
      Vector<Membership> listeners;

      S32 indexOf(const IMessageListener* listener) const
      {
         for (U32 i = 0; i < listeners.size(); i++)
         {
            if (listeners[i].listener == listener)
            {
               return S32(i);
            }
         }
         return -1;
      }

      // A listener that leaves and joins again gets a new serial, so a running dispatch looking
      // for the old one gets -1 and does not call it through the new membership.
      S32 indexOfSerial(U64 membershipSerial) const
      {
         for (U32 i = 0; i < listeners.size(); i++)
         {
            if (listeners[i].serial == membershipSerial)
            {
               return S32(i);
            }
         }
         return -1;
      }

      void join(IMessageListener* listener, U64 membershipSerial)
      {
         // Listeners that joined as A, B, C are stored as C, B, A, which is the order deliver
         // walks them in.
         listeners.push_front({listener, membershipSerial});
         listener->mQueues.push_back(this);
      }

      // Takes the listener at index off the queue, and the queue off the listener's list.
      IMessageListener* detach(U32 index)
      {
         // Read before the erase below, which removes the entry holding the pointer.
         IMessageListener* listener = listeners[index].listener;
         listeners.erase(index);
         // One match is enough: registerMessageListener refuses a second membership, so a queue
         // appears at most once in mQueues.
         const S32 at = listener->mQueues.find_next(this);
         AssertFatal(at >= 0, "Dispatcher - a listener lost track of a queue it is on");
         listener->mQueues.erase(U32(at));
         return listener;
      }
   };
}

using Dispatcher::QueueRecord;

namespace
{
   struct Registry
   {
      Registry() : queues(true) {}

      StringHashTable queues;
      Mutex mutex;
      // Queues and memberships share one counter.
      U64 nextSerial = 1;
   };

   // Null before init and after shutdown. Code that uses it tests for null or goes through
   // findRecord, which does.
   Registry* gRegistry = nullptr;

   // Holds the registry's lock for a scope; outside start-up and shutdown there is none to hold.
   class RegistryLock
   {
   public:
      // Remembers which registry it locked, so a scope that began without one does not unlock a
      // registry created in the meantime.
      RegistryLock() : mRegistry(gRegistry)
      {
         if (mRegistry)
         {
            mRegistry->mutex.lock();
         }
      }
      ~RegistryLock()
      {
         if (mRegistry)
         {
            mRegistry->mutex.unlock();
         }
      }
      // A copy would unlock the mutex a second time.
      RegistryLock(const RegistryLock&) = delete;
      RegistryLock& operator=(const RegistryLock&) = delete;

   private:
      Registry* mRegistry;
   };

   // Call it with the lock held. Null means either that the queue is unknown or that there is no
   // registry. The pointer is good only until the next callback, which may unregister the queue
   // and delete the record.
   QueueRecord* findRecord(const char* name)
   {
      return gRegistry ? static_cast<QueueRecord*>(gRegistry->queues.find(name)) : nullptr;
   }

   void reportUnknownQueue(const char* queue)
   {
      Con::error("Dispatcher::dispatchMessage - Attempting to dispatch to unknown queue '%s'", queue);
   }

   // Hands the message to the listeners the queue has now, stopping at the first that declines.
   // Listeners run script, which may change the queue or unregister it: each listener is looked
   // up again before it is called and skipped when it left the queue since.
   template<class Deliver>
   bool deliver(QueueRecord* record, const Deliver& deliverTo)
   {
      // Copied out of the record, since a callback may delete it while both names are still
      // needed.
      const StringTableEntry key = record->key;
      const StringTableEntry name = record->name;
      const U64 queueSerial = record->serial;
      // A snapshot of the memberships at the start. A listener that joins during the dispatch is
      // not in it and does not get this message.
      Vector<U64> pending;
      for (const QueueRecord::Membership& membership : record->listeners)
      {
         pending.push_back(membership.serial);
      }

      for (const U64 serial : pending)
      {
         // For example, a new queue gets serial 1, then A joins with 2 and B with 3, so pending is
         // 3, 2. If B's callback unregisters the queue and registers it again, the new record has
         // serial 4. As 4 is not 1, the walk ends before A.
         record = findRecord(key);
         if (!record || record->serial != queueSerial)
         {
            // Unregistering the queue took every listener off it.
            break;
         }
         // A membership that is gone counts as neither accepting nor declining, and the walk moves
         // on to the next serial.
         const S32 index = record->indexOfSerial(serial);
         if (index >= 0 && !deliverTo(record->listeners[U32(index)].listener, name))
         {
            return false;
         }
      }
      // Also the result for a queue without listeners and for one unregistered during the walk.
      return true;
   }

   // Listeners are not told: the dispatcher is going away.
   void freeRecord(void* value)
   {
      // Detaching before the delete clears the record out of each listener's mQueues. Otherwise a
      // listener destroyed later would follow a pointer to freed memory in its destructor.
      QueueRecord* record = static_cast<QueueRecord*>(value);
      while (!record->listeners.empty())
      {
         record->detach(0);
      }
      delete record;
   }

   // Registers the message with the lowest free message id.
   bool registerMessage(Message* message)
   {
      const SimObjectId id = Message::findFreeId();
      if (id == 0)
      {
         Con::error(
            "dispatchMessageObject: Message was not registered and no more object IDs are available for "
            "messages");
         return false;
      }
      return message->registerObjectWithId(id);
   }
}

void Dispatcher::init()
{
   AssertFatal(!gRegistry, "Dispatcher::init - the dispatcher is running already");
   gRegistry = new Registry();
}

void Dispatcher::shutdown()
{
   if (!gRegistry)
   {
      return;
   }
   // Locked by hand because the mutex is part of the registry: a RegistryLock would unlock it at
   // the end of the function, after the delete.
   gRegistry->mutex.lock();
   gRegistry->queues.clear(&freeRecord);
   gRegistry->mutex.unlock();
   delete gRegistry;
   // A listener destroyed from here on finds no lock to take, and freeRecord has already emptied
   // its mQueues.
   gRegistry = nullptr;
}

bool Dispatcher::isQueueRegistered(const char* name)
{
   RegistryLock lock;
   return findRecord(name) != nullptr;
}

void Dispatcher::registerMessageQueue(const char* name)
{
   RegistryLock lock;
   // Registering an existing queue again leaves its record, serial and listeners as they are.
   if (!gRegistry || findRecord(name))
   {
      return;
   }
   QueueRecord* record = new QueueRecord();
   // If "foo" was interned first, registering "Foo" gives the name "foo" but the key "Foo".
   // Lookups therefore have to use the key, since the name could find another queue or none.
   record->name = StringTable::insert(name);
   record->key = StringTable::insert(name, true);
   record->serial = gRegistry->nextSerial++;
   gRegistry->queues.insert(name, record);
}

void Dispatcher::unregisterMessageQueue(const char* name)
{
   RegistryLock lock;
   // Taken out of the registry before any hook runs, so a hook cannot join the queue being taken
   // down. Registering the same name from a hook creates a separate record.
   QueueRecord* record = gRegistry ? static_cast<QueueRecord*>(gRegistry->queues.remove(name)) : nullptr;
   if (!record)
   {
      return;
   }
   // The record is out of the registry but still on its listeners' lists, so a listener that a
   // callback destroys meanwhile still takes itself off it.
   while (!record->listeners.empty())
   {
      // The listener is already off the queue when its hook runs. The loop tests the list afresh
      // each time, because a hook may destroy or detach further listeners.
      record->detach(0)->onRemoveFromQueue(record->name);
   }
   delete record;
}

bool Dispatcher::registerMessageListener(const char* queue, IMessageListener* listener)
{
   RegistryLock lock;
   // Takes the lock a second time on this thread, which works because it is recursive.
   registerMessageQueue(queue);
   QueueRecord* record = findRecord(queue);
   // Reached when there is no registry, since registerMessageQueue then does nothing.
   if (!record)
   {
      Con::error("Dispatcher::registerMessageListener - Queue '%s' not found?! It should have been added "
                 "automatically!",
                 queue);
      return false;
   }
   // Keeps each listener on a queue at most once, which detach relies on when it removes a single
   // entry from each side.
   if (record->indexOf(listener) >= 0)
   {
      return false;
   }
   record->join(listener, gRegistry->nextSerial++);
   // The hook may unregister the queue and delete the record, or destroy the listener, so neither
   // is used after this call.
   listener->onAddToQueue(record->name);
   return true;
}

void Dispatcher::unregisterMessageListener(const char* queue, IMessageListener* listener)
{
   RegistryLock lock;
   QueueRecord* record = findRecord(queue);
   // An unknown queue and a listener that is not on it both give -1 and end quietly, without
   // calling the hook.
   const S32 index = record ? record->indexOf(listener) : -1;
   if (index < 0)
   {
      return;
   }
   // Off the queue before its hook runs script, which may destroy the listener.
   record->detach(U32(index));
   listener->onRemoveFromQueue(record->name);
}

bool Dispatcher::dispatchMessage(const char* queue, const char* event, const char* data)
{
   RegistryLock lock;
   QueueRecord* record = findRecord(queue);
   if (!record)
   {
      reportUnknownQueue(queue);
      return true;
   }
   return deliver(record, [event, data](IMessageListener* listener, StringTableEntry name)
                  { return listener->onMessageReceived(name, event, data); });
}

bool Dispatcher::dispatchMessageObject(const char* queue, Message* message)
{
   if (!message)
   {
      return true;
   }
   RegistryLock lock;
   // Taken before the lookup, so the early returns below release it in the same way as a finished
   // dispatch does.
   message->addReference();
   QueueRecord* record = findRecord(queue);
   if (!record)
   {
      reportUnknownQueue(queue);
      message->freeReference();
      return true;
   }
   // A message that already has an id keeps it. If registration fails the result is false although
   // no listener declined, so false alone does not tell the two cases apart.
   if (!message->isProperlyAdded() && !registerMessage(message))
   {
      message->freeReference();
      return false;
   }

   // A listener may delete the message: the listeners after it then get nothing.
   SimObjectPtr<Message> held(message);
   // Once the message is gone the test on held answers true without calling the listener. With
   // listeners C, B, A, if C accepts the message but deletes it, B and A are passed over and the
   // dispatch returns true.
   const bool delivered = deliver(record, [&held](IMessageListener* listener, StringTableEntry name)
                                  { return held.isNull() || listener->onMessageObjectReceived(name, held); });
   // Tested through held because the plain message pointer dangles once a listener has deleted the
   // object.
   if (!held.isNull())
   {
      held->freeReference();
   }
   return delivered;
}

// Each detach takes one entry off mQueues, so the loop ends. A dispatch in progress no longer
// finds this listener's serial and skips it.
Dispatcher::IMessageListener::~IMessageListener()
{
   RegistryLock lock;
   while (!mQueues.empty())
   {
      QueueRecord* record = mQueues.last();
      const S32 index = record->indexOf(this);
      AssertFatal(index >= 0, "Dispatcher - a queue lost track of a listener on it");
      record->detach(U32(index));
   }
}

void Dispatcher::IMessageListener::onAddToQueue(StringTableEntry) {}

void Dispatcher::IMessageListener::onRemoveFromQueue(StringTableEntry) {}

// ---- Script functions -----------------------------------------------------------------------------

namespace
{
   Dispatcher::IMessageListener* findListener(const char* name)
   {
      // Null both when no object has that name and when the object found is not a listener, so
      // callers report the two cases with one error.
      return dynamic_cast<Dispatcher::IMessageListener*>(Sim::findObject(name));
   }
}

ConsoleFunction(isQueueRegistered, bool, 2, 2, "(queueName)")
{
   return Dispatcher::isQueueRegistered(argv[1]);
}

ConsoleFunction(registerMessageQueue, void, 2, 2, "(queueName)")
{
   Dispatcher::registerMessageQueue(argv[1]);
}

ConsoleFunction(unregisterMessageQueue, void, 2, 2, "(queueName)")
{
   Dispatcher::unregisterMessageQueue(argv[1]);
}

ConsoleFunction(registerMessageListener, bool, 3, 3, "(queueName, listener)")
{
   Dispatcher::IMessageListener* listener = findListener(argv[2]);
   if (!listener)
   {
      Con::error("registerMessageListener - Unable to find listener object, not an IMessageListener ?!");
      return false;
   }
   return Dispatcher::registerMessageListener(argv[1], listener);
}

ConsoleFunction(unregisterMessageListener, void, 3, 3, "(queueName, listener)")
{
   Dispatcher::IMessageListener* listener = findListener(argv[2]);
   if (!listener)
   {
      Con::error("unregisterMessageListener - Unable to find listener object, not an IMessageListener ?!");
      return;
   }
   Dispatcher::unregisterMessageListener(argv[1], listener);
}

ConsoleFunction(dispatchMessage, bool, 3, 4, "(queueName, event, data)")
{
   // argv[0] is the function's own name, so an argc of 3 means that only queue and event were
   // given, and data becomes empty text.
   return Dispatcher::dispatchMessage(argv[1], argv[2], argc > 3 ? argv[3] : "");
}

ConsoleFunction(dispatchMessageObject, bool, 3, 3, "(queueName, message)")
{
   Message* message = dynamic_cast<Message*>(Sim::findObject(argv[2]));
   // Gives false for a name that finds no message, whereas the C++ function returns true for a
   // null message.
   if (!message)
   {
      Con::error("dispatchMessageObject - Unable to find message object");
      return false;
   }
   return Dispatcher::dispatchMessageObject(argv[1], message);
}

void registerDispatcherFunctions()
{
   ConsoleDeclare(isQueueRegistered);
   ConsoleDeclare(registerMessageQueue);
   ConsoleDeclare(unregisterMessageQueue);
   ConsoleDeclare(registerMessageListener);
   ConsoleDeclare(unregisterMessageListener);
   ConsoleDeclare(dispatchMessage);
   ConsoleDeclare(dispatchMessageObject);
}
