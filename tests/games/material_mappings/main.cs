// Material mappings go into the one object named MaterialPropertyMap: without it the function
// fails; a second mapping of a name in other case overwrites the first; unknown parameters warn.
setLogMode(2);

function onExit()
{
   echo("onExit");
}

echo("missing " @ addMaterialMapping("sand", "sound: 2"));

new MaterialPropertyMap(MaterialPropertyMap);
echo("class " @ MaterialPropertyMap.getClassName());
echo("sand " @ addMaterialMapping("sand", "sound: 2", "color: 0.5 0.4 0.3 1.0 0.0", "detail: sandDetail"));
echo("SAND " @ addMaterialMapping("SAND", "environment: sky 0.5", "bogus: 1", ""));
echo("too few " @ addMaterialMapping("sand"));
quit();
