#include "O2D/o2dQuadBatch.h"

#include "core/tVector.h"

namespace
{
   Vector<o2dQuadBatch*>& quadBatchList()
   {
      static Vector<o2dQuadBatch*> list;
      return list;
   }
}

o2dQuadBatch& o2dQuadBatch::staticInstance()
{
   static o2dQuadBatch batch;
   return batch;
}

void o2dQuadBatch::flush()
{
   if (mQueuedQuads != 0)
   {
      drawQueued();
      mQueuedQuads = 0;
   }
}

void registerQuadBatch(o2dQuadBatch* batch)
{
   quadBatchList().push_back(batch);
}

void flushQuadBatches()
{
   for (o2dQuadBatch* batch : quadBatchList())
   {
      batch->flush();
   }
}
