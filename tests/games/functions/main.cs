// Script functions: arguments, results, recursion, redefinition and case.
setLogMode(2);

function factorial(%n)
{
   if (%n <= 1)
      return 1;
   return %n * factorial(%n - 1);
}
echo("factorial 5: " @ factorial(5));
echo("factorial 10: " @ factorial(10));

function fibonacci(%n)
{
   if (%n < 2)
      return %n;
   return fibonacci(%n - 1) + fibonacci(%n - 2);
}
echo("fibonacci 15: " @ fibonacci(15));

function depth(%n)
{
   if (%n == 0)
      return 0;
   return 1 + depth(%n - 1);
}
echo("depth: " @ depth(300));

function isEven(%n)
{
   if (%n == 0)
      return true;
   return isOdd(%n - 1);
}
function isOdd(%n)
{
   if (%n == 0)
      return false;
   return isEven(%n - 1);
}
echo("mutual recursion: " @ isEven(10) @ isOdd(7) @ isEven(3));

function pair(%a, %b)
{
   return "(" @ %a @ "," @ %b @ ")";
}
echo("arguments: " @ pair(1, 2) @ pair("only") @ pair() @ pair(1, 2, 3));

function nothingReturned()
{
   %ignored = 1;
}
echo("no result: [" @ nothingReturned() @ "]");

function early(%x)
{
   if (%x)
      return;
   echo("early did not return");
}
early(1);
early(0);

function Shout(%text)
{
   return strupr(%text) @ "!";
}
echo("names ignore case: " @ SHOUT("hey") @ " " @ shout("you"));

function version()
{
   return "first";
}
function version()
{
   return "second";
}
echo("redefined: " @ version());

function counter()
{
   $calls++;
   return $calls;
}
counter();
counter();
echo("called as statements: " @ counter());
quit();
