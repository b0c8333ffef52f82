// A client of the netplay server: a wrong password is refused, the right one gets in; it answers
// the greeting, waits for the ghost's update, then leaves with a reason.
setLogMode(2);
setNetPort(28001);

function connectWith(%password)
{
   $connection = new GameConnection();
   $connection.setJoinPassword(%password);
   $connection.setConnectArgs("Bob");
   $connection.connect("IP:127.0.0.1:28000");
}

function GameConnection::onConnectRequestRejected(%this, %reason)
{
   echo("rejected: " @ %reason);
   schedule(0, 0, connectWith, "secret");
}

function GameConnection::onConnectRequestTimedOut(%this)
{
   // The server may still be starting.
   schedule(0, 0, connectWith, $password);
}

function GameConnection::onConnectionAccepted(%this)
{
   echo("accepted");
}

function clientCmdWelcome(%text)
{
   echo("welcome: " @ getSubStr(%text, strpos(%text, " ") + 1, 100));
   commandToServer('Ready', 1);
}

function checkGhost()
{
   %ghost = $connection.resolveGhostID(4095);
   if (%ghost != 0 && %ghost.getGhostID() == 4095 && $ghostsSeen++ > 20)
   {
      $connection.delete("bye");
      quit();
      return;
   }
   schedule(50, 0, checkGhost);
}

$password = "wrong";
connectWith("wrong");
schedule(100, 0, checkGhost);
schedule(20000, 0, quit);
