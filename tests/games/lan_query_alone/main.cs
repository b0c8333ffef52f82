// Looks for servers on a LAN where there are none: the query ends once its one broadcast ping
// has gone unanswered.
setLogMode(2);
setNetPort(28001);

function onServerQueryStatus(%kind, %text, %value)
{
   echo(%kind @ ", " @ %text @ ", " @ %value);
   if (%kind $= "done")
   {
      echo("after " @ (getRealTime() - $start) @ " ms");
      quit();
   }
}

$start = getRealTime();
queryLanServers(28000, 0, "", "", 0, 255, 16, 0, 0, 0, 0);
