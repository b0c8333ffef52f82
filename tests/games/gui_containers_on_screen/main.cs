// A scroll control and a tab book on a real window: plain bars from a profile without a skin,
// content scrolled to its bottom, greyed bars around a small child, and tabs on the top and the
// left side filled by their state above and beside the active page, in one frame saved by
// screenShot, whose pixels the test runner compares with expected.pixels.
function onExit()
{
}

function resetCanvas()
{
}

// The window's start-up reports this machine's driver: the log starts after it.
$pref::Video::windowedRes = "1024 768 32";
$pref::Video::fullScreen = false;
createCanvas("Container controls");
setLogMode(2);

new GuiControlProfile(BackProfile) { opaque = true; fillColor = "40 40 40"; };
new GuiControlProfile(BarsProfile) {
   modal = true;
   opaque = true;
   borderThickness = 0;
   fillColor = "0 0 200";
   fillColorHL = "200 200 0";
   fillColorNA = "100 100 100";
   borderColor = "0 0 0";
};
new GuiControlProfile(RedProfile) { opaque = true; fillColor = "200 0 0"; };
new GuiControlProfile(WhiteProfile) { opaque = true; fillColor = "255 255 255"; };
new GuiControlProfile(TabsProfile) { fillColor = "0 150 0"; fillColorHL = "0 100 0"; fillColorNA = "0 60 0"; };
new GuiControlProfile(GuiTabPageProfile) { opaque = true; fillColor = "0 0 120"; };

new GuiControl(Content) {
   profile = BackProfile;
   extent = "1024 768";
   new GuiScrollCtrl(Scroll) {
      profile = BarsProfile;
      position = "100 100";
      hScrollBar = "alwaysOff";
      new GuiControl(Tall) {
         profile = RedProfile;
         extent = "184 1000";
         new GuiControl(Marker) { profile = WhiteProfile; position = "0 900"; extent = "184 20"; };
      };
   };
   new GuiScrollCtrl(Roomy) {
      profile = BarsProfile;
      position = "100 400";
      new GuiControl(Small) { profile = RedProfile; position = "30 30"; extent = "50 50"; };
   };
   new GuiTabBookCtrl(TopBook) { profile = TabsProfile; position = "400 100"; };
   new GuiTabBookCtrl(SideBook) { profile = TabsProfile; position = "400 420"; TabPosition = "Left"; };
};
Canvas.setContent(Content);

Scroll.scrollToBottom();
echo("scrolled to " @ Scroll.getScrollPositionX() SPC Scroll.getScrollPositionY());
echo("the small child sits at " @ Small.getPosition());

function TopBook::onTabSelected(%this, %title)
{
   echo("top book shows page " @ %title);
}
TopBook.add(new GuiTabPageCtrl() { text = "A"; });
TopBook.add(new GuiTabPageCtrl() { text = "B"; });
TopBook.add(new GuiTabPageCtrl() { text = "C"; });
TopBook.selectPage(1);
SideBook.add(new GuiTabPageCtrl() { text = "D"; });
SideBook.add(new GuiTabPageCtrl() { text = "E"; });

screenShot("shots/frame.png", "PNG");
echo("drawn");
quit();
