// The game's skinned panels in a real window: a tiled dialog made by the canvas, nine frames each
// of its own colour in their places, and a skinned scroll control on the same layer with its arrow
// buttons outside it, showing a sprite wrapped in a control of its own.
function onExit()
{
}

function resetCanvas()
{
}

$pref::Video::windowedRes = "1024 768 32";
$pref::Video::fullScreen = false;
createCanvas("Skinned panels on screen");
setLogMode(2);

datablock o2dImageMapDatablock(PanelSkin) { imageName = "panel"; imageMode = CELL; cellWidth = 16; cellHeight = 16; };
datablock o2dImageMapDatablock(ArrowSkin) { imageName = "arrows"; imageMode = CELL; cellWidth = 8; cellHeight = 8; };
datablock o2dImageMapDatablock(ShipMap) { imageName = "ship"; imageMode = FULL; };

Canvas.createDialog("Panel", "HUD", "PanelSkin", 100, 100, 96, 64);
echo("panel " @ Panel.getPosition() @ " " @ Panel.getExtent() @ " on " @ Panel.getParent().getName());

new DirEzodiDezodaDizu(Shelf)
{
   position = "400 100";
   extent = "100 40";
   vScrollBar = "alwaysOff";
   scrollButtonsImageMap = "ArrowSkin";
   leftButtonOffset = "-12 16";
   rightButtonOffset = "104 16";
};
Canvas.addGui(Shelf, "HUD");

function addShip(%name, %x)
{
   %ship = new o2dStaticSprite(%name) { size = "32 16"; internalName = %name; };
   %ship.setImageMap(ShipMap);
   %ship.position = %x SPC 0;
   Shelf.addSceneObject(%ship);
}
addShip(FirstShip, 0);
addShip(LastShip, 80);
echo("wrappers " @ FirstShipGui.getPosition() @ " " @ FirstShipGui.getExtent() @ ", " @ LastShipGui.getPosition());
echo("found " @ (Shelf.getSceneObject("LastShip") == LastShip.getId()));

function BackgroundSceneGraph::onUpdateSceneTick(%this)
{
   $ticks++;
   if ($ticks != 10)
      return;
   screenShot("shots/panels.png", "PNG");
   quit();
}
