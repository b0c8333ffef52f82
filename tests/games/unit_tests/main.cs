// The engine's own unit tests, run by prefix: every prefix rule and summary form.
setLogMode(2);

function onExit()
{
}

unitTest_runTests();
unitTest_runTests("components");
unitTest_runTests("Component");
unitTest_runTests("Types");
unitTest_runTests("zip");
unitTest_runTests("nothing matches this");
quit();
