// The globals keep their values until the game has ended: onExit reads, exports and writes them
// whatever the table holds by then (an array grown to hundreds of elements, texts too long to
// sit in a variable, elements deleted).
setLogMode(2);
quit();

$longText = "a text far too long to be kept inside the variable";
for (%i = 0; %i < 300; %i++)
   $element[%i] = %i * 3;
for (%i = 0; %i < 4; %i++)
   $named[%i] = $longText @ " " @ %i;
deleteVariables("$element1*");

function onExit()
{
   echo("element 2: " @ $element[2] @ ", element 12: \"" @ $element[12] @ "\", element 299: " @ $element[299]);
   export("$named*");
   $named[4] = "written as the game ends: " @ $longText;
   $element[12] = 36;
   echo($named[4] @ "; element 12 again: " @ $element[12]);
}

echo("before the end: " @ $named[3]);
