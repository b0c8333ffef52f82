// Reads the game's own command-line options. With "-project FOLDER" the game's arguments start
// at $Game::argv3; without it, at $Game::argv1 (after the entry script, when one is named).
$Starfall::test = false;
$Starfall::benchFrames = "";
for (%i = 1; %i < $Game::argc; %i++)
{
   %word = $Game::argv[%i];
   if (%word $= "-project")
      %i++;
   else if (%word $= "-test")
      $Starfall::test = true;
   else if (%word $= "-frames" && %i + 1 < $Game::argc)
   {
      %i++;
      $Starfall::benchFrames = mFloor($Game::argv[%i]);
   }
   else if (getSubStr(%word, 0, 1) $= "-")
      echo("Starfall: unknown option \"" @ %word @ "\" (the options are -frames N and -test)");
}
