/*
 * Draws one textured quad at a scene object's world corners, queueing it in the shared quad batch
 * while that is open and otherwise sending it straight to OpenGL.
 */
#include "O2D/o2dSpriteQuad.h"

#include "O2D/o2dQuadBatch.h"
#include "O2D/o2dSceneObject.h"
#include "windows/glFunctions.h"

void drawSpriteQuad(const o2dSceneObject& object, U32 texture, const o2dImageMapDatablock::TexCoords& coords)
{
   const o2dVector* corners = object.getWorldCorners();
   o2dTexturedQuadBatch& batch = o2dQuadBatch::staticInstance();
   if (batch.isOpen())
   {
      o2dTexturedQuadBatch::State state;
      state.texture = texture;
      state.blending = object.getBlendingEnabled();
      // The factors and colour matter only with blending on; otherwise the state keeps its
      // defaults.
      if (state.blending)
      {
         state.srcFactor = object.getSrcBlendFactor();
         state.dstFactor = object.getDstBlendFactor();
         state.color = object.getBlendColor();
      }
      const F32 points[8] = {corners[0].x, corners[0].y, corners[1].x, corners[1].y,
                             corners[2].x, corners[2].y, corners[3].x, corners[3].y};
      batch.queueQuad(state, points, coords.left, coords.top, coords.right, coords.bottom);
      // Returning here keeps a queued quad from being drawn a second time below.
      return;
   }
   glEnable(GL_TEXTURE_2D);
   glBindTexture(GL_TEXTURE_2D, texture);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   object.setBlendOptions();
   glBegin(GL_QUADS);
   // Corners 0 to 3 pair with left top, right top, right bottom and left bottom; changing one
   // order alone would twist the image.
   glTexCoord2f(coords.left, coords.top);
   glVertex2f(corners[0].x, corners[0].y);
   glTexCoord2f(coords.right, coords.top);
   glVertex2f(corners[1].x, corners[1].y);
   glTexCoord2f(coords.right, coords.bottom);
   glVertex2f(corners[2].x, corners[2].y);
   glTexCoord2f(coords.left, coords.bottom);
   glVertex2f(corners[3].x, corners[3].y);
   glEnd();
   glDisable(GL_TEXTURE_2D);
}
