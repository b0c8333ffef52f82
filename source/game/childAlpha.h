#pragma once
// The game's skinned containers pass their alpha on to the children that fade.

class GuiControl;

void passAlphaToTickingChildren(GuiControl& control, float alpha);
