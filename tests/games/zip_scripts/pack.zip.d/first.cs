echo("first.cs runs as " @ $Con::File);
exec("./deeper/second.cs");

function packed()
{
   return "yes";
}
