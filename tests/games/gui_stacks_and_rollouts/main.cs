// Containers from script without a window: a stack, a control array and a dynamic array lay out
// their children, a pane collapses and expands, and a rollout animates on the game's ticks until
// its callback ends the game.
setLogMode(2);

function onExit()
{
}

function bounds(%control)
{
   return %control.getName() @ " " @ %control.position @ " " @ %control.extent;
}

new GuiStackControl(Stack) {
   extent = "100 10";
   Padding = 4;
   new GuiControl(Top) { extent = "40 20"; };
   new GuiControl(Middle) { extent = "40 30"; };
   new GuiControl(Bottom) { extent = "40 10"; };
};
echo(bounds(Top) @ " | " @ bounds(Middle) @ " | " @ bounds(Bottom) @ " | " @ bounds(Stack));
Middle.setVisible(false);
echo("without the middle: " @ bounds(Bottom) @ " | " @ bounds(Stack));

new GuiControlArrayControl(Grid) {
   colCount = 2;
   colSizes = "50 -1";
   colSpacing = 5;
   new GuiControl(Cell0);
   new GuiControl(Cell1);
   new GuiControl(Cell2);
};
Grid.resize(0, 0, 300, 100);
echo(bounds(Cell0) @ " | " @ bounds(Cell1) @ " | " @ bounds(Cell2));

new GuiDynamicCtrlArrayControl(Tiles) { extent = "200 10"; };
for ($i = 0; $i < 4; $i++)
   Tiles.add(new GuiControl("Tile" @ $i));
echo("tiles: " @ Tiles.colCount @ " columns, " @ bounds(Tile3) @ " | " @ bounds(Tiles));

new GuiPaneControl(Pane) { extent = "200 150"; new GuiControl(PaneChild); };
Pane.setCollapsed(true);
echo("pane collapsed: " @ Pane.extent @ " child visible " @ PaneChild.isVisible());
Pane.setCollapsed(false);
echo("pane expanded: " @ Pane.extent @ " child visible " @ PaneChild.isVisible());

new GuiRolloutCtrl(Roll) { DefaultHeight = 30; };
echo("rollout saves: " @ Roll.canSave);
Roll.Collapsed = true;
echo("rollout collapsed at once: " @ Roll.extent @ ", reads collapsed " @ Roll.Collapsed);

function Roll::onExpanded(%this)
{
   echo("rollout expanded to " @ %this.extent @ ", expanded " @ %this.isExpanded());
   %this.collapse();
}

function Roll::onCollapsed(%this)
{
   echo("rollout collapsed to " @ %this.extent @ ", expanded " @ %this.isExpanded());
   %this.delete();
   quit();
}

Roll.expand();
