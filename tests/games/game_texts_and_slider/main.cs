// The game's own extensions on a real window: a text control whose text is a string key shows
// the key's text and asks for its speech once over many frames (the sound system has no events,
// so the speech fails to play), the bitmap slider drawn from its skin images, and a shop item.
function onExit()
{
}

function resetCanvas()
{
}

$pref::Video::windowedRes = "1024 768 32";
$pref::Video::fullScreen = false;
createCanvas("Texts and slider");
setLogMode(2);

StringManagerSetPath("texts/");
echo("loaded: " @ StringManagerLoad("level.txt", false));
echo("missing: " @ StringManagerLoad("missing.txt", false));
echo("greeting: " @ StringManagerGet("GREETING"));

new GuiControlProfile(BackProfile) { opaque = true; fillColor = "40 40 40"; };
new GuiControlProfile(TextProfile) { fontType = "Arial"; fontSize = 14; fontColor = "255 255 255"; };
new GuiControlProfile(ChildProfile) { opaque = true; fillColor = "255 0 255"; };

new GuiControl(Content) {
   profile = BackProfile;
   extent = "1024 768";
   new GuiTextCtrl(Greeting) { profile = TextProfile; position = "40 40"; extent = "200 20"; text = "GREETING"; };
   new DadEruzaRuzode(Skinned) {
      profile = BackProfile;
      position = "300 300";
      extent = "200 20";
      value = 0.5;
      lEndImage = "looks/left";
      rEndImage = "looks/right";
      centerImage = "looks/centre";
      fillImage = "looks/fill";
      knobImage = "looks/knob";
   };
   new DadEruzaRuzode(Bare) {
      profile = BackProfile;
      position = "300 400";
      extent = "200 20";
      new GuiControl() { profile = ChildProfile; extent = "10 10"; };
   };
};
Canvas.setContent(Content);
echo("knob image: " @ Skinned.knobImage);

// Every shot draws a frame: the speech is asked for once.
screenShot("shots/first.png", "PNG");
screenShot("shots/second.png", "PNG");
screenShot("shots/frame.png", "PNG");
echo("after three frames");
StringManagerClearCurAudio();
StringManagerGet("GREETING");
screenShot("shots/again.png", "PNG");
screenShot("shots/last.png", "PNG");
echo("after two more frames");

%item = new ShopItem() { title = "Sword"; };
echo("shop item: " @ %item.getItemID() SPC %item.getParentItemID() SPC %item.getPrice() SPC
     %item.getBoughtCount() SPC "[" @ %item.getItemTitle() @ "]" SPC "[" @ %item.getItemDescription() @ "]");
echo("its title field: " @ %item.title);
quit();
