// Message queues: the order listeners hear a message in, declining, unknown queues, names that
// differ in case, message objects and their references, forwarding, and listeners that go away.
setLogMode(2);

function onExit()
{
}

function Listener::onMessageReceived(%this, %queue, %event, %data)
{
   echo(%this.getName() @ " hears " @ %event @ "(" @ %data @ ") on " @ %queue);
   return %this.answer;
}

function Listener::onMessageObjectReceived(%this, %queue, %message)
{
   echo(%this.getName() @ " gets message " @ %message @ " of type " @ %message.getType() @ " on " @ %queue);
   if (%this.keep)
   {
      %message.addReference();
      $kept = %message;
   }
   return true;
}

function Listener::onAddToQueue(%this, %queue)
{
   echo(%this.getName() @ " joins " @ %queue);
}

function Listener::onRemoveFromQueue(%this, %queue)
{
   echo(%this.getName() @ " leaves " @ %queue);
}

new ScriptMsgListener(A) { class = Listener; answer = true; };
new ScriptMsgListener(B) { class = Listener; answer = true; };

echo("-- newest listener first, declining stops the dispatch");
echo("registered before: " @ isQueueRegistered("Game"));
registerMessageListener("Game", A);
registerMessageListener("Game", B);
echo("registered after: " @ isQueueRegistered("Game"));
echo("joining twice: " @ registerMessageListener("Game", B));
echo("result: " @ dispatchMessage("Game", "start", "level1"));
B.answer = false;
echo("result: " @ dispatchMessage("Game", "stop"));
B.answer = true;

echo("-- empty and unknown queues");
registerMessageQueue("Empty");
echo("empty: " @ dispatchMessage("Empty", "ping"));
echo("unknown: " @ dispatchMessage("Nowhere", "ping"));
echo("not a listener: " @ registerMessageListener("Game", RootGroup));
echo("no such listener: " @ registerMessageListener("Game", NoSuchObject));
unregisterMessageListener("Game", NoSuchObject);

echo("-- names that differ in case are two queues");
new ScriptObject(PingQ);
registerMessageListener("pingq", A);
echo("PingQ registered: " @ isQueueRegistered("PingQ"));
echo("result: " @ dispatchMessage("pingq", "ping"));
registerMessageListener("PingQ", B);
echo("result: " @ dispatchMessage("PingQ", "pong"));
unregisterMessageListener("pingq", A);
unregisterMessageListener("PingQ", B);

echo("-- a listener without a method for the message declines");
new ScriptMsgListener(Mute);
registerMessageListener("Game", Mute);
echo("result: " @ dispatchMessage("Game", "hello"));
unregisterMessageListener("Game", Mute);
unregisterMessageListener("Game", Mute);

echo("-- message objects");
%message = new Message();
echo("registered as " @ %message.getId() @ ", type " @ %message.getType());
echo("result: " @ dispatchMessageObject("Game", %message));
echo("still there: " @ isObject(%message));
%scripted = newmsg Message(Greeting) { text = "hi"; };
echo("type of a scripted message: " @ %scripted.getType());
A.keep = true;
echo("result: " @ dispatchMessageObject("Game", %scripted));
echo("kept: " @ isObject($kept) @ ", text " @ $kept.text);
$kept.freeReference();
echo("after freeReference: " @ isObject($kept));
echo("not a message: " @ dispatchMessageObject("Game", A));
%lost = new Message();
echo("to an unknown queue: " @ dispatchMessageObject("Nowhere", %lost) @ ", still there: " @ isObject(%lost));
A.keep = false;

echo("-- forwarding");
function Relay::onMessageReceived(%this, %queue, %event, %data)
{
   echo("relay hears " @ %event @ " on " @ %queue);
   return true;
}
new MessageForwarder(Relay) { toQueue = "Game"; };
registerMessageListener("Outer", Relay);
echo("result: " @ dispatchMessage("Outer", "forwarded", "x"));
echo("message result: " @ dispatchMessageObject("Outer", new Message()));
Relay.toQueue = "";
echo("result: " @ dispatchMessage("Outer", "kept"));

echo("-- a listener on three queues is destroyed");
new ScriptMsgListener(Gone) { class = Listener; answer = true; };
registerMessageListener("pingq", Gone);
registerMessageListener("PingQ", Gone);
registerMessageListener("Third", Gone);
Gone.delete();
echo("pingq: " @ dispatchMessage("pingq", "after"));
echo("PingQ: " @ dispatchMessage("PingQ", "after"));
echo("Third: " @ dispatchMessage("Third", "after"));

echo("-- unregistering a queue tells its listeners");
unregisterMessageQueue("Game");
echo("registered: " @ isQueueRegistered("Game"));
quit();
