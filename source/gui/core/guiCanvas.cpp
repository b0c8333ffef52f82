#include "gui/core/guiCanvas.h"

// Scripts cannot create a canvas yet, so none of these is reached: Canvas stays nullptr.

GuiCanvas* Canvas = nullptr;

void GuiCanvas::renderFrame(bool preRenderOnly, bool bufferSwap)
{
   (void)preRenderOnly;
   (void)bufferSwap;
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

void GuiCanvas::clearDirtyRegions()
{
}

void GuiCanvas::endLevelSceneWindows()
{
}

S32 GuiCanvas::getWidth() const
{
   return 0;
}

S32 GuiCanvas::getHeight() const
{
   return 0;
}
