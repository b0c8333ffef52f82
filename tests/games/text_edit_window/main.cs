// Text edits on a real window, typed into from outside: a line with a history of two entries, a
// numbers-only field, a short field that undoes and pastes, and a password field whose text never
// reaches the clipboard. F1 logs the text of the field that has the keyboard; each field's Return
// or Escape hands the keyboard to the next, and the last one ends the game.
setLogMode(2);

function onExit()
{
}

new GuiControlProfile(ScreenProfile) {
   opaque = false;
   fontType = "Arial";
   fontSize = 14;
};
new GuiControlProfile(EditProfile) {
   modal = true;
   canKeyFocus = true;
   opaque = true;
   fillColor = "255 255 255";
   fontType = "Arial";
   fontSize = 14;
   fontColor = "0 0 0";
};
new GuiControlProfile(NumberProfile : EditProfile) {
   numbersOnly = true;
};

if (!createCanvas("Orbrix text edit window"))
{
   echo("no canvas");
   quit();
}

new GuiControl(Screen) {
   profile = ScreenProfile;
   new GuiTextEditCtrl(Line) {
      profile = EditProfile;
      position = "100 100";
      extent = "300 24";
      historySize = 2;
      command = "$keys++;";
      variable = "$typed";
      escapeCommand = "echo(\"escape\"); focus(Numbers);";
   };
   new GuiTextEditCtrl(Numbers) {
      profile = NumberProfile;
      position = "100 140";
      extent = "300 24";
   };
   new GuiTextEditCtrl(Short) {
      profile = EditProfile;
      position = "100 180";
      extent = "300 24";
      maxLength = 5;
   };
   new GuiTextEditCtrl(Secret) {
      profile = EditProfile;
      position = "100 220";
      extent = "300 24";
      password = true;
   };
   new GuiButtonCtrl(Probe) {
      profile = EditProfile;
      position = "800 40";
      extent = "140 30";
      text = "Probe";
      command = "echo(\"text [\" @ $edit.getText() @ \"]\");";
      accelerator = "f1";
   };
};
Canvas.setContent(Screen);

function focus(%edit)
{
   $edit = %edit;
   %edit.setFirstResponder();
}

function Line::onReturn(%this)
{
   echo("return " @ %this.getText() @ " after " @ $keys @ " commands, variable " @ $typed);
   %this.setText("");
}

function Numbers::onReturn(%this)
{
   focus(Short);
}

function Short::onReturn(%this)
{
   focus(Secret);
}

function Secret::onReturn(%this)
{
   echo("clipboard [" @ getClipboard() @ "]");
   %this.setImageMap("nope");
   quit();
}

$keys = 0;
setClipboard("123456789");
focus(Line);
echo("ready");
