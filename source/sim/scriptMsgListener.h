#pragma once
// Listeners whose behaviour scripts give them: every notification of the dispatcher becomes a
// script callback on the object. A listener stays on its queues until it is destroyed, and its
// answer to a message is its callback's result read as a boolean, so a listener whose scripts
// lack "onMessageReceived" declines every message. A MessageForwarder also passes every message
// on to the queue its field "toQueue" names, before its own callback runs.

#include "sim/dispatcher.h"
#include "sim/simObject.h"

class ScriptMsgListener : public SimObject, public Dispatcher::IMessageListener
{
   typedef SimObject Parent;

public:
   ConsoleClass(ScriptMsgListener);

   ScriptMsgListener();

   // After registration: the script method "onAdd".
   bool onAdd() override;
   // Before removal: the script method "onRemove".
   void onRemove() override;

   bool onMessageReceived(StringTableEntry queue, const char* event, const char* data) override;
   bool onMessageObjectReceived(StringTableEntry queue, Message* message) override;
   void onAddToQueue(StringTableEntry queue) override;
   void onRemoveFromQueue(StringTableEntry queue) override;
};

class MessageForwarder : public ScriptMsgListener
{
   typedef ScriptMsgListener Parent;

public:
   ConsoleClass(MessageForwarder);
   static void initPersistFields();

   MessageForwarder();

   bool onMessageReceived(StringTableEntry queue, const char* event, const char* data) override;
   bool onMessageObjectReceived(StringTableEntry queue, Message* message) override;

private:
   // Case-sensitive, as queue names are.
   StringTableEntry mToQueue;
};
