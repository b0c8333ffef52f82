// Sound: a hit blip in the "SoundFX" group and the music looping as a stream in "Music". Without
// a sound device the game still runs, silently.
function Sound::start()
{
   FModInit();
   if (!FModLoadSound("hit", "sounds/hit.wav"))
      echo("Starfall: the hit sound did not load");
   FModSetVolume(0.6, "Music");
   FModPlayStream("music", true, false, "Music", "sounds/music.wav");
}

function Sound::playHit()
{
   if (FModPlay("hit", false, false, "SoundFX"))
      echo("hit sound started");
   else
      echo("Starfall: the hit sound did not start");
}
