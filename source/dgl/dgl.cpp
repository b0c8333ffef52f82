/*
 * Draws bitmaps, lines, rectangles and triangles with immediate-mode OpenGL, using colours and a
 * global alpha kept in one static state. Bitmaps and filled rectangles are offered to the batch
 * first and drawn directly if it declines; the other shapes flush the batch before drawing, which
 * keeps them in call order. Setting a clip rectangle installs a pixel-sized projection, while the
 * viewport, ortho and matrix setters tell the batch that this projection no longer holds.
 */
#include "dgl/dgl.h"

#include "dgl/dglBatch.h"
#include "dgl/textureManager.h"
#include "math/mMathFn.h"
#include "math/mMathRoutines.h"
#include "platform/platformWindow.h"
#include "windows/glFunctions.h"

namespace
{
   constexpr ColorI White(255, 255, 255, 255);

   // Settings that persist between draw calls. The default values are the starting state, and
   // resetForTests returns to them by assigning a fresh instance.
   struct DrawingState
   {
      ColorI bitmapModulation = White;
      ColorI textAnchor = White;
      ColorI savedText = White;
      F32 globalAlpha = 1.0f;
      RectI clipRect;
      RectI viewport;
      F64 ortho[6] = {};
   };

   DrawingState sState;

   ColorI clampedColor(ColorF color)
   {
      // The parameter is a copy, so clamping leaves the caller's colour unchanged.
      color.clamp();
      return ColorI::fromColorF(color);
   }

   void setBlendedUntextured(const ColorI& color)
   {
      // Queued draws must reach GL before the state changes below, or they would appear over this
      // later shape.
      dgl::batch::flush();
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDisable(GL_TEXTURE_2D);
      glColor4ub(color.red, color.green, color.blue, dgl::applyGlobalAlpha(color.alpha));
   }

   // The GL viewport rows count from the bottom of the window.
   void applyViewport(const RectI& rect)
   {
      // In a window 600 high, a rectangle at y 100 with height 200 gets the GL origin 600 - 300 =
      // 300.
      const S32 windowHeight = Platform::getWindowSize().y;
      glViewport(rect.point.x, windowHeight - (rect.point.y + rect.extent.y), rect.extent.x, rect.extent.y);
   }

   Point2F rotated(const MatrixF& rotation, F32 x, F32 y)
   {
      Point3F point(x, y, 0.0f);
      rotation.mulPoint(point);
      return Point2F(point.x, point.y);
   }
}

void dgl::setBitmapModulation(const ColorF& color)
{
   sState.bitmapModulation = clampedColor(color);
   // The anchor follows the bitmap colour here, whereas setTextModulation and
   // clearBitmapModulation change the drawing colour and leave the anchor as it was.
   sState.textAnchor = sState.bitmapModulation;
}

void dgl::setBitmapModulation(const ColorI& color)
{
   sState.bitmapModulation = color;
   sState.textAnchor = color;
}

void dgl::getBitmapModulation(ColorI* color)
{
   *color = sState.bitmapModulation;
}

void dgl::clearBitmapModulation()
{
   sState.bitmapModulation = White;
}

void dgl::setTextModulation(const ColorI& color)
{
   sState.bitmapModulation = color;
}

void dgl::setTextAnchorColor(const ColorF& color)
{
   sState.textAnchor = clampedColor(color);
}

void dgl::getTextAnchorColor(ColorI* color)
{
   *color = sState.textAnchor;
}

void dgl::setSavedTextColor(const ColorI& color)
{
   sState.savedText = color;
}

void dgl::getSavedTextColor(ColorI* color)
{
   *color = sState.savedText;
}

void dgl::setGlobalAlpha(F32 alpha)
{
   sState.globalAlpha = alpha;
}

F32 dgl::getGlobalAlpha()
{
   return sState.globalAlpha;
}

U8 dgl::applyGlobalAlpha(U8 alpha)
{
   const F32 scaled = F32(alpha) * sState.globalAlpha;
   // Written as a negation so that NaN also ends here, along with zero and negatives; none of them
   // reaches the cast.
   if (!(scaled > 0.0f))
   {
      return 0;
   }
   // Alpha 200 at a global alpha of 0.5 gives 100; at 2.0 it would be 400 and is held at 255.
   return scaled >= 255.0f ? 255 : U8(scaled);
}

