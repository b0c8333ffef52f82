// Debug overlays drawn in a real window: two crates fall onto an immovable floor and come to rest
// on it. Both show their bounds (mode 1); the left one also shows its collision bounds (mode 5), a
// link point (mode 2) and the history of its contacts with the floor (mode 6).
function onExit()
{
}

function resetCanvas()
{
}

$pref::Video::windowedRes = "1024 768 32";
$pref::Video::fullScreen = false;
$pref::O2D::contactHistoryArrowLength = 40;
createCanvas("Debug drawing on screen");
setLogMode(2);

// World units are window pixels: x + 512 and y + 384. Edges lie on pixel centres (x.5).
function crate(%name, %x)
{
   %crate = new o2dSceneObject(%name)
   {
      scenegraph = BackgroundSceneGraph;
      size = "60 60";
      position = %x SPC -99.5;
      ConstantForce = "0 300";
      ConstantForceGravitic = true;
      CollisionActiveSend = true;
      CollisionActiveReceive = true;
   };
   return %crate;
}

new o2dSceneObject(Floor)
{
   scenegraph = BackgroundSceneGraph;
   size = "600 40";
   position = "0.5 200.5";
   Immovable = true;
   CollisionActiveReceive = true;
};
Floor.setDebugOn(1);

crate(Shown, -150.5).setDebugOn("1 2 5 6");
Shown.addLinkPoint("-0.5 -0.5");
crate(Plain, 150.5).setDebugOn(1);

function BackgroundSceneGraph::onUpdateSceneTick(%this)
{
   $ticks++;
   if ($ticks != 90)
      return;
   screenShot("shots/debug.png", "PNG");
   echo("resting: " @ mFloor(getWord(Shown.position, 1)) @ " and " @ mFloor(getWord(Plain.position, 1)));
   quit();
}
