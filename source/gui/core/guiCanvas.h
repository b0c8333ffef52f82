#pragma once
// The canvas: the root of everything drawn, which scripts create when the game opens its window.

struct InputEvent;
struct MouseMoveEvent;

class GuiCanvas
{
public:
   // Draws every control (only the pre-render pass when preRenderOnly) and swaps buffers when
   // bufferSwap is set.
   void renderFrame(bool preRenderOnly, bool bufferSwap);
   // True when the canvas consumed the event.
   bool processInputEvent(const InputEvent* event);
   void processMouseMoveEvent(const MouseMoveEvent* event);
   // Makes the next frame repaint everything.
   void clearDirtyRegions();
   // Ends the levels of the scene windows on the canvas layers.
   void endLevelSceneWindows();
};

// The one canvas, nullptr until a script creates it.
extern GuiCanvas* Canvas;
