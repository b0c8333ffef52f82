// Undo and redo through an UndoManager: level limits, names and counts, the redo stack that a
// new action discards, deleted actions, the manager's callbacks and the default manager.
setLogMode(2);

function onExit()
{
}

function Step::undo(%this)
{
   echo("undo " @ %this.actionName);
}

function Step::redo(%this)
{
   echo("redo " @ %this.actionName);
}

function Step::onRemove(%this)
{
   echo("removed " @ %this.actionName);
}

function History::onAddUndo(%this)
{
   echo("  onAddUndo, " @ %this.getUndoCount() @ " to undo");
}

function History::onUndo(%this)
{
   echo("  onUndo");
}

function History::onRedo(%this)
{
   echo("  onRedo");
}

function History::onClear(%this)
{
   echo("  onClear");
}

function History::onRemoveUndo(%this)
{
   echo("  onRemoveUndo");
}

function makeStep(%name)
{
   return new UndoScriptAction() { class = Step; actionName = %name; };
}

new UndoManager(History);
echo("default levels: " @ History.numLevels);
echo("a new action's name: [" @ new UndoAction().actionName @ "]");

echo("-- names and counts");
makeStep("A").addToManager(History);
makeStep("B").addToManager(History);
makeStep("C").addToManager(History);
echo("oldest: " @ History.getUndoName(0) @ ", next: " @ History.getNextUndoName());
echo("out of range: [" @ History.getUndoName(3) @ "][" @ History.getUndoName(-1) @ "][" @ History.getRedoName(0) @ "]");
History.undo();
echo("redo: " @ History.getRedoName(0) @ ", next redo: " @ History.getNextRedoName() @ ", undo count: " @ History.getUndoCount());
History.undo();
echo("redo order: " @ History.getRedoName(0) @ " " @ History.getRedoName(1));
History.redo();
echo("undo count " @ History.getUndoCount() @ ", redo count " @ History.getRedoCount());

echo("-- a new action discards the redo stack");
makeStep("D").addToManager(History);
echo("undo count " @ History.getUndoCount() @ ", redo count " @ History.getRedoCount());

echo("-- deleting an action on the stack");
%e = makeStep("E");
%e.addToManager(History);
%e.delete();
echo("next: " @ History.getNextUndoName() @ ", count " @ History.getUndoCount());

echo("-- empty stacks do nothing");
History.clearAll();
History.undo();
History.redo();

echo("-- two levels keep the last two");
History.numLevels = 2;
%first = makeStep("first");
%first.addToManager(History);
makeStep("second").addToManager(History);
makeStep("third").addToManager(History);
echo("stack: " @ History.getUndoName(0) @ " " @ History.getUndoName(1) @ ", the first still exists: " @ isObject(%first));
%first.delete();
History.numLevels = -1;
for (%i = 0; %i < 5; %i++)
   makeStep("step" @ %i).addToManager(History);
echo("no limit: " @ History.getUndoCount());
History.clearAll();

echo("-- adding an action twice moves it to the top");
%twice = makeStep("twice");
%twice.addToManager(History);
makeStep("other").addToManager(History);
%twice.addToManager(History);
echo("stack: " @ History.getUndoName(0) @ " " @ History.getUndoName(1) @ ", count " @ History.getUndoCount());
History.delete();
echo("the manager's actions are gone: " @ isObject(%twice));

echo("-- callbacks that delete the manager");
function Wild::onAddUndo(%this)
{
   echo("  deleting the manager from onAddUndo");
   %this.delete();
}
function Wild2::onUndo(%this)
{
   echo("  deleting the manager from onUndo");
   %this.delete();
}
new UndoManager(Wild);
makeStep("lost").addToManager(Wild);
echo("manager left: " @ isObject(Wild));
new UndoManager(Wild2);
%kept = makeStep("kept");
%kept.addToManager(Wild2);
Wild2.undo();
echo("manager left: " @ isObject(Wild2) @ ", action left: " @ isObject(%kept));

echo("-- the default manager");
%plain = new UndoAction() { actionName = "plain"; };
%plain.addToManager();
echo("default: " @ DefaultUndoManager.getNextUndoName());
makeStep("elsewhere").addToManager(NoSuchManager);
echo("default count: " @ DefaultUndoManager.getUndoCount());
%plain.delete();
echo("after deleting the plain action: " @ DefaultUndoManager.getUndoCount());
DefaultUndoManager.delete();
makeStep("again").addToManager();
echo("a new default: " @ DefaultUndoManager.getNextUndoName() @ ", count " @ DefaultUndoManager.getUndoCount());
quit();
