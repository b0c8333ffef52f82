// Sprites drawn in a real window: static sprites of a FULL map, a CELL frame, a source rectangle,
// a half-transparent blend colour and a LINK map; an animated sprite that plays once and ends on
// its last frame, and a paused one set to a frame. Each shows its own colour with black between.
function onExit()
{
}

function resetCanvas()
{
}

$pref::Video::windowedRes = "1024 768 32";
$pref::Video::fullScreen = false;
createCanvas("Sprites on screen");
setLogMode(2);

datablock o2dImageMapDatablock(FullMap) { imageName = "full"; imageMode = FULL; };
datablock o2dImageMapDatablock(StripMap) { imageName = "strip"; imageMode = CELL; cellWidth = 8; cellHeight = 8; };
datablock o2dImageMapDatablock(QuadMap) { imageName = "quad"; imageMode = FULL; };
datablock o2dImageMapDatablock(WhiteMap) { imageName = "white"; imageMode = FULL; };
datablock o2dImageMapDatablock(LinkMap) { imageMode = LINK; linkImageMaps = "FullMap StripMap"; };
echo("frames: " @ StripMap.getFrameCount() @ " in the strip, " @ LinkMap.getFrameCount() @ " linked");

datablock o2dAnimationDatablock(OnceAnimation)
{
   imageMap = StripMap;
   animationFrames = "0 4";
   animationTime = 0.1;
   animationCycle = false;
};
datablock o2dAnimationDatablock(CycleAnimation) { imageMap = StripMap; animationTime = 1; };

// Forty world units (pixels, through the window's camera) a side, 56 apart, in a row.
function place(%class, %name, %x)
{
   %sprite = new (%class)(%name) { scenegraph = BackgroundSceneGraph; size = "40 40"; };
   %sprite.position = %x SPC -80;
   return %sprite;
}

place(o2dStaticSprite, FullSprite, -168).setImageMap(FullMap);
place(o2dStaticSprite, CellSprite, -112).setImageMap(StripMap, 2);
place(o2dStaticSprite, Part, -56).setImageMap(QuadMap);
Part.setSpriteSourceRect("8 0 8 8");
place(o2dStaticSprite, Faded, 0).setImageMap(WhiteMap);
Faded.setBlendColor(1, 1, 1, 0.5);
place(o2dStaticSprite, Linked, 56).setImageMap(LinkMap, 4);

function Once::onAnimationEnd(%this)
{
   echo("the animation ended on frame " @ %this.getAnimationFrame());
}
place(o2dAnimatedSprite, Once, 112).playAnimation(OnceAnimation);
place(o2dAnimatedSprite, Held, 168).playAnimation(CycleAnimation);
Held.pauseAnim(true);
Held.setAnimationFrame(5);

function BackgroundSceneGraph::onUpdateSceneTick(%this)
{
   $ticks++;
   if ($ticks != 10)
      return;
   screenShot("shots/sprites.png", "PNG");
   echo("held on frame " @ Held.getAnimationFrame() @ ", finished: " @ Once.getIsAnimationFinished());
   quit();
}
