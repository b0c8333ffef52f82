FModInit();
echo(FModLoadSound("tone", "game/data/tone.wav"));

function FModSoundDone(%name)
{
   echo("done" SPC %name);
   schedule(150, 0, nextStep);
}

function nextStep()
{
   $step++;
   if ($step == 1)
   {
      FModSetVolume(0.5, "SoundFX");
      FModPlay("tone", false, true, "SoundFX");
   }
   else if ($step == 2)
   {
      FModSetVolume(1, "SoundFX");
      FModSetMute(true, "SoundFX");
      FModPlay("tone", false, true, "SoundFX");
   }
   else if ($step == 3)
   {
      FModSetMute(false, "SoundFX");
      FModSetPitch(2, "SoundFX");
      FModPlay("tone", false, true, "SoundFX");
   }
   else
   {
      FModSetPitch(1, "SoundFX");
      echo(FModPlayStream("loop", true, true, "Music", "game/data/short.wav"));
      schedule(600, 0, stopLoop);
   }
}

function stopLoop()
{
   echo("stopped" SPC FModStop("loop"));
   schedule(200, 0, quit);
}

FModPlay("tone", false, true, "SoundFX");
