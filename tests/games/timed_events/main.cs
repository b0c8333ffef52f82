// Timed calls through the real main loop: a method that schedules itself on its object, a call
// cancelled before it is due, a datablock declared twice, and quit from a scheduled function.
setLogMode(2);

function onExit()
{
   echo("onExit");
}

function Ticker::tick(%this)
{
   %this.count = %this.count + 1;
   echo("tick " @ %this.count);
   if (%this.count < 3)
      %this.schedule(10, tick);
   else
      schedule(0, 0, finish);
}

function finish()
{
   echo("finished after " @ Ticker.count @ " ticks");
   quit();
}

new ScriptObject(Ticker) { count = 0; };
Ticker.schedule(10, tick);
cancel(schedule(5, 0, echo, "never printed"));

datablock SimDataBlock(Config) { speed = 1; };
datablock SimDataBlock(Config) { speed = 2; };
echo("datablock speed " @ Config.speed @ ", id " @ nameToID(Config));
echo("scheduled");
