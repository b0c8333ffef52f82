// Drawing an emitter's live particles: one textured quad each, in immediate mode, with the
// corners the simulation left.
#include "O2D/o2dParticleEffect.h"
#include "O2D/o2dParticleEmitter.h"
#include "windows/glFunctions.h"

namespace
{
   // Compares exactly, with no tolerance: the answer just decides whether glColor4fv can be
   // skipped, so two nearly equal colours cost one extra call.
   bool sameColour(const ColorF& a, const ColorF& b)
   {
      return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
   }
}

void o2dParticleEmitter::renderParticles()
{
   const o2dParticleEffect* effect = mParentEffect;
   if (mLiveCount == 0 || !effect)
   {
      return;
   }
   const o2dImageMapDatablock* map = mImageMap.getObject();
   // Each particle plays its own animation, so the emitter's controller is asked here just to
   // learn whether there is an animation with an image map to draw from.
   if (mUsingAnimation)
   {
      const o2dAnimationDatablock* animation = mAnimationController.getAnimation();
      if (!animation || !animation->getImageMap())
      {
         return;
      }
   }
   else if (!o2dBaseDatablock::isValid(map))
   {
      return;
   }
   glMatrixMode(GL_MODELVIEW);
   glPushMatrix();
   if (mIntenseParticles)
   {
      glEnable(GL_BLEND);
      // Additive: the source times its alpha is added to what is already there, so overlaps
      // brighten. This choice wins over mBlending.
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
   }
   else if (mBlending)
   {
      glEnable(GL_BLEND);
      glBlendFunc(GLenum(mSrcBlendFactor), GLenum(mDstBlendFactor));
   }
   else
   {
      glDisable(GL_BLEND);
   }
   glEnable(GL_TEXTURE_2D);
   o2dImageMapDatablock::TexCoords coords;
   if (!mUsingAnimation)
   {
      // Without animation the particles share one frame, so one bind and one set of coordinates
      // serve the whole loop.
      coords = map->bindFrameArea(U32(mFrame));
   }
   if (mAttachPositionToEmitter)
   {
      const o2dPhysics& body = effect->getPhysics();
      // An attached emitter's particles hold positions relative to the effect. OpenGL applies the
      // last call first, so corners are turned about the effect's origin and then moved.
      glTranslatef(body.getRenderPosition().x, body.getRenderPosition().y, 0.0f);
      if (mAttachRotationToEmitter)
      {
         glRotatef(body.getRenderRotation(), 0.0f, 0.0f, 1.0f);
      }
   }
   // Zero is also the name used for a missing texture, so textureBound tells whether anything has
   // been bound yet.
   U32 boundTexture = 0;
   bool textureBound = false;
   ColorF colour;
   bool colourSet = false;
   // createParticle adds at mLive.prev, the newest end. Starting there draws the oldest last, over
   // the others.
   const ParticleLink* link = mFirstInFrontOrder ? mLive.prev : mLive.next;
   while (link != &mLive)
   {
      const Particle* particle = static_cast<const Particle*>(link);
      link = mFirstInFrontOrder ? link->prev : link->next;
      if (mUsingAnimation)
      {
         const TextureRef& texture = particle->animation.getCurrentTexture();
         const U32 name = texture ? texture.getGLName() : 0;
         if (!textureBound || name != boundTexture)
         {
            glBindTexture(GL_TEXTURE_2D, name);
            boundTexture = name;
            textureBound = true;
         }
         coords = particle->animation.getTexCoords();
      }
      if (!colourSet || !sameColour(colour, particle->colour))
      {
         colour = particle->colour;
         colourSet = true;
         const F32 channels[4] = {colour.red, colour.green, colour.blue, colour.alpha};
         glColor4fv(channels);
      }
      const o2dVector* corners = particle->corners;
      const F32 points[8] = {corners[0].x, corners[0].y, corners[1].x, corners[1].y,
                             corners[2].x, corners[2].y, corners[3].x, corners[3].y};
      glBegin(GL_QUADS);
      glTexCoord2f(coords.left, coords.top);
      glVertex2fv(points);
      glTexCoord2f(coords.right, coords.top);
      glVertex2fv(points + 2);
      glTexCoord2f(coords.right, coords.bottom);
      glVertex2fv(points + 4);
      glTexCoord2f(coords.left, coords.bottom);
      glVertex2fv(points + 6);
      glEnd();
   }
   glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
   glDisable(GL_TEXTURE_2D);
   glPopMatrix();
}
