// Copy files of scene objects through the real executable: saved beside the script and found
// again by the same name, damaged or missing files, objects outside a scene and paths that
// cannot be written.
setLogMode(2);

function onExit()
{
   echo("onExit");
}

exec("game/copies.cs");
quit();
