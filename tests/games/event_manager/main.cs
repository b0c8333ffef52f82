// Events through an EventManager: registering, subscribing with and without a callback, the
// order subscribers are called in, a subscriber that stops the rest, removal, the dumps, and a
// subscriber that is deleted.
setLogMode(2);

function onExit()
{
}

function Player::onJump(%this, %data)
{
   echo(%this.getName() @ " jumps " @ %data);
}

function Player::answer(%this, %data)
{
   echo(%this.getName() @ " answers " @ %this.reply @ " to " @ %data);
   return %this.reply;
}

new EventManager(Events) { queue = "GameEvents"; };
new ScriptObject(Alice) { class = Player; reply = ""; };
new ScriptObject(Bob) { class = Player; reply = ""; };
new ScriptObject(Carol) { class = Player; reply = ""; };

echo("-- registering");
echo("first: " @ Events.registerEvent("Jump"));
echo("second: " @ Events.registerEvent("Jump"));
echo("isRegistered in another case: " @ Events.isRegisteredEvent("JUMP"));
echo("the queue: " @ Events.queue @ ", registered " @ isQueueRegistered("GameEvents"));

echo("-- subscribing");
echo("without a callback: " @ Events.subscribe(Alice, "Jump"));
echo("result: " @ Events.postEvent("Jump", "high"));
echo("to an unregistered event: " @ Events.subscribe(Alice, "Fall"));
echo("to another case of the name: " @ Events.subscribe(Alice, "jump"));
echo("an unknown listener: " @ Events.subscribe(Nobody, "Jump"));
echo("posting an unregistered event: " @ Events.postEvent("Fall", "down"));

echo("-- a subscriber that answers 0 stops the rest");
Events.registerEvent("Score");
Events.subscribe(Alice, "Score", "answer");
Events.subscribe(Bob, "Score", "answer");
echo("result: " @ Events.postEvent("Score", "10"));
Alice.reply = "0";
echo("result: " @ Events.postEvent("Score", "20"));
Alice.reply = "";

echo("-- removing the first of three");
Events.registerEvent("Land");
Events.subscribe(Alice, "Land", "answer");
Events.subscribe(Bob, "Land", "answer");
Events.subscribe(Carol, "Land", "answer");
Events.remove(Alice, "Land");
Events.postEvent("Land", "soft");
Events.dumpSubscribers("Land");

echo("-- dumps");
Events.dumpEvents();
Events.unregisterEvent("Jump");
Events.dumpEvents();
Events.dumpSubscribers();
Events.dumpSubscribers("Jump");

echo("-- a deleted subscriber");
Carol.delete();
echo("result: " @ Events.postEvent("Land", "after"));
Events.dumpSubscribers("Land");

echo("-- other listeners of the queue hear the events");
function Spy::onMessageReceived(%this, %queue, %event, %data)
{
   echo("spy hears " @ %event @ " on " @ %queue);
   return true;
}
new ScriptMsgListener(Watcher) { class = Spy; };
registerMessageListener("GameEvents", Watcher);
Events.postEvent("Land", "watched");

echo("-- callbacks that change the subscriptions of the event being posted");
function Player::dropNext(%this, %data)
{
   echo(%this.getName() @ " removes Carol2");
   Events.remove(Carol2, "Shake");
}
function Player::endAll(%this, %data)
{
   echo(%this.getName() @ " deletes the manager");
   Events.delete();
}
new ScriptObject(Carol2) { class = Player; reply = ""; };
Events.registerEvent("Shake");
Events.subscribe(Alice, "Shake", "dropNext");
Events.subscribe(Bob, "Shake", "answer");
Events.subscribe(Carol2, "Shake", "answer");
Events.subscribe(Alice, "Shake", "endAll");
Events.subscribe(Bob, "Shake", "answer");
echo("result: " @ Events.postEvent("Shake", "hard"));
echo("manager left: " @ isObject(Events) @ ", queue left: " @ isQueueRegistered("GameEvents"));
new EventManager(Events) { queue = "GameEvents"; };
Events.registerEvent("Land");

echo("-- a new queue drops every event and subscription");
Events.queue = "OtherEvents";
echo("old queue registered: " @ isQueueRegistered("GameEvents") @ ", Land registered: " @ Events.isRegisteredEvent("Land"));
Events.dumpEvents();
Events.delete();
echo("after deletion: " @ isQueueRegistered("OtherEvents"));
quit();