// The angle is in radians. The matrix is built through the replaceable math routine table.
MatrixF dgl::rotationAboutZ(F32 angle)
{
   MatrixF rotation;
   MathRoutineTable.matrixFromEuler(Point3F(0.0f, 0.0f, angle), rotation);
   return rotation;
}

void dgl::drawBitmapStretchRegion(const TextureRecord* texture, const RectI& dstRect, const RectI& srcRect,
                                  F32 spin)
{
   // Checked before the texture is dereferenced, which lets drawBitmapRegion pass a null texture
   // straight on.
   if (dstRect.extent.x <= 0 || dstRect.extent.y <= 0 || texture == nullptr)
   {
      return;
   }
   // Coordinates are fractions of the texture, not of the bitmap inside it: the right edge of a
   // 100-texel bitmap in a 128-texel texture lies at 0.78125.
   const F32 texWidth = F32(texture->texWidth);
   const F32 texHeight = F32(texture->texHeight);
   const F32 left = F32(srcRect.point.x) / texWidth;
   const F32 right = F32(srcRect.point.x + srcRect.extent.x) / texWidth;
   const F32 top = F32(srcRect.point.y) / texHeight;
   const F32 bottom = F32(srcRect.point.y + srcRect.extent.y) / texHeight;

   const F32 x1 = F32(dstRect.point.x);
   const F32 y1 = F32(dstRect.point.y);
   const F32 x2 = x1 + F32(dstRect.extent.x);
   const F32 y2 = y1 + F32(dstRect.extent.y);
   Point2F corners[4] = {Point2F(x1, y1), Point2F(x2, y1), Point2F(x1, y2), Point2F(x2, y2)};
   if (spin != 0.0f)
   {
      // This spin is in degrees and is converted here.
      const MatrixF rotation = rotationAboutZ(spin * M_PI_F / 180.0f);
      const F32 halfWidth = F32(dstRect.extent.x) / 2.0f;
      const F32 halfHeight = F32(dstRect.extent.y) / 2.0f;
      const Point2F centre(x1 + halfWidth, y1 + halfHeight);
      const F32 offsets[4][2] = {{-halfWidth, halfHeight},
                                 {halfWidth, halfHeight},
                                 {-halfWidth, -halfHeight},
                                 {halfWidth, -halfHeight}};
      for (U32 i = 0; i < 4; i++)
      {
         const Point2F turned = rotated(rotation, offsets[i][0], offsets[i][1]);
         corners[i] = Point2F(centre.x + turned.x, centre.y + turned.y);
      }
   }

   const ColorI& modulation = sState.bitmapModulation;
   const ColorI color(modulation.red, modulation.green, modulation.blue, applyGlobalAlpha(modulation.alpha));
   if (batch::isOpen())
   {
      // The corners are stored row by row, but a fan needs them around the perimeter; in stored
      // order its triangles would overlap and leave a gap. The direct path below uses the same
      // order.
      const Point2F fan[4] = {corners[2], corners[3], corners[1], corners[0]};
      const Point2F texCoords[4] = {Point2F(left, bottom), Point2F(right, bottom), Point2F(right, top),
                                    Point2F(left, top)};
      // A true result means the batch has taken the draw; otherwise it goes on to the direct path.
      if (batch::queueBitmap(texture->texGLName, color, fan, texCoords))
      {
         return;
      }
   }
   glDisable(GL_LIGHTING);
   glEnable(GL_TEXTURE_2D);
   glBindTexture(GL_TEXTURE_2D, texture->texGLName);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glColor4ub(color.red, color.green, color.blue, color.alpha);
   glBegin(GL_TRIANGLE_FAN);
   glTexCoord2f(left, bottom);
   glVertex2f(corners[2].x, corners[2].y);
   glTexCoord2f(right, bottom);
   glVertex2f(corners[3].x, corners[3].y);
   glTexCoord2f(right, top);
   glVertex2f(corners[1].x, corners[1].y);
   glTexCoord2f(left, top);
   glVertex2f(corners[0].x, corners[0].y);
   glEnd();

   // Blending and texturing are left off, so later code that needs either must enable it itself.
   glDisable(GL_BLEND);
   glDisable(GL_TEXTURE_2D);
}

