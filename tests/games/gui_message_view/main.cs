// The message view on a real window with a real font: it shows a message vector's lines and grows
// with them, follows inserts and deletes, lets go of a vector that is deleted, and a view whose
// profile has no font fails to wake and is taken out of the tree. One frame is saved by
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
createCanvas("Message view");
setLogMode(2);

new GuiControlProfile(ChatProfile) { modal = true; opaque = true; fillColor = "0 0 80"; fontType = "DejaVu Sans"; fontSize = 14; };
new GuiControlProfile(FontlessProfile) { modal = true; };

new GuiControl(Content) {
   extent = "1024 768";
   new GuiMessageVectorCtrl(View) { profile = ChatProfile; position = "10 10"; extent = "300 20"; allowedMatches[0] = "web"; };
};
Canvas.setContent(Content);

new MessageVector(Messages);
echo("attached: " @ View.attach(Messages));
Messages.pushBackLine("Go WEB://x.y now", 1);
%lineHeight = getWord(View.getExtent(), 1);
echo("one line is the font's height: " @ (%lineHeight > 0));
Messages.pushBackLine("a\n\nb", 2);
echo("lines high: " @ getWord(View.getExtent(), 1) / %lineHeight);
Messages.popFrontLine();
echo("after a deletion: " @ getWord(View.getExtent(), 1) / %lineHeight);
echo("attach to a missing vector: " @ View.attach(Nothing));
View.detach();
View.detach();
View.attach(Messages);
Messages.delete();
echo("after the vector went: " @ getWord(View.getExtent(), 1) / %lineHeight);

Content.add(new GuiMessageVectorCtrl(Fontless) { profile = FontlessProfile; });
echo("a view without a font is gone: " @ !isObject(Fontless));

screenShot("shots/frame.png", "PNG");
echo("drawn");
quit();
