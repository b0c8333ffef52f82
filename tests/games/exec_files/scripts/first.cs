echo("first runs as " @ $Con::File);
exec("./second.cs");
echo("back in " @ $Con::File);

function fromFirst()
{
   return "declared in first.cs";
}
