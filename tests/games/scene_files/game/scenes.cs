// Scene files named relative to this script: "./" is this folder.
new o2dSceneGraph(Scene);
new o2dSceneObject(Base) { scenegraph = Scene; Position = "10 20"; Size = "4 2"; Layer = 3; };
new o2dSceneObject(Rider) { scenegraph = Scene; Size = "1 1"; };
Rider.mount(Base, "0 -1");
new o2dSceneObjectGroup(Team) { new o2dSceneObject(Member) { Position = "-5 -5"; }; };
Scene.addToScene(Team);
echo("saved: " @ Scene.saveScene("./saved.scene") @ ", " @ Scene.getSceneObjectCount() @ " objects");

new o2dSceneGraph(Other);
echo("loaded: " @ Other.loadScene("./saved.scene") @ ", " @ Other.getSceneObjectCount() @ " objects");
$rider = Other.getSceneObject(2);
$base = Other.getSceneObject(1);
echo("base at " @ $base.Position @ " on layer " @ $base.Layer @ ", rider at " @ $rider.Position @
     (($rider.getMountedParent() == $base) ? ", mounted" : ", loose"));
echo("tile map after the load: " @ Other.getGlobalTileMap());
echo("missing: " @ Other.loadScene("./missing.scene") @ ", " @ Other.getSceneObjectCount() @ " objects kept");
echo("unwritable: " @ Scene.saveScene("./saved.scene/inside.scene"));
