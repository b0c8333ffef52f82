// Text objects drawn in a real window with DejaVu Sans: full blocks in red that overflow their box,
// cut at the box while hideOverflow is on (the default) and running past it when it is off; a
// green text fitted to itself and underlined; and typing that shows only the letters typed so far.
// One world unit is one pixel through the background window's camera; the world's origin is the
// window's centre (512, 384).
function onExit()
{
}

function resetCanvas()
{
}

$pref::Video::windowedRes = "1024 768 32";
$pref::Video::fullScreen = false;
createCanvas("Text on screen");
setLogMode(2);

// The size, line height and aspect ratio are set before the text and the font, so nothing fits
// these boxes to their text, and before the object joins its scene, so none resizes another.
function box(%name, %x, %y, %hide)
{
   return new o2dTextObject(%name) {
      size = "100 40";
      lineHeight = 40;
      aspectRatio = 1;
      hideOverflow = %hide;
      text = "\xe2\x96\x88\xe2\x96\x88\xe2\x96\x88\xe2\x96\x88\xe2\x96\x88";
      font = "DejaVu Sans";
      fontSizes = 40;
      textColor = "1 0 0 1";
      position = %x SPC %y;
      scenegraph = BackgroundSceneGraph;
   };
}

box(Clipped, -150, -120, true);
box(Running, -150, 0, false);
echo("font sizes: " @ Clipped.fontSizes @ ", hide overflow: " @ Clipped.hideOverflow SPC Running.hideOverflow);

new o2dTextObject(Fitted) {
   lineHeight = 30;
   font = "DejaVu Sans";
   fontSizes = "30 60";
   textColor = "0 1 0 1";
   position = "150 -120";
   scenegraph = BackgroundSceneGraph;
};
Fitted.text = "Hello";
Fitted.setFontEffectState(UNDERLINE);
echo("fitted: " @ (Fitted.getSizeY() == 30) @ ", as wide as its text: " @ (mAbs(Fitted.getSizeX() - Fitted.getTextWidth()) < 0.01));

// Fitted to its text; two ticks a letter: after three ticks one letter shows.
new o2dTextObject(Typed) {
   lineHeight = 40;
   aspectRatio = 1;
   font = "DejaVu Sans";
   fontSizes = 40;
   textColor = "0 0 1 1";
   position = "150 0";
   scenegraph = BackgroundSceneGraph;
};
Typed.text = "\xe2\x96\x88\xe2\x96\x88\xe2\x96\x88";
function Typed::onLetterTyped(%this)
{
   $letters++;
}
Typed.typeOverTime(0.05, true, false);

function BackgroundSceneGraph::onUpdateSceneTick(%this)
{
   $ticks++;
   if ($ticks != 3)
      return;
   screenShot("shots/text.png", "PNG");
   echo("letters typed: " @ $letters);
   quit();
}
