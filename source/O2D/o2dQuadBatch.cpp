/*
 * Collects textured quads that share one drawing state and draws them in a single OpenGL run.
 * Queued vertices wait until the state changes or the batch is flushed or closed. Registered
 * batches can also be flushed together, in the order they were registered.
 */
#include "O2D/o2dQuadBatch.h"

#include "core/tVector.h"
#include "windows/glFunctions.h"

namespace
{
   Vector<o2dQuadBatch*>& quadBatchList()
   {
      // Built on first use, so a batch can register during static initialisation. The list does
      // not own its batches: each must outlive the last flush.
      static Vector<o2dQuadBatch*> list;
      return list;
   }
}

o2dTexturedQuadBatch& o2dQuadBatch::staticInstance()
{
   static o2dTexturedQuadBatch batch;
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

void o2dTexturedQuadBatch::close()
{
   flush();
   mOpen = false;
}

void o2dTexturedQuadBatch::queueQuad(const State& state, const F32 (&corners)[8], F32 left, F32 top,
                                     F32 right, F32 bottom)
{
   // The waiting quads must be drawn before mState is replaced, since drawQueued draws with
   // mState.
   if (mQueuedQuads != 0 && !(state == mState))
   {
      flush();
   }
   mState = state;
   const F32 u[4] = {left, right, right, left};
   const F32 v[4] = {top, top, bottom, bottom};
   for (U32 i = 0; i < 4; ++i)
   {
      // Each vertex takes four floats, u, v, x, y, the stride drawQueued steps by.
      mVertices.insert(mVertices.end(), {u[i], v[i], corners[2 * i], corners[2 * i + 1]});
   }
   mQueuedQuads++;
}

void o2dTexturedQuadBatch::drawQueued()
{
   glEnable(GL_TEXTURE_2D);
   glBindTexture(GL_TEXTURE_2D, mState.texture);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   if (mState.blending)
   {
      glEnable(GL_BLEND);
      glBlendFunc(GLenum(mState.srcFactor), GLenum(mState.dstFactor));
      glColor4f(mState.color.red, mState.color.green, mState.color.blue, mState.color.alpha);
   }
   else
   {
      glDisable(GL_BLEND);
      glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
   }
   glBegin(GL_QUADS);
   for (size_t i = 0; i < mVertices.size(); i += 4)
   {
      glTexCoord2f(mVertices[i], mVertices[i + 1]);
      glVertex2f(mVertices[i + 2], mVertices[i + 3]);
   }
   glEnd();
   glDisable(GL_TEXTURE_2D);
   mVertices.clear();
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
