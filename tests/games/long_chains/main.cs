// Generated scripts hold long chains of one operator; they compile and run whatever their
// length. Nesting stays bounded: too deep a script is refused, and the engine goes on.
setLogMode(2);

function repeat(%text, %count)
{
   %result = "";
   for (%i = 0; %i < %count; %i++)
      %result = %result @ %text;
   return %result;
}

eval("$sum = 1" @ repeat(" + 1", 4999) @ ";");
echo("5000 terms added: " @ $sum);

eval("$text = \"x\"" @ repeat(" @ \"x\"", 4999) @ ";");
echo("5000 texts joined: " @ strlen($text) @ " characters");

eval("$mixed = 100" @ repeat(" - 1 + 2", 2500) @ ";");
echo("5000 terms mixed: " @ $mixed);

eval("$nested = " @ repeat("(", 2000) @ "1" @ repeat(")", 2000) @ ";");
echo("2000 parentheses: " @ $nested);

$tooDeep = "unchanged";
eval("$tooDeep = " @ repeat("(", 12000) @ "1" @ repeat(")", 12000) @ ";");
echo("12000 parentheses: " @ $tooDeep);
echo("the engine goes on");
quit();
