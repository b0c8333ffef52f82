// The game's frame: the window, the start screen, the keys, and the end.
//
// Command-line options (after the game folder):
//    -frames N   draw N frames of the running game as fast as possible, then quit (the benchmark)
//    -test       the hook the display test drives: fixed meteors, F1 saves a screen shot, F2 drops
//                a meteor onto the ship, and "ready" is logged once the start screen shows

exec("scripts/options.cs");

// Called by the engine whenever the display device changes; the game has nothing to redo.
function resetCanvas()
{
}

function onExit()
{
   echo("Goodbye.");
}

// One world unit is one pixel: the scene window's camera shows 1024 x 768 units around (0, 0).
$pref::Video::windowedRes = "1024 768 32";
$pref::Video::fullScreen = false;
if (!createCanvas("Starfall"))
{
   // No display (no $DISPLAY, or the X server refused the window): nothing to play on.
   echo("Starfall needs a display to open its window; ending.");
   quit();
   return;
}
setClearLayerColor(8, 10, 30);

// Image maps load their pictures as textures, so the scripts that declare them run once the
// canvas (and with it the renderer) is there.
exec("scripts/sound.cs");
exec("scripts/score.cs");
exec("scripts/player.cs");
exec("scripts/meteors.cs");
exec("scripts/sparks.cs");
Canvas.cursorOff();

Sound::start();
Score::create();
Player::create();
Meteors::create();
Sparks::create();

// Arrow keys steer; each binding gets 1 when its key goes down and 0 when it comes up.
new ActionMap(GameKeys);
GameKeys.bind(keyboard, left, steerLeft);
GameKeys.bind(keyboard, right, steerRight);
GameKeys.bind(keyboard, up, steerUp);
GameKeys.bind(keyboard, down, steerDown);
GameKeys.bindCmd(keyboard, space, "startPlaying();", "");
GameKeys.bindCmd(keyboard, escape, "quit();", "");
GameKeys.push();

// The start screen waits for Space. The loop draws as fast as it can unless paced: waiting at
// 50 ms a pass keeps an idle start screen cheap, and 15 ms a pass holds the game near 60 frames.
function showStartScreen()
{
   $pref::timeManagerProcessInterval = 50;
   Score::showTitle(true);
}

function startPlaying()
{
   if ($Starfall::playing)
      return;
   $Starfall::playing = true;
   $pref::timeManagerProcessInterval = 15;
   Score::showTitle(false);
   Meteors::release();
}

// Under -frames the game plays unpaced from the first frame and ends after that many; the scene
// window draws its graph, and calls this, once a frame.
function BackgroundSceneGraph::onUpdateScene(%this)
{
   $Starfall::framesDrawn++;
   if ($Starfall::framesDrawn == $Starfall::benchFrames)
      quit();
}

if ($Starfall::benchFrames !$= "")
{
   startPlaying();
   $pref::timeManagerProcessInterval = 0;
   if ($Starfall::benchFrames <= 0)
      quit();
   return;
}

showStartScreen();
if ($Starfall::test)
   exec("scripts/testHook.cs");
