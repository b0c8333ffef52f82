echo("the override.cs on disk runs");
