echo("second.cs runs from a folder inside the archive");
