echo("second runs as " @ $Con::File);
