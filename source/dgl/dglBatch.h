#pragma once
// The queue behind dgl::DrawBatch: bitmaps, fills and glyph runs wait here while a batch is open
// and are drawn grouped by texture. The software renderer copies its whole shader state for every
// draw whose state differs from the one before, so a list whose rows alternate between a skin and
// a font paid that copy for every piece of every row.

#include "math/color.h"
#include "math/mPoint.h"
#include "math/mRect.h"
#include "platform/types.h"

namespace dgl::batch
{
   // One corner as the vertex arrays read it, 20 bytes; glyph runs arrive in this form.
   struct Vertex
   {
      F32 x;
      F32 y;
      F32 u;
      F32 v;
      U8 color[4];
   };
   static_assert(sizeof(Vertex) == 20);

   // Turns on the vertex, colour and texture-coordinate arrays, reading from vertices.
   void enableVertexArrays(const Vertex* vertices);

   bool isOpen();
   // Draws what waits; everything in the library that reaches GL otherwise calls it first.
   void flush();
   // The clip rectangle's projection was made current, or another one was.
   void setClipProjection(bool current);

   // Each queues the draw and is true, or is false and the caller draws it at once: outside a
   // batch, under a projection of another kind, or where the draw reaches past the clip rectangle
   // (which only its own projection's viewport clips away).
   // The corners in the order of the bitmap's triangle fan; the colour has the global alpha.
   bool queueBitmap(U32 texture, const ColorI& color, const Point2F corners[4], const Point2F texCoords[4]);
   bool queueFill(const Point2I& upperLeft, const Point2I& lowerRight, const ColorI& color);
   // count quads of four corners each, drawn as GL_QUADS.
   bool queueGlyphs(U32 texture, const Vertex* vertices, U32 count);

   // The projection and viewport of a clip rectangle, from dgl.cpp.
   void applyClipProjection(const RectI& rect);
}
