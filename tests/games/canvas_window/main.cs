// A game on a real window, driven from outside by synthesized mouse and keys: a text, a push
// button that logs "clicked" (also through its accelerator key "o"), and a second button whose
// accelerator "s" takes a screen shot once the frame showing the last pointer move is on screen,
// then quits.
setLogMode(2);

function onExit()
{
}

function resetCanvas()
{
   if (isObject(Canvas))
      Canvas.repaint();
}

// Called before each release is dispatched.
function rootMouseClicked(%modifier, %point, %clicks)
{
   echo("released at " @ mFloor(getWord(%point, 0)) SPC mFloor(getWord(%point, 1)));
}

new GuiControlProfile(ScreenProfile) {
   opaque = false;
   fontType = "Arial";
   fontSize = 14;
};
new GuiControlProfile(TextProfile) {
   fontType = "Arial";
   fontSize = 14;
   fontColor = "255 255 255";
};
// The mouse hits only controls whose profile is modal.
new GuiControlProfile(ButtonProfile) {
   modal = true;
   opaque = true;
   border = 1;
   fillColor = "0 0 200";
   fillColorHL = "0 0 120";
   borderColor = "255 255 0";
   fontType = "Arial";
   fontSize = 14;
   fontColor = "255 255 255";
};

if (!createCanvas("Orbrix canvas window"))
{
   echo("no canvas");
   quit();
}
setClearLayerColor(20, 40, 60);
Canvas.cursorOn();

new GuiControl(Screen) {
   profile = ScreenProfile;
   new GuiTextCtrl(Hello) {
      profile = TextProfile;
      position = "40 40";
      extent = "100 20";
      text = "Hello";
   };
   new GuiButtonCtrl(Press) {
      profile = ButtonProfile;
      position = "200 200";
      extent = "140 30";
      text = "Press";
      command = "echo(\"clicked\");";
      accelerator = "o";
   };
   new GuiButtonCtrl(Shoot) {
      profile = ButtonProfile;
      position = "800 40";
      extent = "140 30";
      text = "Shoot";
      command = "schedule(250, 0, takeShot);";
      accelerator = "s";
   };
};
Canvas.setContent(Screen);

function takeShot()
{
   screenShot("shots/screen.png", "PNG");
   echo("cursor at " @ Canvas.getCursorPos());
   quit();
}
echo("ready");
