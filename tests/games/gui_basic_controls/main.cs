// Check boxes, radio controls, progress bars and bitmap controls on a real window: the extended
// check box steps through off, disabled and on and runs its command without $ThisControl, a plain
// radio clears its group, a progress value is held within 0 and 1, a missing bitmap is reported by
// the texture manager, and one frame saved by screenShot, whose pixels the test runner compares
// with expected.pixels, shows a stretched bitmap, a plain check box's picture and a bound progress
// bar.
function onExit()
{
}

function resetCanvas()
{
}

// The window's start-up reports this machine's driver: the log starts after it.
$pref::Video::windowedRes = "1024 768 32";
$pref::Video::fullScreen = false;
createCanvas("Basic controls");
setLogMode(2);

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

new GuiProgressCtrl(Values);
function showProgress(%value)
{
   Values.setValue(%value);
   echo("progress " @ %value @ " reads " @ Values.getValue());
}
showProgress("1.5");
showProgress("-2");
showProgress("abc");
showProgress("0.25");

new GuiBitmapCtrl(Missing) { bitmap = "images/absent"; };

new GuiControlProfile(BackProfile) { opaque = true; fillColor = "40 40 40"; };
new GuiControlProfile(CheckProfile) { bitmap = "images/checks"; };
new GuiControlProfile(BarProfile) { fillColor = "0 200 0"; };
new GuiControl(Content) {
   profile = BackProfile;
   extent = "1024 768";
   new GuiBitmapCtrl(Picture) { position = "100 100"; extent = "64 64"; bitmap = "images/corners"; };
   new GuiCheckBoxCtrl(Plain) { profile = CheckProfile; position = "100 300"; };
   new GuiProgressCtrl(Bar) { profile = BarProfile; position = "300 300"; extent = "100 20"; variable = "$p"; };
};
$p = 0;
Canvas.setContent(Content);
Plain.setStateOn(true);
$p = 0.5;

screenShot("shots/frame.png", "PNG");
echo("drawn");
quit();
