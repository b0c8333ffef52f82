// The meteors: turning sprites that fall from the top and bounce off the window's edges. Each one
// that touches the ship scores a point, bursts into sparks and starts again from the top.
$Meteors::count = 6;
$Meteors::bounds = "-512 -384 512 384";

datablock o2dImageMapDatablock(MeteorImage) {
   imageName = "art/meteor";
   imageMode = CELL;
   cellWidth = 32;
   cellHeight = 32;
};
datablock o2dAnimationDatablock(MeteorTurning) { imageMap = MeteorImage; animationTime = 0.6; };

function Meteors::create()
{
   for (%i = 0; %i < $Meteors::count; %i++)
   {
      %meteor = new o2dAnimatedSprite("Meteor" @ %i) {
         class = Meteor;
         scenegraph = BackgroundSceneGraph;
         size = "40 40";
      };
      %meteor.playAnimation(MeteorTurning);
      %meteor.setLayer(3);
      // Meteors only look for the ship's graph group, so they pass through each other.
      %meteor.setCollisionActive(true, false);
      %meteor.setCollisionGroups(1);
      %meteor.setCollisionPhysics(false, false);
      %meteor.setCollisionCallback(true);
      %meteor.setWorldLimit(BOUNCE, $Meteors::bounds);
      // Spread along the top, still until the game starts.
      %meteor.setPosition(-400 + %i * 160, -300);
   }
}

// Sets every meteor falling, in its own direction and speed.
function Meteors::release()
{
   for (%i = 0; %i < $Meteors::count; %i++)
      ("Meteor" @ %i).launch(-400 + %i * 160);
}

function Meteor::launch(%this, %x)
{
   %this.setPosition(%x, -340);
   // Under the test option (game.cs) meteors stay where they are put, so none hits by chance.
   if (!$Starfall::test)
      %this.setLinearVelocity(getRandom(-150, 150), getRandom(120, 260));
}

function Meteor::onCollision(%this, %other)
{
   if (%other != Ship.getId())
      return;
   Score::add(1);
   Sparks::burst(%this.getPosition());
   Sound::playHit();
   %this.launch(getRandom(-450, 450));
}
