// Container controls from script without a window: a scroll control scrolled by its script
// methods, a tab book selecting pages by index and name, moving a stray button into its active
// page and naming the pages it makes, and a callback that deletes the book.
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
quit();
