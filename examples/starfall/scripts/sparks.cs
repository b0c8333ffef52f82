// The sparks of a hit: one particle effect, moved to each hit and played again. Its emitter
// throws out a short burst of fading orange dots in every direction.
datablock o2dImageMapDatablock(SparkImage) { imageName = "art/spark"; imageMode = FULL; };

function Sparks::create()
{
   new o2dParticleEffect(HitSparks) { scenegraph = BackgroundSceneGraph; };
   HitSparks.setLayer(1);
   HitSparks.setEffectLifeMode(STOP, 0.15);
   %emitter = HitSparks.addEmitter();
   %emitter.setImageMap(SparkImage);
   %emitter.selectGraph(quantity_base);
   %emitter.addDataKey(0, 200);
   %emitter.selectGraph(particlelife_base);
   %emitter.addDataKey(0, 0.5);
   %emitter.selectGraph(sizex_base);
   %emitter.addDataKey(0, 10);
   %emitter.selectGraph(sizey_base);
   %emitter.addDataKey(0, 10);
   %emitter.selectGraph(speed_base);
   %emitter.addDataKey(0, 220);
   %emitter.selectGraph(speed_var);
   %emitter.addDataKey(0, 120);
   %emitter.selectGraph(green_life);
   %emitter.addDataKey(0, 0.8);
   %emitter.addDataKey(1, 0.3);
   %emitter.selectGraph(blue_life);
   %emitter.addDataKey(0, 0.3);
   %emitter.addDataKey(1, 0);
   %emitter.selectGraph(visibility_life);
   %emitter.addDataKey(0, 1);
   %emitter.addDataKey(1, 0);
}

function Sparks::burst(%position)
{
   HitSparks.setPosition(%position);
   HitSparks.playEffect(false);
}
