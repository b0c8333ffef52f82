// Script recursion: a thousand levels that end return their value; a recursion that never ends
// meets the bound on nested runs, and the engine goes on.
setLogMode(2);
quit();

function down(%n)
{
   if (%n <= 0)
      return 0;
   return down(%n - 1) + 1;
}

function endless(%n)
{
   return endless(%n + 1);
}

function onExit()
{
   echo("the engine goes on: " @ down(10));
}

echo("a thousand levels: " @ down(1000));
echo("a recursion without end:");
endless(0);
echo("not printed: the evaluation stopped");
