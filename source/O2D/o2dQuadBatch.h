#pragma once
// Quads queued by drawing classes, drawn together when the scene render flushes after each layer.

#include "math/color.h"
#include "platform/types.h"

#include <vector>

class o2dTexturedQuadBatch;

class o2dQuadBatch
{
public:
   virtual ~o2dQuadBatch() = default;

   // The one batch of the scene's own drawing classes.
   static o2dTexturedQuadBatch& staticInstance();

   // Draws the queued quads, if any, and empties the batch.
   void flush();

protected:
   virtual void drawQueued() {}

   U32 mQueuedQuads = 0;
};

// Textured quads with the state they are drawn in. While a scene render has it open, objects
// that draw one textured quad each (sprites) queue them here instead of drawing them: quads in
// the same state go to GL in one run, which serves every scene of many sprites sharing texture
// pages. A quad in another state draws the queued ones first, and the render flushes before any
// object that does not queue, so the order on screen is the order of drawing.
class o2dTexturedQuadBatch : public o2dQuadBatch
{
public:
   struct State
   {
      U32 texture = 0;
      bool blending = false;
      S32 srcFactor = 0;
      S32 dstFactor = 0;
      ColorF color;

      bool operator==(const State& other) const
      {
         return texture == other.texture && blending == other.blending && srcFactor == other.srcFactor &&
                dstFactor == other.dstFactor && color == other.color;
      }
   };

   void open() { mOpen = true; }
   // Flushes what is queued first.
   void close();
   bool isOpen() const { return mOpen; }
   // Corners as (x, y) pairs in drawing order, with the texture's left, top, right and bottom.
   void queueQuad(const State& state, const F32 (&corners)[8], F32 left, F32 top, F32 right, F32 bottom);

protected:
   void drawQueued() override;

private:
   bool mOpen = false;
   State mState;
   // Per vertex: u, v, x, y.
   std::vector<F32> mVertices;
};

// Adds the batch to the process-wide list that flushQuadBatches walks in order.
void registerQuadBatch(o2dQuadBatch* batch);
void flushQuadBatches();
