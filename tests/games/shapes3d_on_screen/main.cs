// 3D shapes drawn in a real window, each inside its 40 x 40 area: a plate over the upper right
// quarter of its box, the same plate wound the other way (its back face, culled), turned half
// round the view axis, moved by an offset, scaled by half, a lower detail level, a node sequence,
// a visibility sequence, a texture and a skin. Setters read back in stored order, refusals print their texts, triggers
// reach the script, the 2D rotation stays 0 and a copy file keeps the 3D state. With the display
// device "D3D" no shape is drawn.
function onExit()
{
}

function resetCanvas()
{
}

$pref::Video::windowedRes = "1024 768 32";
$pref::Video::fullScreen = false;
createCanvas("3D shapes on screen");
setLogMode(2);

function place(%name, %shape, %x)
{
   %object = new o2dShape3D(%name) { scenegraph = BackgroundSceneGraph; size = "40 40"; };
   %object.position = %x SPC -80;
   echo(%name @ " loaded: " @ %object.setShape("shapes/" @ %shape));
   return %object;
}

place(Plain, "plate.dts", -240);
place(Back, "backPlate.dts", -180);
place(Turned, "plate.dts", -120).setShapeRotation(0, 0, 180);
place(Moved, "plate.dts", -60).setShapeOffset(20, 0, 0);
place(Small, "plate.dts", 0).setShapeScale(0.5);
place(Lower, "twoLevels.dts", 60);
echo("detail levels: " @ Lower.getDetailLevelCount() @ ", level 1 set: " @ Lower.setDetailLevel(1));
place(Slid, "plate.dts", 120).playAnimation("slide");
place(Faded, "plate.dts", 180).playAnimation("fade");

// Textures: the material's own, and a skin from the skin set's folder.
place(Painted, "painted.dts", 240);
echo("texture files: [" @ strreplace(Painted.getTextureFileList(), "\t", " | ") @ "]");
place(Skinned, "skinned.dts", 360);
echo("skin set: " @ Skinned.setSkin("blue", "body"));

// Setters take script order and read back in stored order.
new o2dShape3D(Reader);
echo("offset " @ Reader.setShapeOffset(1, 2, 3) @ ": " @ Reader.getShapeOffset());
echo("scale " @ Reader.setShapeScale("1 2 3") @ ": " @ Reader.getShapeScale());
echo("scale " @ Reader.setShapeScale(2) @ ": " @ Reader.getShapeScale());
echo("rotation " @ Reader.setShapeRotation(90, 0, 0) @ ": " @ Reader.getShapeRotation());
echo("angular velocity " @ Reader.setShapeAngularVelocity("0 90 0") @ ": " @ Reader.getShapeAngularVelocity());

// Refusals.
echo("no shape: " @ Reader.setTimeScale(2) @ Reader.playAnimation("slide") @ Reader.playAnimationSequence(0)
   @ Reader.setDetailLevel(0) @ Reader.getDetailLevelCount() @ Reader.getCurrentDetailLevel()
   @ Reader.getCurrentIntraDetailLevel() @ Reader.setTriggerActive(1) @ Reader.setSkin("red", "body")
   @ "[" @ Reader.getTextureFileList() @ "]");
echo("bad shapes: " @ Reader.setShape("") @ Reader.setShape("shapes/missing.dts"));
echo("bad vectors: " @ Reader.setShapeScale(0) @ Reader.setShapeScale(1, -1, 1) @ Reader.setShapeRotation(1, 2)
   @ Reader.setShapeOffset("1 2") @ Reader.setShapeAngularVelocity("1 2", 3, 4));
echo("scale kept: " @ Reader.getShapeScale());
echo("bad animations: " @ Plain.playAnimation("nope") @ Plain.playAnimationSequence(7)
   @ Plain.setDetailLevel(1) @ Plain.setDetailLevel(0, 1.5) @ Plain.setDetailLevel(-1));
echo("cyclic start 1.5: " @ Plain.playAnimation("tick", 1.5));
echo("non-cyclic start 1.5: " @ Plain.playAnimationSequence(1, 1.5) @ ", before zero: " @ Plain.playAnimation("slide", -1));
Plain.playAnimation("tick");
Plain.setTimeScale(0);
echo("one argument gives intra-detail 0 from the next drawing on: " @ Plain.setDetailLevel(0) @ " "
   @ Plain.getCurrentIntraDetailLevel());

// A copy file keeps the 3D state.
place(Keeper, "plate.dts", 400);
Keeper.setShapeRotation(90, 0, 0);
Keeper.setShapeAngularVelocity(10, 20, 30);
Keeper.setShapeOffset(4, 5, 6);
Keeper.setShapeScale(1, 2, 3);
Keeper.setTriggerActive(1);
echo("kept: " @ Keeper.getShapeAngularRotation());
echo("copy saved: " @ Keeper.saveCopy("./keeper.copy"));
new o2dShape3D(Restored) { scenegraph = BackgroundSceneGraph; };
echo("copy loaded: " @ Restored.loadCopy("./keeper.copy"));
echo("restored: " @ Restored.getShapeAngularRotation() @ " / " @ Restored.getShapeAngularVelocity()
   @ " / " @ Restored.getShapeOffset() @ " / " @ Restored.getShapeScale());
Keeper.delete();
Restored.delete();

// Triggers of a make-path sequence reach the script.
place(Ticker, "plate.dts", 300).playAnimation("tick");
Ticker.setTriggerActive(1);
function Ticker::onAnimationTrigger(%this, %state)
{
   if ($heard[%state])
      return;
   $heard[%state] = true;
   echo("trigger " @ %state);
}

Turned.setRotation(45);

function BackgroundSceneGraph::onUpdateSceneTick(%this)
{
   $ticks++;
   if ($ticks == 10)
   {
      screenShot("shots/shapes.png", "PNG");
      echo("2D rotation after a tick: " @ Turned.getRotation());
      echo("intra-detail drawn: " @ Plain.getCurrentIntraDetailLevel());
      $pref::Video::displayDevice = "d3d";
   }
   if ($ticks == 12)
   {
      screenShot("shots/hidden.png", "PNG");
      quit();
   }
}
