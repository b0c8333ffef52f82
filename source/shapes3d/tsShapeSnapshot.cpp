// A picture of a shape instance with its coverage in alpha: the shape is drawn twice, over black
// and over white, and a texel's colour difference between the two tells how much of it the
// shape covers.
#include "shapes3d/tsShapeInstance.h"

#include "dgl/dgl.h"
#include "dgl/gBitmap.h"
#include "math/mMathRoutines.h"
#include "math/mRect.h"
#include "platform/platformWindow.h"
#include "windows/glFunctions.h"

#include <algorithm>
#include <memory>

namespace
{
   // The rectangle read back into a new RGB bitmap.
   std::unique_ptr<GBitmap> readRectangle(S32 x, S32 y, U32 width, U32 height)
   {
      // The caller gets sole ownership through the unique_ptr. The bitmap is built at exactly the
      // read size because glReadPixels writes width * height * 3 bytes into it with no bounds of
      // its own.
      auto bitmap = std::make_unique<GBitmap>(width, height, GBitmap::RGB, false);
      // Rows are packed: a width whose row is not a multiple of four bytes would skew otherwise.
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(x, y, GLsizei(width), GLsizei(height), GL_RGB, GL_UNSIGNED_BYTE, bitmap->getWritableBits());
      return bitmap;
   }
}

// Needs a current GL context and returns a new bitmap that the caller must delete, or nullptr for
// an empty window or size. It moves the instance to the asked detail and pose, and puts back only
// the clear colour: a caller must set its own viewport, matrices, culling and lighting before it
// draws again.
GBitmap* TSShapeInstance::snapshot(U32 width, U32 height, const MatrixF& camera, S32 detailLevel, F32 intra)
{
   const Point2I window = Platform::getWindowSize();
   if (window.x <= 0 || window.y <= 0 || width == 0 || height == 0)
   {
      return nullptr;
   }
   setCurrentDetail(detailLevel, intra);
   animate();

   // Two samples per texel each way are taken when the doubled picture fits the window, otherwise
   // one. For 256 by 256 a window of 800 by 600 gives 2, as 512 fits both ways, and 640 by 480
   // gives 1, as 512 exceeds 480.
   const U32 s = 2 * width <= U32(window.x) && 2 * height <= U32(window.y) ? 2 : 1;
   const U32 readWidth = width * s;
   const U32 readHeight = height * s;
   F32 savedClear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
   glGetFloatv(GL_COLOR_CLEAR_VALUE, savedClear);
   const S32 left = (window.x - S32(readWidth)) / 2;
   const S32 top = (window.y - S32(readHeight)) / 2;
   dgl::setViewport(RectI(left, top, S32(readWidth), S32(readHeight)));
   // GL counts rows from the bottom of the window while top counts from above. With a window 481
   // high and 256 rows read, top is 112 and the read starts at 481 - 368 = 113.
   const S32 glBottom = window.y - (top + S32(readHeight));

   const F32 r = shape->radius;
   glMatrixMode(GL_PROJECTION);
   glLoadIdentity();
   dgl::setOrtho(-r, r, -r, r, 1.0, 20.0 * r);
   glMatrixMode(GL_MODELVIEW);
   MatrixF view = camera;
   // The eye is set ten radii back from the shape's centre along the camera's second column,
   // replacing the camera's own position. The centre then lies at half the far distance of 20
   // radii. The matrix places the eye in the shape's space, so it is inverted below to become the
   // view.
   view[3] = shape->center.x - 10.0f * r * camera[1];
   view[7] = shape->center.y - 10.0f * r * camera[5];
   view[11] = shape->center.z - 10.0f * r * camera[9];
   MathRoutineTable.matrixInverse(view);
   dgl::loadMatrix(view);

   glDisable(GL_CULL_FACE);
   glDisable(GL_LIGHTING);
   glEnable(GL_DEPTH_TEST);
   glDepthFunc(GL_LEQUAL);

   glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
   glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
   render(currentDetail, intraDetail, nullptr);
   const std::unique_ptr<GBitmap> black = readRectangle(left, glBottom, readWidth, readHeight);
   glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
   glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
   render(currentDetail, intraDetail, nullptr);
   const std::unique_ptr<GBitmap> white = readRectangle(left, glBottom, readWidth, readHeight);
   glDisable(GL_DEPTH_TEST);
   glClearColor(savedClear[0], savedClear[1], savedClear[2], savedClear[3]);

   GBitmap* result = new GBitmap();
   result->allocate(GBitmap::RGBA, width, height, true);
   for (U32 y = 0; y < height; y++)
   {
      for (U32 x = 0; x < width; x++)
      {
         U32 sums[3] = {0, 0, 0};
         F32 coverage = 0.0f;
         U32 total = 0;
         U32 covered = 0;
         for (U32 sy = y * s; sy < y * s + s; sy++)
         {
            for (U32 sx = x * s; sx < x * s + s; sx++)
            {
               const U8* b = black->getAddress(sx, sy);
               const U8* w = white->getAddress(sx, sy);
               // Over black a texel reads colour times coverage, over white the uncovered part
               // adds up to 255 a channel. Sums of 150 and 534 give 765 + 150 - 534 = 381, about
               // half covered. The clamp holds blends that brighten or darken beyond this model.
               const S32 d = std::clamp(765 + (b[0] + b[1] + b[2]) - (w[0] + w[1] + w[2]), 0, 765);
               if (d != 0)
               {
                  sums[0] += b[0];
                  sums[1] += b[1];
                  sums[2] += b[2];
                  covered++;
               }
               coverage += F32(d) / 765.0f;
               total += U32(d);
            }
         }
         U8* out = result->getAddress(x, y);
         for (U32 c = 0; c < 3; c++)
         {
            // The black reading is already multiplied by coverage, so dividing by it restores the
            // full colour: four samples of 50 at half coverage give 200 / 2 = 100. Nearly empty
            // texels stay black instead of dividing by almost nothing.
            out[c] = coverage > 0.01f ? U8(std::min(255.0f, F32(sums[c]) / coverage)) : 0;
         }
         // Alpha averages over the touched samples only: one full sample among four gives 765 / 3
         // = 255.
         out[3] = covered > 0 ? U8(std::min<U32>(255, total / (3 * covered))) : 0;
      }
   }
   result->buildMipChain(false);
   return result;
}
