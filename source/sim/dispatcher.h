#pragma once
// The process-wide registry of named message queues. Listeners join queues; a message sent to a
// queue reaches its listeners one after another, the most recently joined first, until one of
// them declines it. A message is a pair of texts (event and data) or a Message object.
//
// Queue names are case-sensitive keys: "foo" and "Foo" are two queues. The name handed to
// listeners is the name's interned entry, whose text is its first spelling ever interned.
//
// Every operation holds the dispatcher's one recursive lock for its whole run, listeners'
// callbacks included, so a listener may join, leave, register queues and dispatch again from
// inside a callback. A dispatch walks the listeners the queue had when it started and skips those
// that left the queue (or were destroyed) since.

#include "core/stringTable.h"
#include "core/tVector.h"
#include "platform/types.h"

class Message;

namespace Dispatcher
{
   class IMessageListener;
   struct QueueRecord;

   // Start-up creates the registry and its lock before any script runs; shutdown frees every
   // queue without telling its listeners. Operations outside that span find no queue.
   void init();
   void shutdown();

   bool isQueueRegistered(const char* name);
   // Nothing when the queue exists.
   void registerMessageQueue(const char* name);
   // Every listener of the queue is told it left.
   void unregisterMessageQueue(const char* name);
   // Registers the queue when it is new. False when the listener is on the queue already.
   bool registerMessageListener(const char* queue, IMessageListener* listener);
   void unregisterMessageListener(const char* queue, IMessageListener* listener);
   // False when a listener declined the message; an unknown queue is reported and yields true.
   bool dispatchMessage(const char* queue, const char* event, const char* data);
   // A message that is not registered yet gets the lowest free message id first. The dispatch
   // holds a reference for its run, so a message nobody else referenced is deleted at its end.
   bool dispatchMessageObject(const char* queue, Message* message);

   class IMessageListener
   {
   public:
      IMessageListener() = default;
      // Leaves every queue the listener is on; its own overrides no longer run by then.
      virtual ~IMessageListener();
      IMessageListener(const IMessageListener&) = delete;
      IMessageListener& operator=(const IMessageListener&) = delete;

      // False declines the message: the listeners after this one do not get it.
      virtual bool onMessageReceived(StringTableEntry queue, const char* event, const char* data) = 0;
      virtual bool onMessageObjectReceived(StringTableEntry queue, Message* message) = 0;
      // Told after the listener joined a queue, and when it leaves one.
      virtual void onAddToQueue(StringTableEntry queue);
      virtual void onRemoveFromQueue(StringTableEntry queue);

   private:
      friend struct QueueRecord;

      // Every queue the listener is on, in the order it joined them. Kept by the dispatcher
      // itself, so the listener leaves exactly the queues it joined whatever its hooks do, also
      // a queue that is being unregistered while it is destroyed.
      Vector<QueueRecord*> mQueues;
   };
}
