#pragma once
// The canvas: the root control bound to the game window. Its children are the screen's top-level
// controls, the content first and the dialogs above it ordered by layer; it draws them every
// frame and is reached through the process-wide pointer and the object name "Canvas".

#include "gui/core/guiControl.h"

struct InputEvent;
struct MouseMoveEvent;

class GuiCanvas : public GuiControl
{
   typedef GuiControl Parent;

public:
   ConsoleClass(GuiCanvas);

   GuiCanvas();
   ~GuiCanvas() override;

   // Opens the window and makes the one canvas; false when a canvas exists already or no display
   // device is current.
   static bool create(const char* title);

   // ---- Frame --------------------------------------------------------------------------------------
   // Lays out and pre-renders the tree, then (unless preRenderOnly) clears and draws every child
   // from the bottom up, and swaps buffers when bufferSwap is set. A zero-sized window draws
   // nothing.
   virtual void renderFrame(bool preRenderOnly, bool bufferSwap);
   virtual void paint();
   // Sizes the canvas and its children to the window.
   void fitToScreen();
   virtual void markDirtyRegion(S32 x, S32 y, S32 width, S32 height);
   // Makes the next frame repaint everything.
   virtual void clearDirtyRegions();
   // The union of the last three frames' update rectangles; the history moves on by one frame.
   virtual void mergeDirtyRegions(RectI& rect);
   virtual void swapBuffers();
   virtual void setRenderFront(bool front) { mRenderFront = front; }

   // ---- Content and dialogs ------------------------------------------------------------------------
   // The control goes directly above the first child; other children that are not canvas layers go
   // back to "GuiGroup".
   virtual void setContentControl(GuiControl* control);
   // The first child, null without children.
   virtual GuiControl* getContentControl();
   // Above every dialog of its layer and below those of higher layers.
   virtual void pushDialogControl(GuiControl* control, S32 layer);
   // Null pops the topmost child.
   virtual void popDialogControl(GuiControl* control);
   // The topmost child of that layer; nothing when no child has it.
   virtual void popDialogLayer(S32 layer);

   // ---- Input --------------------------------------------------------------------------------------
   // True when the canvas consumed the event; the canvas does not route input yet.
   bool processInputEvent(const InputEvent* event);
   void processMouseMoveEvent(const MouseMoveEvent* event);
   // Finds the control under the cursor again after the children changed; the canvas keeps no
   // mouse-over control until it routes input.
   virtual void refreshMouseControl() {}
   // Ends the levels of the scene windows on the canvas layers.
   void endLevelSceneWindows();

private:
   RectI mOldUpdateRect;
   RectI mPreviousUpdateRect;
   RectI mCurrentUpdateRect;
   bool mCursorOn = true;
   bool mShowCursor = true;
   bool mRenderFront = false;
   Point2F mCursorPosition = Point2F(0.0f, 0.0f);
};

// The one canvas, null before createCanvas and after the canvas is destroyed.
extern GuiCanvas* Canvas;
