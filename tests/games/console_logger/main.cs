// Loggers made by a game: attach and detach answers, a logger without a file name, a file the
// game may not write, and a logger still attached when the game quits.
setLogMode(2);

function onExit()
{
   echo("onExit");
}

$logger = new ConsoleLogger(GameLog, "logs/game.log") { level = "warning"; };
echo("level: " @ GameLog.level);
echo("second attach: " @ GameLog.attach());
echo("detach: " @ GameLog.detach() @ ", again: " @ GameLog.detach());
echo("attach after detach: " @ GameLog.attach());

echo("created without a file name: " @ isObject(new ConsoleLogger(NoFile)));
$empty = new ConsoleLogger("", "");
echo("attach with an empty file name: " @ $empty.attach());

$outside = new ConsoleLogger(Outside, "../outside.log");
echo("attach outside the game: " @ Outside.attach());
Outside.delete();

new ConsoleLogger(AtExit, "logs/exit.log");
quit();
