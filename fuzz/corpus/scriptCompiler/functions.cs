// a small game script
function Game::start(%this, %level)
{
   %this.level = %level;
   for (%i = 0; %i < 10; %i++)
   {
      if (%i % 2 == 0 && !%this.paused)
         %this.score += %i * 1.5;
      else
         continue;
   }
   switch$ (%level.name)
   {
      case "intro" or "menu":
         echo("Level" SPC %level.name @ "!");
      default:
         %this.schedule(100, "tick");
   }
   return %this.score;
}
