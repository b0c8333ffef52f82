// eval runs text as script, call runs a function named by text, isFunction asks for one.
setLogMode(2);

function add(%a, %b)
{
   return %a + %b;
}

echo("call: " @ call("add", 2, 3));
call("echo", "call of a native ", "function joins ", "its arguments");
echo("call of a name in a text: " @ call("ADD", "1.5", "1"));

echo("eval result: " @ eval("return 6 * 7;"));
eval("$fromEval = \"set by eval\";");
echo("eval of a global: " @ $fromEval);
eval("echo(\"eval prints\");");

function evalLocals()
{
   %value = 1;
   eval("%value = %value + 10;");
   return %value;
}
echo("eval shares the caller's locals: " @ evalLocals());

eval("function madeByEval(%x) { return \"made \" @ %x; }");
echo("a function made by eval: " @ isFunction("madeByEval") SPC madeByEval("here"));

echo("isFunction: " @ isFunction("add") @ isFunction("echo") @ isFunction("ECHO") @ isFunction("neverNamedAnywhere"));
echo("call through a variable: " @ call(%name = "add", 4, 5));
quit();
