// Shape constructors preload their base shapes and import their sequence files once per shape;
// newer, short and hostile shape files and bad sequence files fail the preload with their
// messages, and the game goes on.
setLogMode(2);

function onExit()
{
   echo("onExit");
}

function made(%name)
{
   echo(%name @ " " @ (isObject(%name) ? "preloaded" : "failed"));
}

datablock TSShapeConstructor(Runner)
{
   baseShape = "shapes/base.dts";
   sequence0 = "shapes/run.dsq fast";
};
made(Runner);
echo("field " @ Runner.sequence0);

datablock TSShapeConstructor(RunnerAgain)
{
   baseShape = "shapes/base.dts";
   sequence0 = "shapes/bad.dsq";
};
made(RunnerAgain);

datablock TSShapeConstructor(OldRunner)
{
   baseShape = "shapes/old.dts";
   sequence0 = "shapes/run.dsq";
};
made(OldRunner);

datablock TSShapeConstructor(MissingSequence)
{
   baseShape = "shapes/forMissing.dts";
   sequence0 = "shapes/gone.dsq";
   sequence1 = "shapes/run.dsq";
};
made(MissingSequence);

datablock TSShapeConstructor(BadSequence)
{
   baseShape = "shapes/forBad.dts";
   sequence0 = "shapes/bad.dsq";
};
made(BadSequence);

datablock TSShapeConstructor(UnknownNode)
{
   baseShape = "shapes/forUnknown.dts";
   sequence0 = "shapes/tail.dsq";
};
made(UnknownNode);

%files = "newer short badIndex badParent manyNodes hugeBlock";
for (%i = 0; %i < getWordCount(%files); %i++)
{
   %file = getWord(%files, %i);
   %block = "Hostile" @ %file;
   eval("datablock TSShapeConstructor(" @ %block @ ") { baseShape = \"shapes/" @ %file @ ".dts\"; };");
   made(%block);
}
echo("still running");
quit();
