// quit() only asks the main loop to end: the entry script finishes first, and onExit runs at
// shutdown.
setLogMode(2);

function onExit()
{
   echo("onExit runs at shutdown; the command line had " @ $Game::argc @ " words, the second " @ $Game::argv1);
}

echo("before quit");
quit();
echo("the entry script goes on after quit");
echo("use multi: " @ $useMulti);
