// The player's ship: a sprite steered by the arrow keys, kept inside the window by its world
// limit. It receives the meteors' collisions; the meteors decide what a hit means.
$Player::speed = 320;
$Player::bounds = "-496 -368 496 368";

datablock o2dImageMapDatablock(ShipImage) { imageName = "art/ship"; imageMode = FULL; };

function Player::create()
{
   new o2dStaticSprite(Ship) { scenegraph = BackgroundSceneGraph; size = "48 48"; };
   Ship.setImageMap(ShipImage);
   Ship.setPosition("0 300");
   Ship.setLayer(2);
   Ship.setGraphGroup(1);
   Ship.setWorldLimit(CLAMP, $Player::bounds);
   Ship.setCollisionActive(false, true);
}

// Each key keeps its own flag, so holding left and right together stands still.
function Player::steer(%key, %down)
{
   $Player::key[%key] = %down ? 1 : 0;
   %x = ($Player::key["right"] - $Player::key["left"]) * $Player::speed;
   %y = ($Player::key["down"] - $Player::key["up"]) * $Player::speed;
   Ship.setLinearVelocity(%x, %y);
}

// What the action map calls (game.cs binds them to the arrow keys).
function steerLeft(%down) { Player::steer("left", %down); }
function steerRight(%down) { Player::steer("right", %down); }
function steerUp(%down) { Player::steer("up", %down); }
function steerDown(%down) { Player::steer("down", %down); }
