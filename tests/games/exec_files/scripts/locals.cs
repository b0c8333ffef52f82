echo("the script sees: " @ %shared);
%shared = "set by the script";
