// The hook the display test drives (option -test). The meteors keep still (meteors.cs), so
// nothing hits the ship by chance; F1 saves a screen shot and logs where the ship is and what the score
// says; F2 drops a meteor onto the ship, so the real collision scores.
$testShots = 0;

function testShot()
{
   %file = "shots/" @ $testShots @ ".png";
   $testShots++;
   screenShot(%file, "PNG");
   echo("shot " @ %file @ ": ship at " @ Ship.getPosition() @ ", \"" @ ScoreText.text @ "\"");
}

function testHit()
{
   Meteor0.setPosition(Ship.getPosition());
}

GameKeys.bindCmd(keyboard, f1, "testShot();", "");
GameKeys.bindCmd(keyboard, f2, "testHit();", "");
echo("ready");
