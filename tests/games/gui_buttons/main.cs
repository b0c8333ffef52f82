// Buttons from script without a window: a radio click clears its group among its siblings, a
// toggle writes its bound variable before its command runs, and a button whose onClick deletes
// it runs no command.
setLogMode(2);

function onExit()
{
}

new GuiControl(Panel) {
   new GuiButtonCtrl(First) { buttonType = "RadioButton"; groupNum = 5; };
   new GuiButtonCtrl(Second) { buttonType = "RadioButton"; groupNum = 5; };
   new GuiButtonCtrl(Other) { buttonType = "RadioButton"; groupNum = 6; };
};
First.setStateOn(true);
Other.setStateOn(true);
Second.performClick();
echo("radios after clicking Second: " @ First.getValue() @ Second.getValue() @ Other.getValue());

new GuiButtonCtrl(Toggle) {
   buttonType = "ToggleButton";
   variable = "$toggled";
   command = "echo(\"toggled to \" @ $toggled);";
};
Toggle.performClick();
Toggle.performClick();

new GuiButtonCtrl(Once) { command = "echo(\"command ran\");"; };
function Once::onClick(%this)
{
   echo("clicked " @ %this.getName());
   %this.delete();
}
Once.performClick();
echo("Once still exists: " @ isObject(Once));
echo("a push button is " @ First.extent);
quit();
