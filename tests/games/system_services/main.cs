// Menus, message boxes, file dialogs, CD audio and the documentation dump of a game run with
// nobody at the desktop: menus number their items, questions take their closing buttons, dialogs
// are cancelled and no CD drive is found.
setLogMode(2);

%file = new PopupMenu();
%edit = new PopupMenu() { isPopup = true; };
echo("first items " @ %file.insertItem(0, "Open", "Ctrl O") SPC %edit.insertItem(0, "Cut"));
echo("separator " @ %file.insertItem(1));
%file.showPopup();
echo("checked " @ %file.isItemChecked(0));

echo("results " @ $MROk SPC $MRCancel SPC $MRRetry SPC $MRDontSave);
echo("save question " @ messageBox("Quit", "Save first?", "SaveDontSaveCancel", "Question"));

%dialog = new OpenFileDialog() { Filters = "Scripts (*.cs)|*.cs"; };
echo("dialog " @ %dialog.Execute() SPC "[" @ %dialog.FileName @ "]");

echo("cd drives " @ redbookGetDeviceCount());
echo("cd open " @ redbookOpen() SPC redbookGetLastError());

/// (name) Greets someone by name.
function greet(%name)
{
   echo("hello " @ %name);
}
dumpConsoleFunctions(true, false);
quit();
