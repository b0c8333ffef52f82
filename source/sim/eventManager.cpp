/*
 * Connects script events to a dispatcher queue. The manager keeps the event names and its listener
 * keeps a subscriber list for each; registerEvent adds to both. Setting the queue registers the
 * listener with the dispatcher, and a post then travels from postEvent through the dispatcher to
 * onMessageReceived, which finds the event's list and calls the script methods of its subscribers.
 * The queue has to be set before a post can reach the listener. Replacing a queue that is still
 * registered discards the events, so they are registered after it.
 */
#include "sim/eventManager.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/namespace.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

ImplementConsoleClass(EventManager);

// ---- The listener and its subscriptions -------------------------------------------------------------

EventManagerListener::EventManagerListener(EventManager* owner)
    : mOwner(owner), mSubscriptions(true), mNextSerial(1)
{
}

EventManagerListener::~EventManagerListener()
{
   clearLists();
}

// Takes a void pointer because the hash table stores untyped values and clear is given this
// function to free them. A list owns its subscriptions, so they are deleted with it.
void EventManagerListener::freeList(void* value)
{
   SubscriberList* list = static_cast<SubscriberList*>(value);
   for (Subscription* subscription : *list)
   {
      delete subscription;
   }
   delete list;
}

EventManagerListener::SubscriberList* EventManagerListener::findList(const char* event) const
{
   return static_cast<SubscriberList*>(mSubscriptions.find(event));
}

// The table holds the only lasting pointer to the new list, which lives until removeList or
// clearLists. An empty list is what makes an event without subscribers findable.
void EventManagerListener::addList(const char* event)
{
   mSubscriptions.insert(event, new SubscriberList());
}

void EventManagerListener::removeList(const char* event)
{
   if (void* list = mSubscriptions.remove(event))
   {
      freeList(list);
   }
}

void EventManagerListener::clearLists()
{
   mSubscriptions.clear(&freeList);
}

void EventManagerListener::subscribe(SubscriberList* list, SimObject* object, StringTableEntry callback,
                                     StringTableEntry event)
{
   Subscription* subscription = new Subscription();
   subscription->listener = object;
   subscription->callback = callback;
   subscription->event = event;
   // A serial is not reused, unlike an address: when a callback drops a subscription and a new one
   // lands in the same memory, the post in progress still tells them apart.
   subscription->serial = mNextSerial++;
   list->push_back(subscription);
}

void EventManagerListener::dropDeletedSubscribers(SubscriberList* list)
{
   // The index stays put after an erase because the next element has moved into its place: with
   // slots 0 and 1 both dead, slot 0 is erased twice. Here erase keeps the others in order, which
   // is the order they are called in.
   for (U32 i = 0; i < list->size();)
   {
      if ((*list)[i]->listener.isNull())
      {
         delete (*list)[i];
         list->erase(i);
      }
      else
      {
         i++;
      }
   }
}

// Callbacks may subscribe, remove, unregister the event or delete the manager (and with it this
// listener): each subscription is looked up again before it is called, and one made or dropped
// since the post began is not called.
bool EventManagerListener::onMessageReceived(StringTableEntry, const char* event, const char* data)
{
   // An event without a list here is not declined: true lets the post go on.
   SubscriberList* list = findList(event);
   if (!list)
   {
      return true;
   }
   dropDeletedSubscribers(list);
   // Settles who is to be called before the first callback runs. It holds serials and not
   // pointers, since a callback may free the subscriptions that pointers would lead to.
   Vector<U64> pending;
   for (const Subscription* subscription : *list)
   {
      pending.push_back(subscription->serial);
   }

   SimObjectPtr<EventManager> owner(mOwner);
   for (const U64 serial : pending)
   {
      // The listener is a member of the manager, so a null owner means that mSubscriptions is gone
      // as well. This test must stay ahead of findList; between a callback and this point only its
      // result and locals are used.
      if (owner.isNull())
      {
         return true;
      }
      // Fetched anew because the last callback may have unregistered the event and freed the list.
      // If it also registered the event again, the new list holds only later serials and nothing
      // pending matches.
      list = findList(event);
      if (!list)
      {
         return true;
      }
      Subscription* subscription = nullptr;
      for (Subscription* candidate : *list)
      {
         if (candidate->serial == serial)
         {
            subscription = candidate;
            break;
         }
      }
      if (!subscription || subscription->listener.isNull())
      {
         continue;
      }
      const char* result = Con::callMethod(subscription->listener, 2, subscription->callback, data);
      // An empty result, as from a callback that returns nothing, counts as consent. A result of
      // "0" is not empty and reads as false, so it ends the post and the remaining subscribers are
      // not called.
      if (*result && !strToBool(result))
      {
         return false;
      }
   }
   return true;
}

