// A scene window filling a real window, its camera one world unit to the pixel, with object mouse
// events on. It is modal, so it takes the clicks on empty scene too. Two crates take the mouse; a
// control attached to the floor covers the floor's box.
// Driven from outside by synthesized pointer moves and clicks; the key "q" logs where the
// attached control lies and quits.
setLogMode(2);

function onExit()
{
}

function resetCanvas()
{
   if (isObject(Canvas))
      Canvas.repaint();
}

// The mouse hits only controls whose profile is modal.
new GuiControlProfile(SceneProfile) {
   modal = true;
   opaque = false;
};
new GuiControlProfile(LabelProfile) {
   opaque = false;
};
new GuiControlProfile(ButtonProfile) {
   modal = true;
   opaque = true;
   fillColor = "0 0 200";
   fontType = "Arial";
   fontSize = 14;
   fontColor = "255 255 255";
};

if (!createCanvas("Orbrix scene mouse window"))
{
   echo("no canvas");
   quit();
}
setClearLayerColor(20, 40, 60);

new o2dSceneGraph(Scene);
new o2dSceneWindow(View) {
   profile = SceneProfile;
   position = "0 0";
   extent = "1024 768";
   useObjectMouseEvents = true;
   new GuiButtonCtrl(Leave) {
      profile = ButtonProfile;
      position = "900 10";
      extent = "100 30";
      text = "Leave";
      command = "leave();";
      accelerator = "q";
   };
};
Canvas.setContent(View);
View.setModal(true);
View.setSceneGraph(Scene);
View.setCurrentCameraArea(0, 0, 1024, 768);

new o2dSceneObject(CrateA) {
   class = "Crate";
};
CrateA.setSize(50, 50);
CrateA.setPosition(200, 300);
CrateA.setUseMouseEvents(true);
CrateA.addToScene(Scene);

new o2dSceneObject(CrateB) {
   class = "Crate";
};
CrateB.setSize(50, 50);
CrateB.setPosition(500, 300);
CrateB.setUseMouseEvents(true);
CrateB.addToScene(Scene);

new o2dSceneObject(Floor);
Floor.setSize(1000, 40);
Floor.setPosition(512, 700);
Floor.addToScene(Scene);
new GuiControl(FloorLabel) {
   profile = LabelProfile;
   extent = "10 10";
};
Floor.attachGui(FloorLabel, View, true);

function Crate::onMouseEnter(%this, %modifier, %point, %clicks)
{
   echo(%this.getName() @ " entered");
}

function Crate::onMouseLeave(%this, %modifier, %point, %clicks)
{
   echo(%this.getName() @ " left");
}

function Crate::onMouseDown(%this, %modifier, %point, %clicks)
{
   echo(%this.getName() @ " down at " @ %point @ ", count " @ %clicks);
}

function View::onMouseDown(%this, %modifier, %point, %clicks)
{
   echo("window down at " @ %point);
}

function leave()
{
   echo("label at " @ FloorLabel.position @ ", size " @ FloorLabel.extent);
   quit();
}

echo("ready");
