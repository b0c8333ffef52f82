#pragma once
// A publish-and-subscribe service over one dispatcher queue: scripts register named events,
// subscribe objects to them with a callback method, and post an event with a data text; every
// subscriber of that event then has its callback called with the data, in subscription order,
// until one answers with a non-empty false. Posting goes through the dispatcher, so other
// listeners of the queue see the events too.
//
// The event list compares names ignoring case while the subscriber table compares them exactly:
// an event's subscribers are found only under the spelling it was registered with.

#include "core/stringHashTable.h"
#include "sim/dispatcher.h"
#include "sim/simObject.h"
#include "sim/simObjectPtr.h"

class EventManager;

class EventManagerListener : public Dispatcher::IMessageListener
{
public:
   struct Subscription
   {
      // A subscriber deleted since is skipped, and dropped at the next post or dump.
      SimObjectPtr<SimObject> listener;
      StringTableEntry callback;
      StringTableEntry event;
      // Tells this subscription apart from any made later.
      U64 serial;
   };
   typedef Vector<Subscription*> SubscriberList;

   explicit EventManagerListener(EventManager* owner);
   ~EventManagerListener() override;

   bool onMessageReceived(StringTableEntry queue, const char* event, const char* data) override;
   bool onMessageObjectReceived(StringTableEntry queue, Message* message) override;

   // The subscriber list registered under exactly this spelling, or null.
   SubscriberList* findList(const char* event) const;
   void addList(const char* event);
   // Frees the list found under exactly this spelling.
   void removeList(const char* event);
   // Frees every list.
   void clearLists();
   void subscribe(SubscriberList* list, SimObject* object, StringTableEntry callback, StringTableEntry event);
   // Drops the subscriptions whose object was deleted.
   static void dropDeletedSubscribers(SubscriberList* list);

private:
   static void freeList(void* list);

   EventManager* mOwner;
   StringHashTable mSubscriptions;
   U64 mNextSerial;
};

class EventManager : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(EventManager);
   static void initPersistFields();

   EventManager();
   ~EventManager() override;

   // Drops every event and subscription and gives up the queue the manager had (for everybody
   // on it), then takes over the queue of that name; an empty name only gives the old one up.
   void setQueue(const char* name);
   // Warns and returns false when the event is registered already.
   bool registerEvent(const char* event);
   void unregisterEvent(const char* event);
   bool isRegisteredEvent(const char* event) const;
   // The dispatcher's result: false when a subscriber or another listener declined.
   bool postEvent(const char* event, const char* data);
   // Without a callback, the subscriber's method "on" followed by the event name is called.
   bool subscribe(SimObject* listener, const char* event, const char* callback);
   // Drops the object's first subscription to the event.
   void remove(SimObject* listener, const char* event);

   void dumpEvents() const;
   void dumpSubscriber(const char* event);
   void dumpSubscribers();

private:
   static bool setQueueField(ConsoleObject* object, const char* data);

   // The exact spelling of the queue, which names it in the dispatcher; null until set.
   StringTableEntry mQueue;
   // Interned ignoring case.
   Vector<StringTableEntry> mEvents;
   EventManagerListener mListener;
};
