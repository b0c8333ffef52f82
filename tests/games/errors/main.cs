// The messages a script gets for calls that cannot be made and for text that does not parse.
setLogMode(2);

notDefined(1, 2);
Robot::notDefined();
echo("result of a missing function: [" @ notDefined() @ "]");
call("notDefinedEither");
quit("too", "many");
%void = echo("void result used");

$Scripts::ignoreDSOs = true;
echo("exec of a broken script: " @ exec("scripts/broken.cs"));
echo("declared before the error: " @ isFunction("beforeError") @ ", after it: " @ isFunction("afterError"));
echo("script error: " @ $ScriptError);
echo("error hash: " @ $ScriptErrorHash);

eval("%a = ;");
echo("evaluated text has no file name: " @ $ScriptErrorHash);
quit();