// Accepts message objects without passing them on: subscribers hear of text messages only.
bool EventManagerListener::onMessageObjectReceived(StringTableEntry, Message*)
{
   return true;
}

// ---- The manager --------------------------------------------------------------------------------------

EventManager::EventManager() : mQueue(nullptr), mListener(this) {}

EventManager::~EventManager()
{
   // Done in the body, while mListener still exists, so that the dispatcher lets go of its address
   // before the member is destroyed.
   setQueue("");
}

void EventManager::initPersistFields()
{
   addProtectedField("queue", TypeString, Offset(mQueue, EventManager), &setQueueField);
}

bool EventManager::setQueueField(ConsoleObject* object, const char* data)
{
   static_cast<EventManager*>(object)->setQueue(data);
   // setQueue has stored the interned name itself; false keeps the console from writing the raw
   // text into the field afterwards.
   return false;
}

void EventManager::setQueue(const char* name)
{
   if (mQueue && Dispatcher::isQueueRegistered(mQueue))
   {
      // Names and lists are emptied together, so that neither side keeps an event the other lacks.
      // The listener then leaves the queue before the queue itself is taken down.
      mEvents.clear();
      mListener.clearLists();
      Dispatcher::unregisterMessageListener(mQueue, &mListener);
      Dispatcher::unregisterMessageQueue(mQueue);
   }
   if (*name)
   {
      Dispatcher::registerMessageQueue(name);
      Dispatcher::registerMessageListener(name, &mListener);
      mQueue = StringTable::insert(name, true);
   }
}

bool EventManager::registerEvent(const char* event)
{
   if (isRegisteredEvent(event))
   {
      Con::warn("EventManager::registerEvent - event %s already registered", event);
      return false;
   }
   mEvents.push_back(StringTable::insert(event));
   mListener.addList(event);
   return true;
}

void EventManager::unregisterEvent(const char* event)
{
   const S32 index = mEvents.find_next(StringTable::insert(event));
   if (index < 0)
   {
      return;
   }
   mEvents.erase_fast(U32(index));
   mListener.removeList(event);
}

bool EventManager::isRegisteredEvent(const char* event) const
{
   // The string table gives equal names one pointer, so comparing pointers is enough. This insert
   // ignores case: "Fire" and "FIRE" are the same event here.
   return mEvents.contains(StringTable::insert(event));
}

bool EventManager::postEvent(const char* event, const char* data)
{
   // The name is not checked against mEvents. An unregistered event still goes out to the queue,
   // and this manager's own listener answers true for it.
   return Dispatcher::dispatchMessage(mQueue ? mQueue : "", event, data);
}

bool EventManager::subscribe(SimObject* listener, const char* event, const char* callback)
{
   // Both tests are needed: for an event registered as "Fire", the spelling "fire" passes
   // isRegisteredEvent but finds no list, and the call ends in the warning.
   EventManagerListener::SubscriberList* list =
      isRegisteredEvent(event) ? mListener.findList(event) : nullptr;
   if (!list)
   {
      Con::warn("EventManager::subscribe - %s is not a registered event.", event);
      return false;
   }
   // A null and an empty callback both select the default, so "Damage" leads to "onDamage". The
   // formatted text is temporary and is interned at once to outlive the call.
   const StringTableEntry method = callback && *callback ? StringTable::insert(callback)
                                                         : StringTable::insert(strFormatTemp("on%s", event));
   // Duplicates are not looked for: an object that subscribes twice is called twice, and takes two
   // calls of remove to be rid of.
   mListener.subscribe(list, listener, method, StringTable::insert(event));
   return true;
}

