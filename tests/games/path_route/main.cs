// A route found by A* on a tile map and driven along: the map's walls (red) and costly marsh
// (blue) come from the tiles' custom data; the route found around them becomes an o2dPath that
// carries a yellow sprite from node to node, through a trigger on the way, to the destination
// tile, where the sprite is drawn.
function onExit()
{
}

function resetCanvas()
{
}

$pref::Video::windowedRes = "1024 768 32";
$pref::Video::fullScreen = false;
createCanvas("Path route");
setLogMode(2);

// Frame 0 red, 1 green, 2 blue, 3 yellow.
datablock o2dImageMapDatablock(TilesMap) { imageName = "tiles"; imageMode = CELL; cellWidth = 8; cellHeight = 8; };

new o2dTileMap(Tiles) { scenegraph = BackgroundSceneGraph; };

// Six columns and four rows of forty pixels, from (-120, -80) to (120, 80): '.' floor, '#' wall,
// '~' marsh.
$rows[0] = "......";
$rows[1] = ".###~.";
$rows[2] = "...#~.";
$rows[3] = ".~~...";
$layer = Tiles.createTileLayer("6 4 40 40");
$layer.setArea("-120 -80 120 80");
for (%y = 0; %y < 4; %y++)
{
   for (%x = 0; %x < 6; %x++)
   {
      %c = getSubStr($rows[%y], %x, 1);
      if (%c $= "#")
      {
         $layer.setStaticTile(%x, %y, TilesMap, 0);
         $layer.setTileCustomData(%x, %y, 10);
      }
      else if (%c $= "~")
      {
         $layer.setStaticTile(%x, %y, TilesMap, 2);
         $layer.setTileCustomData(%x, %y, 9);
      }
      else
      {
         $layer.setStaticTile(%x, %y, TilesMap, 1);
      }
   }
}

new o2dStaticSprite(Rover) { scenegraph = BackgroundSceneGraph; size = "16 16"; position = "-100 20"; };
Rover.setImageMap(TilesMap, 3);
Rover.setLayer(0);
Rover.setCollisionActive(true, false);

// Over the top row's third tile, which the route crosses.
new o2dTrigger(Gate) { scenegraph = BackgroundSceneGraph; size = "20 20"; position = "-20 -60"; };
Gate.setStayCallback(true);
Gate.setVisible(false);

function Gate::onEnter(%this, %object)
{
   echo("gate: " @ %object.getName() @ " entered");
}

function Gate::onStay(%this, %object)
{
   $stays++;
}

function Gate::onLeave(%this, %object)
{
   echo("gate: " @ %object.getName() @ " left after staying " @ ($stays > 0 ? "some ticks" : "no tick"));
}

function Route::onReachNode(%this, %object, %node, %end)
{
   echo("node " @ %node @ " reached on tile " @ $layer.pickTile(%object.getPosition()) @ (%end ? ", the end" : ""));
}

function Route::onPathFinished(%this, %object, %node)
{
   echo("finished at node " @ %node);
   $finishedAt = $ticks;
}

// The layer can be picked from its first tick on.
function findRoute()
{
   new pathGrid2d(Grid) { scenegraph = BackgroundSceneGraph; };
   echo("grid over the layer: " @ Grid.setTileLayer($layer));
   %astar = Grid.createPath("-100 20", "100 20", false, false);
   echo("route: " @ %astar.getSteps() @ " steps, " @ %astar.getDistance() @ " long");
   echo("through " @ %astar.getPathCoordsList());
   new o2dPath(Route) { scenegraph = BackgroundSceneGraph; };
   for (%i = 0; %i < %astar.getSteps() + 1; %i++)
      Route.addNode(%astar.getNodeWorldCoords(%i));
   Route.attachObject(Rover, 200, 1, 0, Route.getNodeCount() - 1, "WRAP", 1, true);
}

function BackgroundSceneGraph::onUpdateSceneTick(%this)
{
   $ticks++;
   if ($ticks == 1)
      findRoute();
   if ($finishedAt !$= "" && $ticks == $finishedAt + 3)
   {
      echo("rover stopped on tile " @ $layer.pickTile(Rover.getPosition()));
      screenShot("shots/route.png", "PNG");
      quit();
   }
   if ($ticks == 400)
   {
      echo("the rover never finished");
      quit();
   }
}
