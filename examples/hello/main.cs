// The smallest game: it greets, asks to quit, and says goodbye when the engine shuts down.
// Its lines go to console.log in this folder.
setLogMode(2);

function onExit()
{
   echo("Goodbye.");
}

echo("Hello from Orbrix!");
quit();
