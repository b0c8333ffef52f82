// The video control on a real window, in real time: a white video's picture reaches the saved
// frame, also after the textures are made again as on a device change; stop() cuts a frame wait of
// a thousand seconds short (the game would never end otherwise); "onVideoDone" comes once when a
// video ends and not again on stop(), and once when the control is deleted while it plays. The
// test runner compares the saved frames' pixels with expected.pixels.
function onExit()
{
}

function resetCanvas()
{
}

// The window's start-up reports this machine's driver: the log starts after it.
$pref::Video::windowedRes = "1024 768 32";
$pref::Video::fullScreen = false;
createCanvas("Video");
setLogMode(2);

function onVideoDone()
{
   echo("onVideoDone");
   if ($waitingForTheEnd)
   {
      $waitingForTheEnd = false;
      schedule(0, 0, afterTheEnd);
   }
}

new GuiControlProfile(BackProfile) { opaque = true; fillColor = "40 40 40"; };
new GuiControl(Content) {
   profile = BackProfile;
   extent = "1024 768";
   new GuiTheoraCtrl(Video) {
      profile = BackProfile;
      position = "100 100";
      extent = "256 192";
      backgroundColor = "0 0 255 255";
      theoraFile = "videos/white64x48.ogv";
   };
};
Video.setCallbackOnDone(true);
Canvas.setContent(Content);

// Calls %function once the video has played %seconds.
function whenPlayed(%seconds, %function)
{
   if (Video.getCurrentTime() >= %seconds)
      call(%function);
   else
      schedule(20, 0, whenPlayed, %seconds, %function);
}

function saveFrame(%file)
{
   screenShot(%file, "PNG");
}

function afterOneSecond()
{
   saveFrame("shots/white.png");
   flushTextureCache();
   saveFrame("shots/afterFlush.png");
   echo("the white video was drawn before and after its textures were made again");
   Video.setFile("videos/stalled.ogv");
   schedule(200, 0, stopTheStalledVideo);
}

function stopTheStalledVideo()
{
   Video.stop();
   echo("stopped during a frame wait of a thousand seconds");
   Video.stop();
   $waitingForTheEnd = true;
   Video.setFile("videos/grey64x48.ogv");
}

function afterTheEnd()
{
   saveFrame("shots/ended.png");
   Video.stop();
   echo("stopped after the end, done " @ Video.done);
   Video.setFile("videos/white64x48.ogv");
   whenPlayed(0.3, deleteWhilePlaying);
}

function deleteWhilePlaying()
{
   Video.delete();
   echo("deleted while playing");
   quit();
}

whenPlayed(1, afterOneSecond);
