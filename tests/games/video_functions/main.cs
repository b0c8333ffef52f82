// The video script functions before any window exists: no device is installed, so each answers
// false or empty, the missing device is named, and the GL debug switches and card profile
// registrations take their arguments.
setLogMode(2);

function onExit()
{
   echo("onExit");
}

echo("devices [" @ getDisplayDeviceList() @ "]");
echo("res " @ getRes());
echo("fullscreen " @ isFullScreen());
echo("switch " @ switchBitDepth());
echo("set " @ setDisplayDevice("Nope"));
echo("list [" @ getResolutionList("Nope") @ "]");
echo("only " @ isDeviceFullScreenOnly("Nope"));
echo("next " @ nextResolution() @ " prev " @ prevResolution() @ " toggle " @ toggleFullScreen());
echo("mode " @ setScreenMode(1024, 768, 32, false) @ " setRes " @ setRes(1280, 1024));
echo("sync " @ setVerticalSync(true));
echo("driver [" @ getVideoDriverInfo() @ "]");
videoSetGammaCorrection(0.3);

GLEnableMetrics(true);
echo("triangles " @ $OpenGL::triCount0 @ " primitives " @ $OpenGL::primCount3);
GLEnableOutline(true);
GLEnableMetrics(false);
GLEnableOutline(true);
GLEnableOutline(false);

addCardProfile("Vendor", "*", 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, "");
addOSCardProfile("Vendor", "*", 1, 0, 1);
addCardProfile("too few");
quit();
