/*
 * Turns the dispatcher's notifications into script calls and reads a message's answer back as a
 * boolean. The forwarder first dispatches the message to its target queue, ignoring that result,
 * and then lets the base class's callback give the answer if the objects it needs still exist.
 */
#include "sim/scriptMsgListener.h"

#include "console/console.h"
#include "platform/platformString.h"
#include "sim/message.h"
#include "sim/simObjectPtr.h"

ImplementConsoleClass(ScriptMsgListener);
ImplementConsoleClass(MessageForwarder);

ScriptMsgListener::ScriptMsgListener() : SimObject(LinkClassName | LinkSuperClassName) {}

bool ScriptMsgListener::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   Con::callMethod(this, OnAddCallback);
   return true;
}

void ScriptMsgListener::onRemove()
{
   Con::callMethod(this, OnRemoveCallback);
   Parent::onRemove();
}

bool ScriptMsgListener::onMessageReceived(StringTableEntry queue, const char* event, const char* data)
{
   // The 4 counts the method name, queue, event and data; it must change with the arguments.
   return strToBool(Con::callMethod(this, 4, "onMessageReceived", queue, event, data));
}

bool ScriptMsgListener::onMessageObjectReceived(StringTableEntry queue, Message* message)
{
   return strToBool(Con::callMethod(this, 3, "onMessageObjectReceived", queue, message->getIdString()));
}

// The interface's own hooks keep nothing, and the script may delete the listener: nothing of the
// object is touched after the callback.
void ScriptMsgListener::onAddToQueue(StringTableEntry queue)
{
   Con::callMethod(this, 2, "onAddToQueue", queue);
}

void ScriptMsgListener::onRemoveFromQueue(StringTableEntry queue)
{
   Con::callMethod(this, 2, "onRemoveFromQueue", queue);
}

// An entry that is never null lets the handlers test its first character directly.
MessageForwarder::MessageForwarder() : mToQueue(StringTable::insert("")) {}

void MessageForwarder::initPersistFields()
{
   Parent::initPersistFields();
   addField("toQueue", TypeCaseString, Offset(mToQueue, MessageForwarder), 1, nullptr, "Queue to forward to");
}

// The forwarded dispatch runs script that may delete the forwarder; a deleted forwarder declines
// nothing.
bool MessageForwarder::onMessageReceived(StringTableEntry queue, const char* event, const char* data)
{
   SimObjectPtr<MessageForwarder> self(this);
   if (*mToQueue)
   {
      Dispatcher::dispatchMessage(mToQueue, event, data);
   }
   // The null test comes first, so the parent's method runs only on a living object.
   return self.isNull() || Parent::onMessageReceived(queue, event, data);
}

bool MessageForwarder::onMessageObjectReceived(StringTableEntry queue, Message* message)
{
   SimObjectPtr<MessageForwarder> self(this);
   // The message needs a guard of its own: a listener on the target queue may release its last
   // reference, and the parent's callback reads its id.
   SimObjectPtr<Message> heldMessage(message);
   if (*mToQueue)
   {
      Dispatcher::dispatchMessageObject(mToQueue, message);
   }
   if (self.isNull() || heldMessage.isNull())
   {
      return true;
   }
   return Parent::onMessageObjectReceived(queue, message);
}

void registerScriptMsgListenerClasses()
{
   ConsoleDeclareClass(ScriptMsgListener);
   ConsoleDeclareClass(MessageForwarder);
}
