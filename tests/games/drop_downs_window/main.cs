// Drop-down choices on a real window, clicked and typed into from outside: a text edit that logs
// its name on Return, a pop-up that opens below itself, a pop-up near the bottom that opens above
// with its entries reversed, an extended pop-up with a category row, a text list, a menu bar with a
// separator, an accelerator and a submenu, and a second bar at the bottom-right corner whose menu
// opens upwards and whose submenu opens to the left. Hovering the extended pop-up's Pear row and
// opening the Edit menu each take a screen shot once drawn; the Stop button ends the game.
setLogMode(2);

function onExit()
{
}

new GuiControlProfile(ScreenProfile) {
   modal = true;
   opaque = true;
   fillColor = "0 0 64";
   fontType = "Arial";
   fontSize = 14;
};
new GuiControlProfile(DropProfile) {
   modal = true;
   canKeyFocus = true;
   opaque = true;
   fillColor = "200 200 200";
   fillColorHL = "0 160 0";
   fillColorNA = "200 200 200";
   borderColor = "0 0 0";
   borderColorHL = "255 255 0";
   borderColorNA = "0 0 0";
   fontType = "Arial";
   fontSize = 14;
   fontColor = "0 0 0";
   fontColorHL = "255 255 255";
   fontColorSEL = "255 255 255";
   fontColorNA = "0 0 0";
   mouseOverSelected = true;
};

if (!createCanvas("Orbrix drop-downs window"))
{
   echo("no canvas");
   quit();
}

new GuiControl(Screen) {
   profile = ScreenProfile;
   extent = "1024 768";
   new GuiTextEditCtrl(Name) {
      profile = DropProfile;
      position = "100 60";
      extent = "200 24";
   };
   new GuiPopUpMenuCtrl(Colour) {
      profile = DropProfile;
      position = "100 100";
      extent = "200 24";
      variable = "$colour";
   };
   new GuiPopUpMenuCtrl(Low) {
      profile = DropProfile;
      position = "100 720";
      extent = "200 24";
      reverseTextList = true;
   };
   new GuiPopUpMenuCtrlEx(Kinds) {
      profile = DropProfile;
      position = "400 100";
      extent = "200 24";
   };
   new GuiTextListCtrl(Things) {
      profile = DropProfile;
      position = "700 300";
      extent = "200 100";
   };
   new GuiMenuBar(Bar) {
      profile = DropProfile;
      position = "0 0";
      extent = "1024 24";
   };
   new GuiMenuBar(CornerBar) {
      profile = DropProfile;
      position = "960 744";
      extent = "64 24";
   };
   new GuiButtonCtrl(Stop) {
      profile = DropProfile;
      position = "800 200";
      extent = "60 24";
      text = "Stop";
      command = "quit();";
   };
};

Colour.add("Red|255|0|0", 1);
Colour.add("Green", 2);
Colour.add("Blue", 3);
Low.add("One", 1);
Low.add("Two", 2);
Low.add("Three", 3);
Kinds.addCategory("Fruit");
Kinds.add("Apple", 10);
Kinds.add("Pear", 20);
Things.addRow(5, "first");
Things.addRow(6, "second");

Bar.addMenu("File", 1);
Bar.addMenuItem("File", "Open", 10, "ctrl o");
Bar.addMenuItem("File", "-", 11);
Bar.addMenuItem("File", "Close", 12);
Bar.addMenu("Edit", 2);
Bar.addMenuItem("Edit", "Copy", 20);
Bar.addMenuItem("Edit", "More", 21);
Bar.setMenuItemSubmenuState("Edit", "More", true);
Bar.addSubmenuItem("Edit", "More", "Deeper", 30);
CornerBar.addMenu("Tools", 3);
CornerBar.addMenuItem("Tools", "Options", 40);
CornerBar.addMenuItem("Tools", "Extra", 41);
CornerBar.setMenuItemSubmenuState("Tools", "Extra", true);
CornerBar.addSubmenuItem("Tools", "Extra", "Leaf", 50);

Canvas.setContent(Screen);

function Name::onReturn(%this)
{
   echo("name " @ %this.getText());
}

function Colour::onSelect(%this, %id, %text)
{
   echo("colour " @ %id @ " " @ %text @ ", text " @ %this.getText());
}

function Colour::onCancel(%this)
{
   echo("colour cancelled");
}

function Low::onSelect(%this, %id, %text)
{
   echo("low " @ %id @ " " @ %text);
}

function Low::onCancel(%this)
{
   echo("low cancelled");
}

function Kinds::onSelect(%this, %id, %text)
{
   echo("kind " @ %id @ " " @ %text);
}

function Kinds::onHotTrackItem(%this, %id)
{
   if (%id == 20 && !$pearShot)
   {
      $pearShot = true;
      schedule(0, 0, screenShot, "shots/pear.png", "PNG");
   }
}

function Things::onSelect(%this, %id, %text)
{
   echo("thing " @ %id @ " " @ %text);
}

function Bar::onMenuSelect(%this, %id, %text)
{
   echo("menu " @ %id @ " " @ %text);
   if (%text $= "Edit" && !$editShot)
   {
      $editShot = true;
      schedule(400, 0, screenShot, "shots/edit.png", "PNG");
   }
}

function Bar::onMenuItemSelect(%this, %menuId, %menu, %itemId, %item)
{
   echo("item " @ %menuId @ " " @ %menu @ " " @ %itemId @ " " @ %item);
}

function Bar::onSubmenuSelect(%this, %id, %text)
{
   echo("submenu " @ %id @ " " @ %text);
}

function CornerBar::onMenuSelect(%this, %id, %text)
{
   echo("corner menu " @ %id @ " " @ %text);
}

function CornerBar::onSubmenuSelect(%this, %id, %text)
{
   echo("corner submenu " @ %id @ " " @ %text);
   schedule(0, 0, logSubmenuPlace);
}

function CornerBar::onMenuItemSelect(%this, %menuId, %menu, %itemId, %item)
{
   echo("corner item " @ %itemId @ " " @ %item);
}

function logSubmenuPlace()
{
   // The open lists' containers show which way they opened.
   %count = Canvas.getCount();
   %menu = Canvas.getObject(%count - 2).getObject(0);
   %sub = Canvas.getObject(%count - 1).getObject(0);
   %menuBottom = getWord(%menu.position, 1) + getWord(%menu.extent, 1);
   echo("menu ends at the bar " @ (%menuBottom == 744) @ ", submenu left of it " @
        (getWord(%sub.position, 0) < getWord(%menu.position, 0)));
}

Name.setFirstResponder();
echo("ready");
