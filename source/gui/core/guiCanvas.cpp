#include "gui/core/guiCanvas.h"

#include "platform/serviceTrace.h"

// Scripts cannot create a canvas yet, so Canvas stays nullptr and a canvas has nothing to draw
// or to take.

GuiCanvas* Canvas = nullptr;

void GuiCanvas::renderFrame(bool preRenderOnly, bool bufferSwap)
{
   (void)bufferSwap;
   ServiceTrace::note(preRenderOnly ? "GuiCanvas::renderFrame preRenderOnly" : "GuiCanvas::renderFrame");
}

bool GuiCanvas::processInputEvent(const InputEvent* event)
{
   (void)event;
   return false;
}

void GuiCanvas::processMouseMoveEvent(const MouseMoveEvent* event)
{
   (void)event;
}

void GuiCanvas::clearDirtyRegions() {}

void GuiCanvas::endLevelSceneWindows()
{
   ServiceTrace::note("GuiCanvas::endLevelSceneWindows");
}
