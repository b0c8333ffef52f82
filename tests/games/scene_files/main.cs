// Scene files through the real executable: a scene with a mount and a group saved beside its
// script and loaded back by the same name, and a scene saved as script text and run again.
setLogMode(2);

function onExit()
{
   echo("onExit");
}

exec("game/scenes.cs");
quit();
