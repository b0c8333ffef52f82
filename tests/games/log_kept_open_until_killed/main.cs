// A game that ends without a shutdown: the lines printed just before must already be in the log.
setLogMode(2);
echo("the log is kept open");
echo("the last words before the end");
quitWithErrorMessage("the game stops here");
