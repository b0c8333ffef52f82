// A scene object's fields: their defaults, the work their setters do, the messages of values
// they refuse, and configuration datablocks applied through `config`.
setLogMode(2);

function onExit()
{
   echo("onExit");
}

new o2dSceneGraph(Scene);
%o = new o2dSceneObject(Thing) { scenegraph = Scene; };
echo("mass " @ %o.Mass @ ", inertia " @ %o.Inertia @ ", detection " @ %o.CollisionDetectionMode @
     ", response " @ %o.CollisionResponseMode);
echo("blend " @ %o.BlendColor @ ", masks " @ %o.CollisionGroups @ " " @ %o.CollisionLayers @
     ", polygon " @ %o.CollisionPolyList);
echo("size " @ %o.Size @ ", visible " @ %o.Visible @ ", world limit " @ %o.WorldLimitMode @ ", blending " @
     %o.SrcBlendFactor @ " " @ %o.DstBlendFactor);

%o.Rotation = 725;
echo("rotation 725 reads " @ %o.Rotation);
%o.Rotation = -30;
echo("rotation -30 reads " @ %o.Rotation);
%o.Size = "20 10";
echo("size 20 10: mass " @ %o.Mass @ ", inertia " @ %o.Inertia);
%o.MaxLinearVelocity = 5;
%o.LinearVelocity = "6 8";
echo("velocity 6 8 under 5: " @ %o.LinearVelocity);

%o.CollisionDetectionMode = "SIDEWAYS";
%o.CollisionResponseMode = "MELT";
%o.SrcBlendFactor = "SRC_COLOR";
echo("modes after bad names: " @ %o.CollisionDetectionMode @ " " @ %o.CollisionResponseMode @
     ", source factor [" @ %o.SrcBlendFactor @ "]");
%o.WorldLimitMode = "nowhere";
echo("unknown world limit mode reads [" @ %o.WorldLimitMode @ "]");

%o.CollisionPolyList = "-1 -1 -1 1 1 1 1 -1";
echo("clockwise square stored " @ %o.CollisionPolyList);
%o.CollisionPolyList = "-1 -1 0 -1 1 -1 1 1 -1 1";
echo("midpoint vertex gives " @ %o.CollisionPolyList);
%o.CollisionPolyList = "-1 -1 0.5 -1 1 1";
%o.CollisionPolyList = "-1 -1 1 -1 0 1.5";
echo("out of range kept " @ %o.CollisionPolyList);
for (%i = 0; %i < 65; %i++)
   %many = %many @ "0 0 ";
%o.CollisionPolyList = %many;

%o.LinkPoints = "1 2 3";
echo("link points " @ %o.LinkPoints);
%o.Layer = 32;
%o.GraphGroup = -1;
%o.Layer = 31;
echo("layer " @ %o.Layer @ ", group " @ %o.GraphGroup);
%o.BlendColor = "0.5 0.25 1";
%o.BlendColor = "1 1";
echo("blend colour " @ %o.BlendColor);

%w = new o2dSceneObject() { Size = "2 4"; Position = "10 10"; };
%w.setDefaultWorldLimit();
echo("default world limit " @ %w.WorldLimitMin @ " to " @ %w.WorldLimitMax);
%w.WorldLimitMode = "null";
%w.Size = "500 4";
%w.setDefaultWorldLimit();
echo("kept " @ %w.WorldLimitMin @ " to " @ %w.WorldLimitMax @ " in mode " @ %w.WorldLimitMode);
%w.delete();

datablock o2dSceneObjectDatablock(BigBlue) { Size = "30 30"; Layer = 3; BlendColor = "0 0 1 1"; bonus = 7; };
datablock o2dSceneObjectDatablock(Defaults) { Size = "30 30"; };
echo("datablock set holds " @ getO2DDatablockSet().getCount() @ ", valid " @ BigBlue.getIsValid() @ ", class " @
     BigBlue.getDatablockClassName());
%a = new o2dSceneObject() { config = BigBlue; };
echo("configured: size " @ %a.Size @ ", layer " @ %a.Layer @ ", blend " @ %a.BlendColor @ ", bonus " @ %a.bonus @
     ", position " @ %a.Position @ ", config " @ %a.getConfigDatablock());
setDefaultSceneObjectDatablock(Defaults);
%b = new o2dSceneObject() { config = BigBlue; };
echo("with a default: size " @ %b.Size @ ", layer " @ %b.Layer);
%b.setConfigDatablock("none");
echo("cleared config [" @ %b.getConfigDatablock() @ "]");

new ScriptObject(NotADatablock);
%g = new o2dSceneGraph() { config = NotADatablock; };
echo("graph config [" @ %g.config @ "]");
%g.delete();
Scene.delete();
quit();
