// Scene graphs ticking their objects through the real main loop, one 32 ms tick a frame: motion
// set up from fields, lifetimes, safe deletes, membership callbacks and configuration datablocks.
setLogMode(2);
$timeAdvance = 32;

function onExit()
{
   echo("onExit");
}

echo("datablock set before any: " @ getO2DDatablockSet());

function o2dSceneObject::onAddToScene(%this, %graph)
{
   if (%this.report)
      echo(%this.getName() @ " joins " @ %graph.getName());
}

function o2dSceneObject::onRemoveFromScene(%this, %graph)
{
   if (%this.report)
      echo(%this.getName() @ " leaves " @ %graph.getName());
}

new o2dSceneGraph(Scene);
new o2dSceneGraph(Other);
echo("members " @ Scene.getCount() @ ", the first a " @ Scene.getObject(0).getClassName());

new o2dSceneObject(Mover) { report = true; };
Mover.scenegraph = Scene;
Mover.scenegraph = Other;
Mover.scenegraph = Scene;
Mover.scenegraph = Scene;
Mover.LinearVelocity = "10 0";

new o2dSceneObject(Turner) { scenegraph = Scene; AngularVelocity = 90; };
new o2dSceneObject(Pushed) { scenegraph = Scene; ConstantForce = "0 10"; };
new o2dSceneObject(Heavy) { scenegraph = Scene; Size = "20 10"; ConstantForce = "0 10"; };
new o2dSceneObject(HeavyGravitic) { scenegraph = Scene; Size = "20 10"; ConstantForce = "0 10"; ConstantForceGravitic = true; };
new o2dSceneObject(Damped) { scenegraph = Scene; LinearVelocity = "10 0"; Damping = 0.5; };
new o2dSceneObject(Stopped) { scenegraph = Scene; LinearVelocity = "10 0"; Damping = 40; };
new o2dSceneObject(Paused) { scenegraph = Scene; LinearVelocity = "10 0"; Paused = true; };
new o2dSceneObject(Fixed) { scenegraph = Scene; LinearVelocity = "10 0"; Immovable = true; };
new o2dSceneObject(Weightless) { scenegraph = Scene; Density = 0; LinearVelocity = "10 0"; };
new o2dSceneObject(Brief) { scenegraph = Scene; Lifetime = 0.05; };

function Scene::onSafeDelete(%this, %id)
{
   echo("tick " @ $ticks @ ": safe delete of " @ %id.getName() @ " (" @ (%id == Brief.getId()) @ ")");
}

function Scene::onUpdateSceneTick(%this)
{
   $ticks++;
   if ($ticks == 1)
      echo("damped speed after one tick: " @ getWord(Damped.LinearVelocity, 0) @ ", stopped: " @ Stopped.LinearVelocity);
   if ($ticks == 16)
      report();
}

function report()
{
   echo("after " @ $ticks @ " ticks:");
   echo("  mover " @ Mover.Position);
   echo("  turner " @ Turner.Rotation);
   echo("  pushed " @ Pushed.LinearVelocity @ ", heavy " @ Heavy.LinearVelocity @ ", gravitic " @ HeavyGravitic.LinearVelocity);
   echo("  paused " @ Paused.Position @ ", immovable " @ Fixed.Position @ ", without mass " @ Weightless.Position);
   echo("  brief object exists: " @ isObject(Brief));
   %count = Scene.getCount();
   Mover.report = false;
   Scene.delete();
   echo("scene deleted with its " @ %count @ " members; mover exists: " @ isObject(Mover));
   Other.delete();
   quit();
}
