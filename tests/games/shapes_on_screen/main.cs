// Scrolling backgrounds, chunked pictures and vector shapes drawn in a real window: a scroller
// repeating its image twice, a 600 x 300 picture drawn from its 3 x 2 pieces, and a filled square
// with its outline.
function onExit()
{
}

function resetCanvas()
{
}

$pref::Video::windowedRes = "1024 768 32";
$pref::Video::fullScreen = false;
createCanvas("Shapes on screen");
setLogMode(2);

// An 8 x 8 image, red on its left half and blue on its right, twice across 160 units.
datablock o2dImageMapDatablock(HalvesMap) { imageName = "halves"; imageMode = FULL; filterPad = false; };
new o2dScroller(Back) { scenegraph = BackgroundSceneGraph; size = "160 40"; position = "-200 -250"; };
Back.setImageMap(HalvesMap);
Back.setRepeat(2, 1);

// Red, but green in its last 44 columns and its last 22 rows: the pieces of the last column
// hold 88 texels and those of the last row 44, so both bands start inside those pieces.
datablock o2dChunkedImageDatablock(PosterImage) { imageName = "art/poster"; };
new o2dChunkedSprite(Poster) { scenegraph = BackgroundSceneGraph; size = "600 300"; position = "0 200"; };
echo("poster shown: " @ Poster.setChunkedImage(PosterImage));

// 41 units a side, so the outline runs through the middle of a row of pixels.
new o2dShapeVector(Square) { scenegraph = BackgroundSceneGraph; size = "41 41"; position = "200 -250"; };
Square.setPolyPrimitive(4);
Square.setFillMode(true);
Square.setFillColor("1 1 0");
Square.setLineColor("0 1 1");
echo("square: " @ Square.getPoly());

function BackgroundSceneGraph::onUpdateSceneTick(%this)
{
   $ticks++;
   if ($ticks != 5)
      return;
   screenShot("shots/shapes.png", "PNG");
   quit();
}
