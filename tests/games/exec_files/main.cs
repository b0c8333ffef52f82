// exec of nested script files, with compiled files written and used, and with them switched off.
setLogMode(2);

echo("first exec: " @ exec("scripts/first.cs"));
echo("a function the script declared: " @ fromFirst());
echo("second exec: " @ exec("scripts/first.cs"));

$Scripts::ignoreDSOs = true;
exec("scripts/plain.cs");
exec("scripts/first.cs");
$Scripts::ignoreDSOs = false;
exec("scripts/plain.cs");

function runShared()
{
   %shared = "set by the function";
   exec("scripts/locals.cs");
   echo("the function now sees: " @ %shared);
}
runShared();

echo("missing: " @ exec("scripts/none.cs"));
echo("no extension: " @ exec("scripts/noextension"));
quit();
