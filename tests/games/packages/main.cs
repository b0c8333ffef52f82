// Packages replace functions while active and hand calls on to the versions they replaced.
setLogMode(2);

function greet()
{
   return "plain";
}
function Robot::greet(%name)
{
   return "beep " @ %name;
}
function farewell()
{
   return "bye";
}

package Loud
{
   function greet()
   {
      return "loud " @ Parent::greet();
   }
   function Robot::greet(%name)
   {
      return "LOUD " @ Parent::greet(%name);
   }
};

package Polite
{
   function greet()
   {
      return "polite " @ Parent::greet();
   }
};

echo("declared: " @ isPackage("Loud") @ isPackage(polite) @ isPackage("Missing"));
echo("before: " @ greet() @ ", " @ Robot::greet("r2") @ ", " @ farewell());

activatePackage(Loud);
echo("loud: " @ greet() @ ", " @ Robot::greet("r2") @ ", " @ farewell());

activatePackage(Polite);
echo("both: " @ greet());

activatePackage(Loud);
deactivatePackage(Polite);
echo("polite off: " @ greet());

deactivatePackage(Loud);
echo("after: " @ greet() @ ", " @ Robot::greet("r2"));

activatePackage(Loud);
activatePackage(Polite);
deactivatePackage(Loud);
echo("deactivating the first leaves none: " @ greet());

deactivatePackage(Missing);
activatePackage(Polite);
function greet()
{
   return "redefined under a package";
}
echo("a definition lands below the package: " @ greet());
deactivatePackage(Polite);
echo("and stays after it: " @ greet());
quit();
