/*
 * Opens the program's window with a canvas that can replace the live picture by a drifting,
 * distorted capture of it. A start request is only a flag; renderFrame acts on it once the parent
 * has drawn the frame, and from then on draws the capture over it. processTick asks for new
 * captures and ends the effect when its count runs out. Ticks never draw, they just set flags that
 * the next frame reads.
 */
#include "gui/shiny/guiEffectCanvas.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformWindow.h"
#include "platform/video.h"
#include "windows/glFunctions.h"

ImplementConsoleClass(GuiEffectCanvas);

namespace
{
   // The effect canvas keeps a second copy of the program from opening its own.
   const char* const SingleInstanceName = "OrbrixTest";
   constexpr S32 EffectTicks = 100;

   // Every drawing of the capture samples a little further right, so the picture moves left.
   void displaceTexCoord(S32, S32, VectorField*, F32, F32, Point2F* texCoord)
   {
      texCoord->x += 0.01f;
   }
}

GuiEffectCanvas::GuiEffectCanvas() : mField(std::make_unique<VectorField>(Point2I(16, 12), 1.0f, 1.0f))
{
}

bool GuiEffectCanvas::create(const char* title)
{
   AssertFatal(Canvas == nullptr, "createEffectCanvas: canvas has already been instantiated");
   // Repeats the assertion as a plain test, so a build with assertions off still refuses a second
   // canvas.
   if (Canvas != nullptr)
   {
      return false;
   }
   // Claimed before the window opens, so a second copy gives up without showing one.
   if (!Platform::claimSingleInstance(SingleInstanceName))
   {
      return false;
   }
   Platform::initWindow(Point2I(1024, 768), title);
   if (Video::getResolutionList() == nullptr)
   {
      return false;
   }
   GuiEffectCanvas* canvas = new GuiEffectCanvas();
   if (!canvas->registerObjectNamed("Canvas"))
   {
      delete canvas;
      return false;
   }
   Canvas = canvas;
   return true;
}

void GuiEffectCanvas::renderFrame(bool preRenderOnly, bool)
{
   if (mEffectActive)
   {
      clearDirtyRegions();
   }
   // Passes false for the swap, because the capture and grid must still be drawn before the frame
   // is presented.
   Parent::renderFrame(preRenderOnly, false);

   const Point2I windowSize = Platform::getWindowSize();
   // The remembered size starts at 0 by 0, so the first frame with a real window size fits the
   // capture before any start request uses it.
   if (windowSize != mLastWindowSize)
   {
      resizeEffect();
      mLastWindowSize = windowSize;
   }
   if (mStartRequested)
   {
      mStartRequested = false;
      mCapture.update();
      mEffectActive = true;
   }
   if (mEffectActive)
   {
      drawCapture();
   }
   // Taken after drawCapture, so the new capture holds the already shifted picture and the shifts
   // add up. The grid is drawn later and stays out of it. Several ticks between two frames merge
   // into one capture.
   if (mRecaptureRequested)
   {
      mCapture.update();
      mRecaptureRequested = false;
   }
   if (mShowGrid)
   {
      mField->renderWireframe(1.0f);
   }
   swapBuffers();
}

void GuiEffectCanvas::drawCapture()
{
   const TextureRef capture = mCapture.getTextureRef();
   if (!capture)
   {
      return;
   }
   glDisable(GL_LIGHTING);
   glEnable(GL_TEXTURE_2D);
   glEnable(GL_BLEND);
   glBindTexture(GL_TEXTURE_2D, capture.getGLName());
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   // These settings apply to the bound texture, so they follow the bind. Clamping stops
   // coordinates pushed past 1 from wrapping round to the left edge.
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
   mField->render();
   glDisable(GL_TEXTURE_2D);
}

void GuiEffectCanvas::resizeEffect()
{
   mCapture.setUpdateRect(getBounds());
   const TextureRef capture = mCapture.getTextureRef();
   // The picture may fill just part of its texture: 768 rows in a 1024 row texture give v = 0.75.
   const F32 u = F32(capture->bitmapWidth) / F32(capture->texWidth);
   const F32 v = F32(capture->bitmapHeight) / F32(capture->texHeight);
   mField->initField(u, v, &displaceTexCoord);
}

void GuiEffectCanvas::processTick()
{
   if (!mEffectActive)
   {
      return;
   }
   // The count is compared before it is raised, so values 0 to 100 ask for a capture and the next
   // tick ends the effect.
   if (mEffectTicks++ <= EffectTicks)
   {
      mRecaptureRequested = true;
   }
   else
   {
      mEffectActive = false;
   }
}

void GuiEffectCanvas::setContentControl(GuiControl* control)
{
   Parent::setContentControl(control);
   // A start request does not reset this count, so new content must be set for a later run to get
   // its full length.
   mEffectTicks = 0;
}

ConsoleFunction(createEffectCanvas, bool, 2, 2,
                "( WindowTitle ) Use the createEffectCanvas function to initialize the effects canvas.\n@return "
                "Returns true on success, false on failure.\n@sa createCanvas")
{
   return GuiEffectCanvas::create(argv[1]);
}

void registerGuiEffectCanvas()
{
   ConsoleDeclareClass(GuiEffectCanvas);
   ConsoleDeclare(createEffectCanvas);
}