void dgl::drawBitmap(const TextureRecord* texture, const Point2I& point)
{
   if (texture == nullptr)
   {
      return;
   }
   // Uses the bitmap size, so any texture area beyond the bitmap stays out of the picture.
   const RectI whole(0, 0, S32(texture->bitmapWidth), S32(texture->bitmapHeight));
   drawBitmapStretchRegion(texture, RectI(point, whole.extent), whole);
}

void dgl::drawBitmapStretch(const TextureRecord* texture, const RectI& dstRect, F32 spin)
{
   if (texture == nullptr)
   {
      return;
   }
   drawBitmapStretchRegion(texture, dstRect,
                           RectI(0, 0, S32(texture->bitmapWidth), S32(texture->bitmapHeight)), spin);
}

void dgl::drawBitmapRegion(const TextureRecord* texture, const Point2I& point, const RectI& srcRect)
{
   drawBitmapStretchRegion(texture, RectI(point, srcRect.extent), srcRect);
}

void dgl::drawLine(S32 x1, S32 y1, S32 x2, S32 y2, const ColorI& color)
{
   setBlendedUntextured(color);
   glBegin(GL_LINES);
   // The half offset puts the ends on pixel centres; on whole coordinates they would lie on pixel
   // borders, where rounding picks the row or column.
   glVertex2f(F32(x1) + 0.5f, F32(y1) + 0.5f);
   glVertex2f(F32(x2) + 0.5f, F32(y2) + 0.5f);
   glEnd();
}

void dgl::drawLinePoints(const Point2I& start, const Point2I& end, const ColorI& color)
{
   drawLine(start.x, start.y, end.x, end.y, color);
}

void dgl::drawRectCorners(const Point2I& upperLeft, const Point2I& lowerRight, const ColorI& color)
{
   setBlendedUntextured(color);
   // Both corners are inclusive: the outline runs through the lowerRight pixel itself.
   const F32 left = F32(upperLeft.x) + 0.5f;
   const F32 top = F32(upperLeft.y) + 0.5f;
   const F32 right = F32(lowerRight.x) + 0.5f;
   const F32 bottom = F32(lowerRight.y) + 0.5f;
   glBegin(GL_LINE_LOOP);
   glVertex2f(left, top);
   glVertex2f(right, top);
   glVertex2f(right, bottom);
   glVertex2f(left, bottom);
   glEnd();
}

void dgl::drawRect(const RectI& rect, const ColorI& color)
{
   // The 1 comes off because the corners are inclusive: x 5 with width 10 covers columns 5 to 14.
   drawRectCorners(rect.point, Point2I(rect.point.x + rect.extent.x - 1, rect.point.y + rect.extent.y - 1),
                   color);
}

void dgl::drawRectFillCorners(const Point2I& upperLeft, const Point2I& lowerRight, const ColorI& color)
{
   // The batch gets a colour with global alpha already applied. The direct path passes the raw
   // colour, since setBlendedUntextured applies the alpha itself and would otherwise do so twice.
   if (batch::queueFill(upperLeft, lowerRight,
                        ColorI(color.red, color.green, color.blue, applyGlobalAlpha(color.alpha))))
   {
      return;
   }
   setBlendedUntextured(color);
   glRecti(upperLeft.x, upperLeft.y, lowerRight.x, lowerRight.y);
}

void dgl::drawRectFill(const RectI& rect, const ColorI& color)
{
   // Nothing is subtracted, unlike in drawRect, because a fill stops at its far edge: x 5 with
   // width 10 ends at 15 and covers columns 5 to 14.
   drawRectFillCorners(rect.point, Point2I(rect.point.x + rect.extent.x, rect.point.y + rect.extent.y),
                       color);
}

void dgl::drawTriangleFill(const Point2I& a, const Point2I& b, const Point2I& c, const ColorI& color)
{
   setBlendedUntextured(color);
   glBegin(GL_TRIANGLES);
   glVertex2i(a.x, a.y);
   glVertex2i(b.x, b.y);
   glVertex2i(c.x, c.y);
   glEnd();
}