void EventManager::remove(SimObject* listener, const char* event)
{
   EventManagerListener::SubscriberList* list =
      isRegisteredEvent(event) ? mListener.findList(event) : nullptr;
   if (!list)
   {
      return;
   }
   for (U32 i = 0; i < list->size(); i++)
   {
      if ((*list)[i]->listener.getObject() == listener)
      {
         delete (*list)[i];
         list->erase_fast(i);
         return;
      }
   }
}

void EventManager::dumpEvents() const
{
   Con::print("%s Events", mQueue ? mQueue : "");
   for (const StringTableEntry event : mEvents)
   {
      Con::print("   %s", event);
   }
}

void EventManager::dumpSubscriber(const char* event)
{
   EventManagerListener::SubscriberList* list = mListener.findList(event);
   if (!list)
   {
      Con::warn("EventManager::dumpSubscriber - %s is not a valid event.", event);
      return;
   }
   // The loop below uses each listener without a null test, so the deleted ones have to go first.
   EventManagerListener::dropDeletedSubscribers(list);
   Con::print("%s Subscribers", event);
   for (const EventManagerListener::Subscription* subscription : *list)
   {
      Namespace* space = subscription->listener->getNamespace();
      Con::print("   %s -> %s", space ? space->getName() : "", subscription->callback);
   }
}

void EventManager::dumpSubscribers()
{
   dumpEvents();
   for (const StringTableEntry event : mEvents)
   {
      dumpSubscriber(event);
   }
}

// ---- Script methods ---------------------------------------------------------------------------------

ConsoleMethod(EventManager, registerEvent, bool, 3, 3,
              "(event) Registers an event; false when it is registered.")
{
   return object->registerEvent(argv[2]);
}

ConsoleMethod(EventManager, unregisterEvent, void, 3, 3, "(event) Drops the event and its subscriptions.")
{
   object->unregisterEvent(argv[2]);
}

ConsoleMethod(EventManager, isRegisteredEvent, bool, 3, 3, "(event)")
{
   return object->isRegisteredEvent(argv[2]);
}

ConsoleMethod(EventManager, postEvent, bool, 3, 4,
              "(event, [data]) Calls the event's subscribers with the data.")
{
   return object->postEvent(argv[2], argc > 3 ? argv[3] : "");
}

ConsoleMethod(EventManager, subscribe, bool, 4, 5,
              "(listener, event, [callback]) Optional method name to receive the event notification.")
{
   SimObject* listener = Sim::findObject(argv[2]);
   if (!listener)
   {
      Con::warn("EventManager::subscribe - Invalid listener.");
      return false;
   }
   return object->subscribe(listener, argv[3], argc > 4 ? argv[4] : nullptr);
}

ConsoleMethod(EventManager, remove, void, 4, 4, "(listener, event) Drops the listener's first subscription.")
{
   // An unknown listener is passed over without a warning.
   if (SimObject* listener = Sim::findObject(argv[2]))
   {
      object->remove(listener, argv[3]);
   }
}

ConsoleMethod(EventManager, dumpEvents, void, 2, 2, "() Prints the registered events.")
{
   object->dumpEvents();
}

ConsoleMethod(EventManager, dumpSubscribers, void, 2, 3,
              "([event]) Prints the subscribers of one or every event.")
{
   if (argc > 2)
   {
      object->dumpSubscriber(argv[2]);
   }
   else
   {
      object->dumpSubscribers();
   }
}

void registerEventManager()
{
   ConsoleDeclareClass(EventManager);
   ConsoleDeclareMethod(EventManager, registerEvent);
   ConsoleDeclareMethod(EventManager, unregisterEvent);
   ConsoleDeclareMethod(EventManager, isRegisteredEvent);
   ConsoleDeclareMethod(EventManager, postEvent);
   ConsoleDeclareMethod(EventManager, subscribe);
   ConsoleDeclareMethod(EventManager, remove);
   ConsoleDeclareMethod(EventManager, dumpEvents);
   ConsoleDeclareMethod(EventManager, dumpSubscribers);
}
