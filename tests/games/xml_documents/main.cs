// A game reads an XML file it ships, walks it, builds a document of its own, saves it under the
// preferences directory and reads it back from there.
setLogMode(2);

function onExit()
{
}

$doc = new SimXMLDocument(Level);
echo("load: " @ Level.loadFile("level.xml") @ ", comment: [" @ Level.readComment(1) @ "]");
Level.pushFirstChildElement("level");
echo(Level.elementValue() @ " " @ Level.attribute("name") @ ", gravity " @ Level.attributeF32("gravity") * 2);
Level.pushFirstChildElement("enemy");
%total = 0;
while (true)
{
   echo("  " @ Level.attribute("kind") @ " x" @ Level.attributeS32("count"));
   %total += Level.attributeS32("count");
   if (!Level.nextSiblingElement("enemy"))
      break;
}
Level.popElement();
Level.pushFirstChildElement("intro");
echo("enemies: " @ %total @ ", intro: " @ Level.getText());

echo("bad text: " @ Level.parse("<a><b></a>") @ ", " @ Level.getErrorDesc());
echo("load while the error stands: " @ Level.loadFile("level.xml"));
Level.clearError();
echo("after clearError: " @ Level.loadFile("level.xml"));

$save = new SimXMLDocument(Save);
Save.addHeader();
Save.pushNewElement("save");
Save.setAttribute("slot", 2);
Save.pushNewElement("score");
Save.addText(1200);
echo("saved: " @ Save.saveFile("saves/slot2.xml"));
echo("saved outside: " @ Save.saveFile("../slot.xml"));

new SimXMLDocument(Again);
echo("read back: " @ Again.loadFile("saves/slot2.xml") @ ", " @ Again.pushChildElement(0) @ ", slot " @ Again.attribute("slot"));
Again.pushFirstChildElement("score");
echo("score: " @ Again.getText());
quit();
