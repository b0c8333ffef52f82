// The game's sound, heard: the test reads what OpenAL's wave writer recorded. A tone at full
// volume, at half volume, muted and at double pitch, then a short stream looping until stopped,
// with silence between them.
setLogMode(2);
exec("game/sound.cs");

function onExit()
{
}
