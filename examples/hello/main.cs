// The smallest game: it greets, writes the console log and ends.
setLogMode(2);
echo("Hello from Orbrix, running " @ getVersionString() @ ".");
function onExit()
{
}

quit();
