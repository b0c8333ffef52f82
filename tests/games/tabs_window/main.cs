// A tab book nested in a panel on a real window, driven from outside by synthesized mouse and keys:
// a click on a tab shows its page, and a click on the empty part of a page goes through the book
// and the panel to the button that lies below them. The accelerator "q" ends the game.
setLogMode(2);

function onExit()
{
}

new GuiControlProfile(ScreenProfile) {
   opaque = false;
};
// The mouse hits only controls whose profile is modal.
new GuiControlProfile(ControlProfile) {
   modal = true;
   opaque = true;
   fillColor = "0 0 200";
   fontType = "Arial";
   fontSize = 14;
   fontColor = "255 255 255";
};
new GuiControlProfile(PanelProfile) {
   modal = true;
};
new GuiControlProfile(GuiTabPageProfile) {
   modal = true;
   fontType = "Arial";
   fontSize = 14;
};

if (!createCanvas("Orbrix tabs window"))
{
   echo("no canvas");
   quit();
}
Canvas.cursorOn();

new GuiControl(Screen) {
   profile = ScreenProfile;
   new GuiButtonCtrl(Under) {
      profile = ControlProfile;
      position = "100 100";
      extent = "400 300";
      text = "Under";
      command = "echo(\"under the book\");";
   };
   new GuiControl(Panel) {
      profile = PanelProfile;
      position = "100 100";
      extent = "400 300";
      new GuiTabBookCtrl(Book) {
         profile = ControlProfile;
         position = "0 0";
         extent = "400 300";
         // Tabs of 100 x 24 along the top: "A" from x 0, "B" from x 100.
         MinTabWidth = 100;
         TabHeight = 24;
      };
   };
   new GuiButtonCtrl(Leave) {
      profile = ControlProfile;
      position = "800 40";
      extent = "140 30";
      text = "Leave";
      command = "quit();";
      accelerator = "q";
   };
};
Book.add(new GuiTabPageCtrl() { text = "A"; });
Book.add(new GuiTabPageCtrl() { text = "B"; });
Canvas.setContent(Screen);

function Book::onTabSelected(%this, %title)
{
   echo("page " @ %title);
}

echo("ready");
