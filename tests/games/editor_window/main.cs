// The GUI editor over a screen on a real window, driven from outside by synthesized mouse and keys:
// a first click selects a button, a press on it moves it, a press near a sizing knob resizes it,
// Ctrl+Backspace leaves it and Delete trashes it. While the first move begins the game takes a
// screen shot showing the grid points. The editor's callbacks log what happened; the deletion
// ends the game.
setLogMode(2);

function onExit()
{
}

new GuiControlProfile(ContentProfile) {
   modal = true;
   opaque = true;
   fillColor = "20 40 60";
};
new GuiControlProfile(ControlProfile) {
   modal = true;
   opaque = true;
   fillColor = "0 0 200";
   fontType = "Arial";
   fontSize = 14;
   fontColor = "255 255 255";
};
new GuiControlProfile(EditorProfile) {
   modal = true;
   canKeyFocus = true;
};

if (!createCanvas("Orbrix editor window"))
{
   echo("no canvas");
   quit();
}
Canvas.cursorOn();

new GuiControl(Screen) {
   profile = ContentProfile;
   new GuiControl(Edited) {
      profile = ContentProfile;
      position = "0 0";
      extent = "1024 768";
      new GuiButtonCtrl(Button) {
         profile = ControlProfile;
         position = "100 100";
         extent = "80 40";
         text = "Button";
      };
   };
   new GuiEditCtrl(Editor) {
      profile = EditorProfile;
      position = "0 0";
      extent = "1024 768";
   };
};
Canvas.setContent(Screen);
Editor.setRoot(Edited);
Editor.setSnapToGrid(2);

function Editor::onAddSelected(%this, %id)
{
   echo("selected " @ %id.getName());
}

function Editor::onClearSelected(%this)
{
   echo("cleared");
}

function Editor::onPreEdit(%this, %set)
{
   if (!$shot)
   {
      $shot = true;
      screenShot("shots/grid.png", "PNG");
   }
}

function Editor::onPostEdit(%this, %set)
{
   echo("edited " @ Button.position SPC Button.extent);
}

function Editor::onDelete(%this)
{
   echo("deleted, trash holds " @ %this.getTrash().getCount());
   quit();
}

echo("ready");
