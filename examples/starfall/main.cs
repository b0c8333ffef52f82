// Starfall: steer the ship with the arrow keys and catch the falling meteors. main.cs stays small:
// it opens the log first, so that everything after it, including any error in the game's own
// scripts, is written to console.log.
setLogMode(2);
exec("scripts/game.cs");
