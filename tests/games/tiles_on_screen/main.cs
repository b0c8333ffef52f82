// Tile layers drawn in a real window: static tiles of a four-frame map in their cells, an empty
// cell in the clear colour, the editor cursor on an empty cell, a wrapped three-column layer
// panned one tile left, and a tile script reported once however often the layer is drawn.
function onExit()
{
}

function resetCanvas()
{
}

$pref::Video::windowedRes = "1024 768 32";
$pref::Video::fullScreen = false;
createCanvas("Tiles on screen");
setLogMode(2);

datablock o2dImageMapDatablock(TilesMap) { imageName = "tiles"; imageMode = CELL; cellWidth = 8; cellHeight = 8; };
datablock o2dImageMapDatablock(IconsMap) { imageName = "icons"; imageMode = CELL; cellWidth = 8; cellHeight = 8; };

new o2dTileMap(Tiles) { scenegraph = BackgroundSceneGraph; };

function o2dTileMap::onTileScript(%this, %layer, %cell, %script)
{
   echo("tile script at " @ %cell @ ": " @ %script);
}

// Four columns and three rows of forty pixels, from (-80, -60) to (80, 60).
$grid = Tiles.createTileLayer("4 3 40 40");
$grid.setArea("-80 -60 80 60");
$grid.setStaticTile(0, 0, TilesMap, 0);
$grid.setStaticTile(1, 0, TilesMap, 1);
$grid.setStaticTile(3, 0, TilesMap, 2);
$grid.setTileFlip(3, 0, true, true);
$grid.setStaticTile("0 1", TilesMap, 3);
$grid.setStaticTile(0, 2, TilesMap, 1);
$grid.setTileScript(0, 2, "openDoor();");
$grid.setTileIcons(IconsMap);
$grid.setCursorIconActive(true, 100);
$grid.setCursorPosition(1, 1);
echo("grid: " @ $grid.getTileCount() @ ", " @ $grid.getTileType(3, 0));

// Three columns showing frames 0, 1 and 2, wrapped and panned one tile left.
$wrapped = Tiles.createTileLayer("3 1 40 40");
$wrapped.setArea("-60 80 60 120");
$wrapped.setStaticTile(0, 0, TilesMap, 0);
$wrapped.setStaticTile(1, 0, TilesMap, 1);
$wrapped.setStaticTile(2, 0, TilesMap, 2);
$wrapped.setWrapX(true);
$wrapped.setPanPosition(-40, 0);

function BackgroundSceneGraph::onUpdateSceneTick(%this)
{
   $ticks++;
   if ($ticks != 10)
      return;
   screenShot("shots/tiles.png", "PNG");
   quit();
}
