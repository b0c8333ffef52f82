// The simulation's own groups outlive a script's attempts to delete them, and no set may end up
// holding itself.
setLogMode(2);

DataBlockGroup.delete();
RootGroup.delete();
new SimGroup(Mine);
Mine.add(DataBlockGroup);
Mine.delete();
echo("DataBlockGroup is " @ (isObject(DataBlockGroup) ? "there" : "gone") @ ", in the root group: " @ RootGroup.isMember(DataBlockGroup));

datablock SimDataBlock(AfterTheAttempts) { speed = 1; };
echo("a datablock after the attempts lands in " @ AfterTheAttempts.getGroup().getName());
new ScriptObject(LooseObject);
echo("a new object lands in the root group: " @ RootGroup.isMember(LooseObject));

new SimSet(Outer);
new SimSet(Inner);
$wanted = new ScriptObject() { internalName = "wanted"; };
Inner.add($wanted);
Outer.add(Inner);
Outer.add(Outer);
Inner.add(Outer);
new SimGroup(Holder);
Holder.add(Outer);
Inner.add(Holder);
echo("Outer holds " @ Outer.getCount() @ ", Inner holds " @ Inner.getCount());
echo("found through the sets: " @ (Outer.findObjectByInternalName("wanted", true) == $wanted));
echo("not found: " @ Outer.findObjectByInternalName("missing", true));
quit();
