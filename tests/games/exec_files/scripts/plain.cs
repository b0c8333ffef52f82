echo("plain runs");
