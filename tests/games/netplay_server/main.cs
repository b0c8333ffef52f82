// A game server for one client: it checks the join password, greets the client with a tagged
// command, ghosts a scope-always object to it, changes the object when the client says it is
// ready, and ends when the client leaves.
setLogMode(2);
$Pref::Server::Password = "secret";
setNetPort(28000);
allowConnections(true);

function GameConnection::onConnectRequest(%this, %address, %name)
{
   echo("request from " @ %name);
   return "";
}

function GameConnection::onConnect(%this, %name)
{
   echo("connected: " @ %name);
   $object = new SimpleNetObject();
   %this.activateGhosting();
   commandToClient(%this, 'Welcome', 'Hello %1', %name);
}

function serverCmdReady(%client, %count)
{
   echo("ready " @ %count);
   $object.setMessage("Update " @ %count);
}

// A refused request drops its connection too, with no reason.
function GameConnection::onDrop(%this, %reason)
{
   echo("dropped: " @ %reason);
   if (%reason !$= "")
      quit();
}

// A client that never comes must not keep the test waiting.
schedule(20000, 0, quit);
echo("serving");
