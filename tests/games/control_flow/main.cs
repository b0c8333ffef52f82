// if/else, while, do, for, switch and switch$, break and continue.
setLogMode(2);

function sign(%x)
{
   if (%x < 0)
      return "negative";
   else if (%x == 0)
      return "zero";
   else
      return "positive";
}
echo("if: " @ sign(-2) SPC sign(0) SPC sign(9));

if (1)
   if (0)
      echo("wrong");
   else
      echo("else binds to the inner if");

for (%i = 0; %i < 6; %i++)
{
   if (%i == 1)
      continue;
   if (%i == 4)
      break;
   echo("for " @ %i);
}

%n = 3;
while (%n > 0)
{
   echo("while " @ %n);
   %n--;
}

%k = 10;
do
{
   echo("do runs once " @ %k);
   %k++;
} while (%k < 5)

%count = 0;
for (;;)
{
   %count++;
   if (%count >= 3)
      break;
}
echo("endless for left after " @ %count);

for (%outer = 0; %outer < 2; %outer++)
   for (%inner = 0; %inner < 3; %inner++)
   {
      if (%inner == 1)
         continue;
      echo("nested " @ %outer @ %inner);
   }

function number(%v)
{
   switch (%v)
   {
      case 1:
         return "one";
      case 2 or 3:
         return "two or three";
      default:
         return "other";
   }
}
echo("switch: " @ number(1) @ ", " @ number(3) @ ", " @ number(7) @ ", " @ number("1.0"));

function kind(%v)
{
   switch$ (%v)
   {
      case "apple":
         return "fruit";
      case "carrot" or "LEEK":
         return "vegetable";
      default:
         return "unknown";
   }
}
echo("switch$: " @ kind("APPLE") @ ", " @ kind("leek") @ ", " @ kind("stone"));

for (%j = 0; %j < 3; %j++)
{
   switch (%j)
   {
      case 1:
         break;
   }
   echo("break in a switch leaves the loop: " @ %j);
}
quit();
