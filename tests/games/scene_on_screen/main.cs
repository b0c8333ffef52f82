// Scenes drawn into the canvas's scene windows on a real window: the statistics banner of the
// Background scene over the clear colour, a child control of the scene window drawn over it, a
// scene window whose graph was deleted drawing nothing (its children neither), a sub window's
// banner kept inside its control, "onUpdateScene" only for shown graphs, and an object added to a
// control moving into that control's own scene.
function onExit()
{
}

function resetCanvas()
{
}

$pref::Video::windowedRes = "1024 768 32";
$pref::Video::fullScreen = false;
createCanvas("Scenes on screen");
setLogMode(2);

new GuiControlProfile(RedProfile) { opaque = true; fillColor = "200 0 0"; };
new GuiControlProfile(GreenProfile) { opaque = true; fillColor = "0 200 0"; };

function BackgroundSceneGraph::onUpdateScene(%this)
{
   $shownUpdates++;
}

new o2dSceneGraph(UnseenScene);
function UnseenScene::onUpdateScene(%this)
{
   $unseenUpdates++;
}

BackgroundSceneWindow.add(new GuiControl(OverBanner) { profile = RedProfile; position = "20 20"; extent = "40 40"; });
ForegroundSceneWindow.add(new GuiControl(Orphan) { profile = GreenProfile; position = "300 300"; extent = "40 40"; });
ForegroundSceneGraph.delete();
echo("the foreground graph is gone: " @ !isObject(ForegroundSceneGraph));

BackgroundSceneGraph.DebugRendering = 1;
Canvas.createSubWindow("Mini", "HUD", 600, 500, 200, 100);
MiniSceneGraph.DebugRendering = 1;
screenShot("shots/banner.png", "PNG");

BackgroundSceneGraph.DebugRendering = 0;
screenShot("shots/plain.png", "PNG");

echo("a shown graph heard onUpdateScene: " @ ($shownUpdates >= 2));
echo("a graph no window shows heard it: " @ ($unseenUpdates + 0));

new GuiControl(Panel) { position = "10 10"; extent = "100 100"; };
new o2dSceneObject(Placed) { position = "612 400"; size = "20 10"; };
Panel.addO2DObject(Placed);
echo("placed in " @ Placed.scenegraph.getName() @ " at " @ Placed.position);
quit();