void dgl::drawRotatedSquare(const Point2F& centre, F32 size, F32 spin)
{
   // No texture, colour or blend state is set here, so the square takes whatever the caller has
   // set up in GL.
   batch::flush();
   // This spin goes on unconverted and so is in radians, unlike the degrees of
   // drawBitmapStretchRegion.
   const MatrixF rotation = rotationAboutZ(spin);
   const F32 half = size / 2.0f;
   const F32 corners[4][4] = {{0.0f, 0.0f, -half, -half},
                              {0.0f, 1.0f, -half, half},
                              {1.0f, 1.0f, half, half},
                              {1.0f, 0.0f, half, -half}};
   glBegin(GL_TRIANGLE_FAN);
   for (const auto& corner : corners)
   {
      const Point2F turned = rotated(rotation, corner[2], corner[3]);
      glTexCoord2f(corner[0], corner[1]);
      glVertex2f(centre.x + turned.x, centre.y + turned.y);
   }
   glEnd();
}

void dgl::batch::applyClipProjection(const RectI& rect)
{
   glMatrixMode(GL_PROJECTION);
   glLoadIdentity();
   // Passing the height as bottom and 0 as top makes y grow downwards. The translation then moves
   // the rectangle's top to 0: with y 50 and height 100, a vertex at 50 lands on the top edge and
   // one at 150 on the bottom.
   glOrtho(F64(rect.point.x), F64(rect.point.x + rect.extent.x), F64(rect.extent.y), 0.0, 0.0, 1.0);
   glTranslatef(0.0f, F32(-rect.point.y), 0.0f);
   // Any earlier modelview transform is lost, and modelview stays the current matrix mode.
   glMatrixMode(GL_MODELVIEW);
   glLoadIdentity();
   applyViewport(rect);
}

void dgl::setClipRect(const RectI& rect)
{
   // Waiting draws keep the clip rectangles they were queued under.
   batch::applyClipProjection(rect);
   // Marks the projection as coming from the clip rectangle, until a viewport, ortho or matrix
   // call withdraws it.
   batch::setClipProjection(true);
   sState.clipRect = rect;
}

RectI dgl::getClipRect()
{
   return sState.clipRect;
}

void dgl::setViewport(const RectI& rect)
{
   batch::setClipProjection(false);
   sState.viewport = rect;
   applyViewport(rect);
}

void dgl::getViewport(RectI* rect)
{
   *rect = sState.viewport;
}

void dgl::setOrtho(F64 left, F64 right, F64 bottom, F64 top, F64 nearDistance, F64 farDistance)
{
   batch::setClipProjection(false);
   const F64 values[6] = {left, right, bottom, top, nearDistance, farDistance};
   for (U32 i = 0; i < 6; i++)
   {
      sState.ortho[i] = values[i];
   }
   // glOrtho multiplies the current matrix, so the caller chooses the matrix mode and loads the
   // identity first if it wants a fresh projection.
   glOrtho(left, right, bottom, top, nearDistance, farDistance);
   // Listed by columns, this turns (x, y, z) into (x, z, -y), so z points up on screen and y runs
   // into it.
   static const F32 zUp[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f,
                               0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  1.0f};
   glMultMatrixf(zUp);
}

void dgl::loadMatrix(const MatrixF& matrix)
{
   batch::setClipProjection(false);
   // GL expects column-major order. The transpose works in place, so it is done on a copy to spare
   // the caller's matrix.
   MatrixF columnMajor = matrix;
   MathRoutineTable.matrixTranspose(columnMajor);
   glLoadMatrixf(columnMajor.m);
}

void dgl::multMatrix(const MatrixF& matrix)
{
   batch::setClipProjection(false);
   MatrixF columnMajor = matrix;
   MathRoutineTable.matrixTranspose(columnMajor);
   glMultMatrixf(columnMajor.m);
}

void dgl::getModelview(MatrixF* matrix)
{
   glGetFloatv(GL_MODELVIEW_MATRIX, matrix->m);
   // Undoes GL's column order, so a matrix given to loadMatrix in modelview mode comes back in its
   // own layout.
   MathRoutineTable.matrixTranspose(*matrix);
}

void dgl::resetForTests()
{
   // Resets this state alone; GL and the batch keep theirs.
   sState = DrawingState();
}
