// Check boxes, radio controls, progress bars and bitmap controls from script without a window: the
// extended check box steps through off, disabled and on and runs its command without
// $ThisControl, a plain radio clears its group, a progress value is held within 0 and 1, and a
// missing bitmap is reported by the texture manager.
setLogMode(2);

function onExit()
{
}

new GuiCheckBoxCtrl(Sound) {
   useInactiveState = true;
   variable = "$sound";
   command = "echo(\"command: $sound is \" @ $sound @ \", $ThisControl is '\" @ $ThisControl @ \"'\");";
};
function Sound::onClick(%this)
{
   echo("clicked, value " @ %this.getValue());
}
function Sound::onAction(%this)
{
   echo("onAction is not sent in this mode");
}
echo("a check box is " @ Sound.extent @ ", value " @ Sound.getValue());
Sound.performClick();
Sound.performClick();
Sound.performClick();

Sound.setStateOn("disabled");
echo("after disabled: value " @ Sound.getValue() @ ", active " @ Sound.isActive());
Sound.setStateOn(-1);
echo("after -1: value " @ Sound.getValue() @ ", active " @ Sound.isActive());
Sound.setStateOn(true);
echo("after true: value " @ Sound.getValue() @ ", on " @ Sound.getStateOn());
Sound.imageMap = "NoSuchMap";
echo("image map after a bad name: '" @ Sound.imageMap @ "'");

new GuiControl(Radios) {
   new GuiRadioCtrl(Left) { groupNum = 1; };
   new GuiRadioCtrl(Right) { groupNum = 1; };
};
Left.setStateOn(true);
Right.performClick();
echo("radios after clicking Right: " @ Left.getValue() @ Right.getValue());

new GuiProgressCtrl(Bar);
function showProgress(%value)
{
   Bar.setValue(%value);
   echo("progress " @ %value @ " reads " @ Bar.getValue());
}
showProgress("1.5");
showProgress("-2");
showProgress("abc");
showProgress("0.25");

new GuiBitmapCtrl(Picture) { bitmap = "missing"; };
Picture.setValue(-1, 0);
echo("done");
quit();
