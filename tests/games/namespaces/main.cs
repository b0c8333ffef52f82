// Functions declared in named namespaces are called through their namespace.
setLogMode(2);

function Shape::describe(%name)
{
   return %name @ " is a shape with " @ Shape::corners() @ " corners";
}
function Shape::corners()
{
   return 0;
}
function Square::corners()
{
   return 4;
}
function corners()
{
   return "global";
}

echo(Shape::describe("circle"));
echo("square: " @ Square::corners() @ ", global: " @ corners());
echo("names ignore case: " @ sQuArE::CORNERS());
echo("methods: " @ isMethod("Shape", "describe") @ isMethod("square", "Corners") @ isMethod("Square", "describe"));
echo("a namespace function is not global: " @ isFunction("describe") @ isFunction("corners"));

function Square::corners()
{
   return "four";
}
echo("redefined in its namespace: " @ Square::corners() @ ", shape keeps " @ Shape::corners());
quit();
