// The score and the title, drawn by text objects in the scene, above everything else (layer 0 is
// drawn last).
function makeText(%name, %text, %size, %position, %color)
{
   %object = new o2dTextObject(%name) {
      scenegraph = BackgroundSceneGraph;
      font = "DejaVu Sans";
      fontSizes = %size;
      lineHeight = %size;
      textColor = %color;
      text = %text;
   };
   %object.setPosition(%position);
   %object.setLayer(0);
   return %object;
}

function Score::create()
{
   $Score::points = 0;
   makeText(ScoreText, "Score: 0", 28, "-400 -350", "1 1 1 1");
   makeText(TitleText, "STARFALL", 72, "0 -60", "1 0.8 0.2 1");
   makeText(HelpText, "Arrow keys steer, catch the meteors. Space starts, Escape ends.", 22, "0 30", "0.8 0.9 1 1");
}

function Score::add(%points)
{
   $Score::points += %points;
   ScoreText.text = "Score: " @ $Score::points;
}

function Score::showTitle(%shown)
{
   TitleText.setVisible(%shown);
   HelpText.setVisible(%shown);
}
