#pragma once
// Quads queued by drawing classes, drawn together when the scene render flushes after each layer.

#include "platform/types.h"

class o2dQuadBatch
{
public:
   virtual ~o2dQuadBatch() = default;

   // The one batch of the scene's own drawing classes.
   static o2dQuadBatch& staticInstance();

   // Draws the queued quads, if any, and empties the batch.
   void flush();

protected:
   virtual void drawQueued() {}

   U32 mQueuedQuads = 0;
};

// Adds the batch to the process-wide list that flushQuadBatches walks in order.
void registerQuadBatch(o2dQuadBatch* batch);
void flushQuadBatches();
