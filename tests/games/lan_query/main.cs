// Looks for servers on the LAN until one answers (the server may still be starting), then lists
// what it found.
setLogMode(2);
setNetPort(28001);
$tries = 0;

function query()
{
   queryLanServers(28000, 0, "", "", 0, 255, 16, 0, 0, 0, 0);
}

function onServerQueryStatus(%kind, %text, %value)
{
   if (%kind !$= "done")
      return;
   if (getServerCount() == 0 && $tries < 20)
   {
      $tries++;
      schedule(0, 0, query);
      return;
   }
   echo("done: " @ %text);
   for (%i = 0; %i < getServerCount(); %i++)
   {
      setServerInfo(%i);
      echo("found: " @ $ServerInfo::Name @ ", " @ $ServerInfo::GameType @ ", " @ $ServerInfo::MissionName @
           ", " @ $ServerInfo::MaxPlayers @ " players at most");
   }
   quit();
}

query();
