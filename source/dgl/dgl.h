#pragma once
// The immediate-mode drawing library: bitmaps, lines, rectangles, the clip rectangle with its
// projection, the viewport and matrices, and the colour state that tints bitmaps and text.
// Coordinates are window pixels, y growing downwards once a clip rectangle is set. Main thread
// only.

#include "math/color.h"
#include "math/mMatrix.h"
#include "math/mRect.h"
#include "platform/types.h"

class GFont;
struct TextureRecord;

namespace dgl
{
   // Clamped, stored as both the bitmap modulation and the text anchor colour.
   void setBitmapModulation(const ColorF& color);
   void setBitmapModulation(const ColorI& color);
   void getBitmapModulation(ColorI* color);
   void clearBitmapModulation();
   // The modulation colour alone, as text colour codes choose it.
   void setTextModulation(const ColorI& color);
   void setTextAnchorColor(const ColorF& color);
   void getTextAnchorColor(ColorI* color);
   // The colour text colour codes 16 and 17 save and restore.
   void setSavedTextColor(const ColorI& color);
   void getSavedTextColor(ColorI* color);
   // Multiplied into the alpha of every colour the primitives emit.
   void setGlobalAlpha(F32 alpha);
   F32 getGlobalAlpha();
   // trunc(alpha x global alpha).
   U8 applyGlobalAlpha(U8 alpha);

   // srcRect in texels of the bitmap, dstRect in pixels, spin in degrees. A non-zero spin turns
   // the picture upside down as well, which callers of spun bitmaps expect.
   void drawBitmapStretchRegion(const TextureRecord* texture, const RectI& dstRect, const RectI& srcRect,
                                F32 spin = 0.0f);
   void drawBitmap(const TextureRecord* texture, const Point2I& point);
   void drawBitmapStretch(const TextureRecord* texture, const RectI& dstRect, F32 spin = 0.0f);
   void drawBitmapRegion(const TextureRecord* texture, const Point2I& point, const RectI& srcRect);

   void drawLine(S32 x1, S32 y1, S32 x2, S32 y2, const ColorI& color);
   void drawLinePoints(const Point2I& start, const Point2I& end, const ColorI& color);
   void drawRectCorners(const Point2I& upperLeft, const Point2I& lowerRight, const ColorI& color);
   // Outline through (x, y) and (x + width - 1, y + height - 1).
   void drawRect(const RectI& rect, const ColorI& color);
   void drawRectFillCorners(const Point2I& upperLeft, const Point2I& lowerRight, const ColorI& color);
   // Fills (x, y) to (x + width, y + height).
   void drawRectFill(const RectI& rect, const ColorI& color);
   // The arrows of drop-down lists and submenus.
   void drawTriangleFill(const Point2I& a, const Point2I& b, const Point2I& c, const ColorI& color);
   // The bound texture on a square turned by spin radians; no other state changes.
   void drawRotatedSquare(const Point2F& centre, F32 size, F32 spin);

   // Text at point (the top-left of its line) in font, with colour codes choosing among the
   // entries of colorTable up to maxColorIndex; rotation in degrees turns the line about point.
   // The result is the pen advance in pixels; n counts UTF-16 code units, control codes
   // included. The last colour a code chose stays as the bitmap modulation colour.
   U32 drawText(GFont* font, const Point2I& point, const UTF8* text, const ColorI* colorTable = nullptr,
                F32 rotation = 0.0f);
   U32 drawTextUTF8(GFont* font, const Point2I& point, const UTF8* text, U32 n, const ColorI* colorTable,
                    U32 maxColorIndex, F32 rotation = 0.0f);
   U32 drawTextUTF16(GFont* font, const Point2I& point, const UTF16* text, U32 n, const ColorI* colorTable,
                     U32 maxColorIndex, F32 rotation = 0.0f);

   // While one is open, bitmaps, fills and text wait, and are drawn when the outermost closes or
   // before anything else in this library reaches GL. They are drawn a texture at a time: a draw
   // moves ahead of later ones only past draws whose pixels it does not share, so the picture is
   // the one drawn in order. Code inside a batch draws through this library alone.
   class DrawBatch
   {
   public:
      DrawBatch();
      ~DrawBatch();
      DrawBatch(const DrawBatch&) = delete;
      DrawBatch& operator=(const DrawBatch&) = delete;
   };

   void setClipRect(const RectI& rect);
   RectI getClipRect();
   void setViewport(const RectI& rect);
   void getViewport(RectI* rect);
   // Then turns the z-up world so that z points up the screen.
   void setOrtho(F64 left, F64 right, F64 bottom, F64 top, F64 nearDistance, F64 farDistance);
   void loadMatrix(const MatrixF& matrix);
   void multMatrix(const MatrixF& matrix);
   void getModelview(MatrixF* matrix);

   // The rotation about z by angle radians, as bitmaps and text turn.
   MatrixF rotationAboutZ(F32 angle);

   // Every piece of state back to its start.
   void resetForTests();
}
