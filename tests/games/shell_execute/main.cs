// shellExecute starts a program and returns at once; when the program has ended, the next
// simulation step calls onExecuteDone. A program that cannot start reports nothing.
setLogMode(2);

function onExecuteDone(%ended)
{
   echo("onExecuteDone " @ %ended);
   quit();
}

function onExit()
{
   echo("onExit");
}

echo("missing program " @ shellExecute("/nonexistent/program"));
echo("started " @ shellExecute("/bin/true"));
