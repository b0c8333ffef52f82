echo("the archive's override.cs runs");
