// GUI controls without a window: placement, hit tests through modal profiles and containers,
// alpha and scale methods. A profile loads its font when a control first holds it: these name
// none, which is reported once per profile.
setLogMode(2);

function onExit()
{
}

new GuiControlProfile(ModalProfile) { modal = 1; };
new GuiControlProfile(GlassProfile) { modal = 0; };

new GuiControl(Root) {
   profile = ModalProfile;
   extent = "300 300";
   new GuiTickCtrl(Below) { profile = ModalProfile; position = "0 0"; extent = "100 100"; };
   new GuiControl(Box) {
      profile = ModalProfile;
      extent = "100 100";
      new GuiTickCtrl(InBox) { profile = ModalProfile; position = "50 50"; extent = "10 10"; };
   };
   new GuiTickCtrl(Glass) { profile = GlassProfile; position = "200 0"; extent = "50 50"; };
   new GuiTickCtrl(Button) { position = "0 200"; extent = "40 20"; };
};

Button.setCenter(100, 100);
echo("centred at: " @ Button.getPosition());
echo("hit in box: " @ Root.findHitControl(55, 55).getName());
echo("hit on empty box: " @ Root.findHitControl(5, 5).getName());
echo("hit on glass: " @ Root.findHitControl(210, 10).getName());
echo("getAlpha needs its argument: " @ Button.getAlpha(0));
Button.setAlpha(300);
echo("alpha of 300: " @ Button.getAlpha(0));
Button.setScale(2);
echo("scale: " @ Button.getScale());
quit();
