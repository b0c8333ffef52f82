// The vector-field, chunked bitmap and movie placeholder controls on a real window: the faint
// green the vector field adds over black and over white, a bitmap of several 256-texel chunks
// scaled into its control so its far chunks end on the control's edges, and one frame saved by
// screenShot, whose pixels the test runner compares with expected.pixels.
function onExit()
{
}

function resetCanvas()
{
}

// The window's start-up reports this machine's driver: the log starts after it.
$pref::Video::windowedRes = "1024 768 32";
$pref::Video::fullScreen = false;
createCanvas("Other controls");
setLogMode(2);

new GuiControlProfile(BlackProfile) { opaque = true; fillColor = "0 0 0"; };
new GuiControlProfile(WhiteProfile) { opaque = true; fillColor = "255 255 255"; };

new GuiControl(Content) {
   profile = BlackProfile;
   extent = "1024 768";
   new GuiVectorFieldCtrl(OverBlack) { profile = BlackProfile; position = "100 100"; extent = "100 100"; };
   new GuiControl(WhitePatch) { profile = WhiteProfile; position = "300 100"; extent = "100 100"; };
   new GuiVectorFieldCtrl(OverWhite) { profile = BlackProfile; position = "300 100"; extent = "100 100"; };
   new GuiChunkedBitmapCtrl(Splash) { profile = BlackProfile; position = "500 400"; extent = "400 200"; bitmap = "art/splash"; };
   new GuiAviBitmapCtrl(Movie) { profile = WhiteProfile; position = "0 700"; extent = "10 10"; };
};
Canvas.setContent(Content);

echo("the movie placeholder is done: " @ Movie.done);
echo("$EventModifier::CTRL is " @ $EventModifier::CTRL);

screenShot("shots/frame.png", "PNG");
echo("drawn");
quit();
