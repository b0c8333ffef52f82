// Controls on a real window, driven from outside by synthesized mouse and keys: a check box that
// logs its value when clicked, a slider dragged along its track, a mouse-event control that
// reports its presses and drags, and a button whose accelerator "q" logs the slider's value and
// ends the game.
setLogMode(2);

function onExit()
{
}

new GuiControlProfile(ScreenProfile) {
   opaque = false;
   fontType = "Arial";
   fontSize = 14;
};
// The mouse hits only controls whose profile is modal.
new GuiControlProfile(ControlProfile) {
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

if (!createCanvas("Orbrix controls window"))
{
   echo("no canvas");
   quit();
}
Canvas.cursorOn();

new GuiControl(Screen) {
   profile = ScreenProfile;
   new GuiCheckBoxCtrl(Check) {
      profile = ControlProfile;
      position = "100 100";
      extent = "140 30";
      text = "Check";
      command = "echo(\"check \" @ Check.getValue());";
   };
   new GuiSliderCtrl(Slide) {
      profile = ControlProfile;
      position = "100 200";
      extent = "200 20";
      range = "0 100";
      ticks = 0;
      value = 0;
   };
   new GuiMouseEventCtrl(Pad) {
      profile = ControlProfile;
      position = "400 100";
      extent = "200 200";
      lockMouse = true;
   };
   new GuiButtonCtrl(Leave) {
      profile = ControlProfile;
      position = "800 40";
      extent = "140 30";
      text = "Leave";
      command = "echo(\"slider at \" @ mFloor(Slide.getValue() + 0.5)); quit();";
      accelerator = "q";
   };
};
Canvas.setContent(Screen);

function Pad::onMouseDown(%this, %modifier, %point, %clicks)
{
   echo("pad down at " @ %point);
}

function Pad::onMouseDragged(%this, %modifier, %point, %clicks)
{
   $padDragged = %point;
}

function Pad::onMouseUp(%this, %modifier, %point, %clicks)
{
   echo("pad up at " @ %point @ ", dragged through " @ $padDragged);
}

echo("ready");
