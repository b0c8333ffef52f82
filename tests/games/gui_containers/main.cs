// Container controls from script without a window: a scroll control scrolled by its script
// methods, a tab book selecting pages by index and name, moving a stray button into its active
// page and naming the pages it makes, a callback that deletes the book, and forms with and
// without a menu bar taking one content child.
setLogMode(2);

function onExit()
{
}

new GuiControlProfile(PlainProfile) { borderThickness = 0; };

new GuiScrollCtrl(Scroll) {
   profile = PlainProfile;
   hScrollBar = "alwaysOff";
   new GuiControl(Tall) { extent = "100 1000"; };
};
echo("a scroll control is " @ Scroll.extent);
Scroll.scrollToBottom();
echo("at the bottom: " @ Scroll.getScrollPositionX() SPC Scroll.getScrollPositionY());
Scroll.setScrollPosition(40, 250);
echo("set to 40 250: " @ Scroll.getScrollPositionX() SPC Scroll.getScrollPositionY() @ ", content at " @ Tall.getPosition());
Scroll.setScrollPosition(0, -20);
echo("set above the top: " @ Scroll.getScrollPositionY());

new GuiControl(Screen) {
   new GuiTabBookCtrl(Book);
};
function Book::onTabSelected(%this, %title)
{
   echo("selected \"" @ %title @ "\"");
}
Book.add(new GuiTabPageCtrl(General) { text = "General"; });
Book.add(new GuiTabPageCtrl(Video) { text = "Video"; });
Book.selectPage(0);
Book.selectPage(2);
Book.selectPageName("VIDEO");
echo("visible: " @ General.isVisible() @ Video.isVisible());
Book.add(new GuiButtonCtrl(Stray));
echo("the stray button went to " @ Stray.getGroup().getName());
Book.addPage();
Book.addPage();
%expected = "TabBookPage" @ Book.getId() @ "_0";
echo("both made pages are named <book id>_0: " @ (Book.getObject(2).getName() $= %expected && Book.getObject(3).getName() $= %expected));

function Book::onTabSelected(%this, %title)
{
   echo("deleting the book from onTabSelected");
   %this.delete();
}
Book.selectPage(1);
echo("the book exists: " @ isObject(Book) @ ", its pages: " @ isObject(General) @ isObject(Video));
new GuiControl(Desk) {
   new GuiFormCtrl(Plain) { caption = "Tools"; };
   new GuiFormCtrl(WithMenu) { hasMenu = true; };
};
echo("a plain form's menu: " @ Plain.getMenuID() @ ", the menu form's menu bar is its first member: " @ (WithMenu.getMenuID() == WithMenu.getObject(0).getId()));
Plain.add(new GuiControl(PlainBody));
Plain.add(new GuiControl(Extra));
echo("the extra control went to " @ Extra.getGroup().getName());
WithMenu.add(new GuiControl(MenuBody));
echo("the menu form holds " @ WithMenu.getCount() @ " controls");
%bar = WithMenu.getMenuID();
WithMenu.delete();
echo("its menu bar outlives it: " @ isObject(%bar) @ ", its body: " @ isObject(MenuBody));
%bar.delete();
quit();
