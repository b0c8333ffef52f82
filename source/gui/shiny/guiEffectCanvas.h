#pragma once
// The canvas that createEffectCanvas makes: the ordinary canvas without its layers, which can
// post-process each finished frame. Once started, the effect captures the frame and draws the
// capture back through a distortion grid that samples a little to the right; each 32 ms tick
// captures the result again, so the picture drifts left for 101 ticks before the live GUI shows.

#include "core/iTickable.h"
#include "dgl/dynamicTexture.h"
#include "dgl/vectorField.h"
#include "gui/core/guiCanvas.h"

#include <memory>

class GuiEffectCanvas : public GuiCanvas, public ITickable
{
   typedef GuiCanvas Parent;

public:
   ConsoleClass(GuiEffectCanvas);

   GuiEffectCanvas();

   // Claims the program's own single-instance name and opens the window; false when another
   // copy holds the name or no display device could be activated.
   static bool create(const char* title);

   // Presents every frame, the pre-render-only ones too.
   void renderFrame(bool preRenderOnly, bool bufferSwap) override;
   // Restarts the effect's count of ticks.
   void setContentControl(GuiControl* control) override;
   // Fits the capture rectangle and the grid to the canvas.
   virtual void resizeEffect();

   void interpolateTick(F32) override {}
   void processTick() override;
   void advanceTime(F32) override {}

   // No script reaches these: native code (and tests) start the effect and show the grid.
   void requestEffectStart() { mStartRequested = true; }
   void setShowGrid(bool show) { mShowGrid = show; }
   bool isEffectActive() const { return mEffectActive; }

private:
   void drawCapture();

   bool mEffectActive = false;
   bool mShowGrid = false;
   bool mRecaptureRequested = false;
   bool mStartRequested = false;
   S32 mEffectTicks = 0;
   std::unique_ptr<VectorField> mField;
   DynamicTexture mCapture;
   // The window size the capture and the grid were last fitted to; none yet.
   Point2I mLastWindowSize = Point2I(0, 0);
};
