// Bitmap buttons, the icon, toolbox and border buttons and the slider on a real window: the looks
// found from one base name with their fallbacks, a pixel-exact hit test, slider values held within
// the range and snapped to the ticks, and one frame saved by screenShot, whose pixels the test
// runner compares with expected.pixels.
function onExit()
{
}

function resetCanvas()
{
}

// The window's start-up reports this machine's driver: the log starts after it.
$pref::Video::windowedRes = "1024 768 32";
$pref::Video::fullScreen = false;
createCanvas("Bitmap buttons and slider");
setLogMode(2);

new GuiControlProfile(BackProfile) { opaque = true; fillColor = "40 40 40"; };
new GuiControlProfile(PlainProfile) { modal = true; fillColor = "255 255 0"; fontColorHL = "255 128 0"; };

new GuiControl(Content) {
   profile = BackProfile;
   extent = "1024 768";
   new GuiBitmapButtonCtrl(Idle) { profile = PlainProfile; position = "100 100"; extent = "64 32"; bitmap = "looks/knob"; };
   new GuiBitmapButtonCtrl(Pressed) { profile = PlainProfile; position = "200 100"; extent = "64 32"; bitmap = "looks/knob"; buttonType = "ToggleButton"; };
   new GuiBitmapButtonTextCtrl(Captioned) { profile = PlainProfile; position = "300 100"; extent = "64 32"; bitmap = "looks/plain"; };
   new GuiBitmapButtonCtrl(Holey) { profile = PlainProfile; position = "600 100"; extent = "8 8"; bitmap = "looks/holey.pp"; };
   new GuiIconButtonCtrl(Icon) { profile = PlainProfile; position = "100 300"; extent = "140 30"; iconLocation = "Right"; };
   new GuiToolboxButtonCtrl(Tool) { profile = PlainProfile; position = "300 300"; normalBitmap = "looks/tool"; };
   new GuiBorderButtonCtrl(Framed) { profile = PlainProfile; position = "400 300"; buttonType = "ToggleButton"; };
   new GuiBorderButtonCtrl(Unframed) { profile = PlainProfile; position = "500 300"; buttonType = "ToggleButton"; };
   new GuiSliderCtrl(Level) { profile = PlainProfile; position = "300 500"; extent = "210 20"; range = "0 100"; ticks = 9; variable = "$level"; altCommand = "echo(\"level is now \" @ $level);"; };
   new GuiSliderCtrl(Unticked) { profile = PlainProfile; position = "300 600"; extent = "210 20"; ticks = -1; };
};
Canvas.setContent(Content);

echo("a woken bitmap button is active: " @ Idle.isActive());
Idle.setActive(false);
Pressed.setStateOn(true);
Holey.setGuiPixelPerfect(true);
echo("hit on the clear half: " @ Content.findHitControl(601, 103).getName());
echo("hit on the opaque half: " @ Content.findHitControl(605, 103).getName());
Icon.setBitmap("looks/icon");
Framed.setStateOn(true);
Unframed.setStateOn(true);
Unframed.setActive(false);

Level.setValue(25);
echo("slider value: " @ Level.getValue());
Level.setValue(500);
echo("past the end: " @ Level.getValue());
Level.setValue(25);
Level.setRange(0, 10);
echo("a new range waits for the next value: " @ Level.getValue());
Level.setRange(0, 100);
Unticked.setValue(0.5);

screenShot("shots/frame.png", "PNG");
echo("drawn");
quit();
