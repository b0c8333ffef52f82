// Copy files named relative to this script: "./" is this folder.
new o2dSceneGraph(Scene);
new o2dSceneObject(Plain) { scenegraph = Scene; Position = "3 4"; };
echo("saved: " @ Plain.saveCopy("./copy.bin") @ ", " @ fileSize("./copy.bin") @ " bytes");

new o2dSceneObject(Other) { scenegraph = Scene; Layer = 9; };
Plain.Layer = 4;
Plain.saveCopy("./copy.bin");
echo("loaded: " @ Other.loadCopy("./copy.bin") @ ", at " @ Other.Position @ " on layer " @ Other.Layer);

Other.Layer = 2;
echo("version 12: " @ Other.loadCopy("./damaged/version12.bin"));
echo("version 8, silent: " @ Other.loadCopy("./damaged/version8.bin") @ " on layer " @ Other.Layer);
$pref::O2D::warnFileDeprecated = true;
echo("version 8, warned: " @ Other.loadCopy("./damaged/version8.bin"));
Other.Layer = 2;
Other.Position = "8 8";
echo("wrong header: " @ Other.loadCopy("./damaged/header.bin"));
echo("truncated: " @ Other.loadCopy("./damaged/truncated.bin"));
echo("65 vertices: " @ Other.loadCopy("./damaged/vertices65.bin"));
echo("count 4294967295: " @ Other.loadCopy("./damaged/countMax.bin"));
echo("after the damaged files: layer " @ Other.Layer @ ", at " @ Other.Position);
echo("missing: " @ Other.loadCopy("./missing.bin"));
echo("unwritable: " @ Plain.saveCopy("./copy.bin/inside.bin"));

new o2dSceneObject(Loose);
echo("outside a scene: " @ Loose.saveCopy("./loose.bin") SPC Loose.loadCopy("./copy.bin") SPC Loose.clone());
