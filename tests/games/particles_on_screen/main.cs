// Particles drawn in a real window, one still particle an emitter, from a fixed seed: a red
// particle drawn intense (added over what lies below, though its blending is off) half over a
// grey square, and a white particle at half visibility blended at half, half over a dark square.
function onExit()
{
}

function resetCanvas()
{
}

$pref::Video::windowedRes = "1024 768 32";
$pref::Video::fullScreen = false;
createCanvas("Particles on screen");
setLogMode(2);
setRandomSeed(7);

datablock o2dImageMapDatablock(WhiteMap) { imageName = "white"; imageMode = FULL; };

// Grey, behind the effects, from x -120 to -40 (pixels, through the window's camera).
new o2dStaticSprite(Grey) { scenegraph = BackgroundSceneGraph; size = "80 80"; };
Grey.position = "-80 0";
Grey.setLayer(10);
Grey.setImageMap(WhiteMap);
Grey.setBlendColor(0.5, 0.5, 0.5, 1);

// Dark grey (51), behind the effects, from x 20 to 100.
new o2dStaticSprite(Dark) { scenegraph = BackgroundSceneGraph; size = "80 80"; };
Dark.position = "60 0";
Dark.setLayer(10);
Dark.setImageMap(WhiteMap);
Dark.setBlendColor(0.2, 0.2, 0.2, 1);

// An effect at x holding one emitter of one unmoving particle forty pixels a side.
function placeEffect(%name, %x)
{
   %effect = new o2dParticleEffect(%name) { scenegraph = BackgroundSceneGraph; };
   %effect.position = %x SPC 0;
   %emitter = %effect.addEmitter();
   %emitter.setImageMap(WhiteMap);
   %emitter.setSingleParticle(true);
   %emitter.selectGraph(sizex_base);
   %emitter.addDataKey(0, 40);
   return %emitter;
}

// Centred on the grey square's right edge: its left half lies over grey, its right over black.
%intense = placeEffect(Intense, -40);
%intense.setIntenseParticles(true);
%intense.setBlending(false);
%intense.selectGraph(green_life);
%intense.addDataKey(0, 0);
%intense.selectGraph(blue_life);
%intense.addDataKey(0, 0);

// Centred on the dark square's right edge.
%faded = placeEffect(Faded, 100);
%faded.selectGraph(visibility_life);
%faded.addDataKey(0, 0.5);

echo("intense " @ %intense.getIntenseParticles() @ ", blending " @ getWord(%intense.getBlending(), 0));
echo("playing: " @ Intense.playEffect() @ " " @ Faded.playEffect());

function BackgroundSceneGraph::onUpdateSceneTick(%this)
{
   $ticks++;
   if ($ticks != 10)
      return;
   screenShot("shots/particles.png", "PNG");
   echo("playing after ten ticks: " @ Intense.getIsEffectPlaying() @ " " @ Faded.getIsEffectPlaying());
   quit();
}
