// The frame set and the colour picker on a real window: frames filled by their children with a
// divider in the default black between them, and picks read back from the drawn frame (a hue
// range, the dropper over the background) or, for the swatch, taken from its colour. One frame
// is saved by screenShot, whose pixels the test runner compares with expected.pixels.
function onExit()
{
}

function resetCanvas()
{
}

// The window's start-up reports this machine's driver: the log starts after it.
$pref::Video::windowedRes = "1024 768 32";
$pref::Video::fullScreen = false;
createCanvas("Frame set and colour picker");
setLogMode(2);

new GuiControlProfile(BackProfile) { opaque = true; fillColor = "40 40 40"; };
new GuiControlProfile(WhiteProfile) { opaque = true; fillColor = "255 255 255"; };
new GuiControlProfile(RedProfile) { opaque = true; fillColor = "200 0 0"; };
new GuiControlProfile(GreenProfile) { opaque = true; fillColor = "0 200 0"; };

new GuiControl(Content) {
   profile = BackProfile;
   extent = "1024 768";
   new GuiFrameSetCtrl(Frames) {
      profile = WhiteProfile;
      position = "500 100";
      extent = "400 300";
      new GuiControl(Left) { profile = RedProfile; };
      new GuiControl(Right) { profile = GreenProfile; };
   };
   new GuiColorPickerCtrl(Hues) { profile = WhiteProfile; position = "100 100"; displayMode = "VertColor"; };
   new GuiColorPickerCtrl(Swatch) { profile = WhiteProfile; position = "100 200"; baseColor = "0.5 0.25 0 1"; };
   new GuiColorPickerCtrl(Dropper) { position = "100 300"; displayMode = "Dropper"; };
};
Canvas.setContent(Content);

Frames.addColumn();
echo("divider offset: " @ Frames.getColumnOffset(1));
echo("left frame: " @ Left.getPosition() SPC Left.getExtent());
echo("right frame: " @ Right.getPosition() SPC Right.getExtent());

function near(%value, %expected)
{
   return mAbs(%value - %expected) <= 2 / 255;
}

Hues.setSelectorPos("10 10");
Swatch.setSelectorPos("10 10");
Dropper.setSelectorPos("10 10");
// Picks are read from the back buffer while the frame is drawn there.
Canvas.repaint();

// Row 110 lies 1.5 pixels into the band that runs from cyan at row 109 to green at row 113.
%pick = Hues.getValue();
echo("hue pick: " @ near(getWord(%pick, 0), 0) @ near(getWord(%pick, 1), 1) @ near(getWord(%pick, 2), 0.625)
   @ " alpha " @ getWord(%pick, 3));
echo("swatch value: " @ Swatch.getValue());
%dropped = Dropper.getValue();
echo("dropper pick: " @ near(getWord(%dropped, 0), 40 / 255) @ near(getWord(%dropped, 1), 40 / 255)
   @ near(getWord(%dropped, 2), 40 / 255));

Hues.displayMode = "HorizColor";
Hues.setSelectorPos("500 500");
echo("held selector: " @ Hues.getSelectorPos());
Dropper.setSelectorPos("500 500");
echo("held dropper: " @ Dropper.getSelectorPos());

screenShot("shots/frame.png", "PNG");
echo("drawn");
quit();
