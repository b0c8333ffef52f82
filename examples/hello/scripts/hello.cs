// The game itself: it greets, says what the command line held, and ends.
function onExit()
{
   echo("Goodbye.");
}

echo("Hello from Orbrix, running " @ getVersionString() @ ".");
echo("The command line has " @ $Game::argc @ " words; the first after the game folder is \"" @ $Game::argv3 @ "\".");
quit();
