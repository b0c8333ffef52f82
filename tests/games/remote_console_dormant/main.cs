// The game creates neither a telnet console nor a debugger: their script functions do nothing,
// and asking the debugger to wait for a client returns at once.
setLogMode(2);

function onExit()
{
   echo("onExit");
}

telnetSetParameters(23, "console", "listen", true);
dbgSetParameters(28040, "password", true);
echo("debugger connected: " @ dbgIsConnected());
dbgDisconnect();
echo("after disconnect: " @ dbgIsConnected());
quit();
