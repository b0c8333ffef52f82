// A game that never quits by itself: the system's request to end it must end it.
setLogMode(2);
echo("ready");
