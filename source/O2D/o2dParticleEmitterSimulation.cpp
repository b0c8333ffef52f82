// The particles of an emitter: the pool of 16-node blocks, emission, births with their fixed
// order of draws from the 2D layer's generator, the life graphs, motion, interpolation between
// ticks and per-particle collisions. Every random number comes from gO2DRandom.
#include "O2D/o2dParticleEffect.h"
#include "O2D/o2dParticleEmitter.h"
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dTransforms.h"
#include "console/console.h"
#include "math/mRandom.h"
#include "platform/profiler.h"

#include <cmath>

namespace
{
   // low + r x (high - low), one draw.
   F32 randomRange(F32 low, F32 high)
   {
      // The draw happens even when low equals high, so a zero-width range still moves the
      // generator on by one.
      const F32 r = gO2DRandom.nextFloat();
      return low + r * (high - low);
   }

   // Between a and b, whichever is larger: their value without a draw when they are equal.
   F32 randomBetween(F32 a, F32 b)
   {
      const F32 low = a < b ? a : b;
      const F32 high = a < b ? b : a;
      return low == high ? low : randomRange(low, high);
   }

   // The limits are those of the graph's value range, not of its keys. The lower limit is tested
   // last, so it would win if the two ever crossed.
   F32 clampToGraph(F32 value, const o2dGraphField& graph)
   {
      if (value > graph.getMaxValue())
      {
         value = graph.getMaxValue();
      }
      if (value < graph.getMinValue())
      {
         value = graph.getMinValue();
      }
      return value;
   }

   // The quad matrix of rotation degrees and size: the transpose of the scene object's rotation
   // matrix for the same angle, with the size applied.
   o2dMatrix quadMatrix(F32 degrees, const o2dVector& size)
   {
      // For 90 degrees and a size of (2, 1), a is minus a quarter turn, c is 0 and s is -1, which
      // gives the cells 0, 1, -2, 0. Each column of the pair layout carries one size component, so
      // width and height scale the template before it is turned.
      const F32 a = -degrees * M_PI_F / 180.0f;
      const F32 c = mCosF(a);
      const F32 s = mSinF(a);
      return o2dMatrix{{c * size.x, -s * size.y, s * size.x, c * size.y}};
   }
}

// ---- Pool -----------------------------------------------------------------------------------------

void o2dParticleEmitter::allocateParticleBlock()
{
   Particle* block = new Particle[ParticleBlockSize];
   mBlocks.push_back(block);
   // Runs from the last node to the first, so the free list hands out index 0 first and then goes
   // up through the block. Free nodes are chained by next alone; their prev means nothing.
   for (U32 index = ParticleBlockSize; index-- > 0;)
   {
      block[index].next = mFreeList;
      mFreeList = &block[index];
   }
}

// Takes a node from the free list, links it in as the newest live particle and gives it its birth
// values. Returns null once MaxLiveParticles are alive. It needs a parent effect, because
// configureParticle dereferences mParentEffect without a test.
o2dParticleEmitter::Particle* o2dParticleEmitter::createParticle()
{
   if (mLiveCount >= MaxLiveParticles)
   {
      return nullptr;
   }
   if (!mFreeList)
   {
      allocateParticleBlock();
   }
   Particle* particle = static_cast<Particle*>(mFreeList);
   mFreeList = mFreeList->next;
   // mLive is the sentinel of a circular list: mLive.next is the oldest particle and mLive.prev
   // the newest. An empty list points at itself, so these four links need no special case for the
   // first particle.
   particle->prev = mLive.prev;
   particle->next = &mLive;
   mLive.prev->next = particle;
   mLive.prev = particle;
   mLiveCount++;
   configureParticle(*particle);
   return particle;
}

// The particle must be in the live list. Its next is reused for the free list, so a loop over live
// particles has to step past the node before calling this. The memory stays with its block for the
// next birth.
void o2dParticleEmitter::freeParticle(Particle* particle)
{
   particle->prev->next = particle->next;
   particle->next->prev = particle->prev;
   particle->next = mFreeList;
   mFreeList = particle;
   mLiveCount--;
}

void o2dParticleEmitter::clearParticles()
{
   while (mLive.next != &mLive)
   {
      freeParticle(static_cast<Particle*>(mLive.next));
   }
}

void o2dParticleEmitter::destroyParticlePool()
{
   // Clearing first brings mLive back to pointing at itself and the count to zero; otherwise the
   // sentinel would still link into the blocks deleted below.
   clearParticles();
   for (Particle* block : mBlocks)
   {
      delete[] block;
   }
   mBlocks.clear();
   mFreeList = nullptr;
}

void o2dParticleEmitter::playEmitter(bool resetParticles)
{
   // Drops the emission time left over from an earlier run, so a restart does not begin with part
   // of a birth already earned.
   mEmissionAccumulator = 0.0f;
   if (resetParticles)
   {
      clearParticles();
   }
   mEmitterPaused = false;
}

void o2dParticleEmitter::stopEmitter()
{
   mEmitterPaused = true;
   // A single particle does not die of age in integrateEmitter, so it has to be removed here.
   // Particles of other emitters live out their lifetimes after the stop.
   if (mSingleParticle)
   {
      clearParticles();
   }
}

// ---- Tick -----------------------------------------------------------------------------------------

void o2dParticleEmitter::integrateEmitter(F32 elapsed, o2dDebugStats& stats)
{
   const o2dParticleEffect* effect = mParentEffect;
   if (!effect || !isInitialised())
   {
      return;
   }
   PROFILE_START(O2D_o2dParticleEmitter_integrateEmitter);
   // Goes from newest to oldest. integrateParticle may draw random numbers for each particle, so
   // the direction of the walk decides which particle gets which number.
   for (ParticleLink* link = mLive.prev; link != &mLive;)
   {
      Particle* particle = static_cast<Particle*>(link);
      link = link->prev;
      particle->age += elapsed;
      // A zero lifetime is caught here, before the division below. A single particle goes on past
      // its lifetime, so the normalised age handed to its life graphs can exceed 1.
      if (particle->lifetime == 0.0f || (!mSingleParticle && particle->age > particle->lifetime))
      {
         freeParticle(particle);
         continue;
      }
      integrateParticle(*particle, particle->age / particle->lifetime, elapsed);
   }
   if (!mEmitterPaused)
   {
      if (mSingleParticle)
      {
         if (mLiveCount == 0)
         {
            createParticle();
         }
      }
      else
      {
         // The quantity graphs are read at the effect's age, as are the birth values in
         // configureParticle; the life graphs are read at the particle's normalised age.
         const F32 t = effect->getEffectAge();
         mEmissionAccumulator += elapsed;
         const F32 base = mGraphs.quantityBase.getGraphValue(t);
         const F32 half = mGraphs.quantityVariation.getGraphValue(t) * 0.5f;
         const F32 scale = effect->getGraphs().quantityScale.getGraphValue(t) *
                           Con::getFloatVariable("$pref::O2D::particleEngineQuantityScale", 1.0f);
         const F32 r = gO2DRandom.nextFloat();
         // The variation is spread evenly around the base. With base 10, variation 4, scale 1 and
         // r 0.75, half is 2 and the rate is 10 + (-2 + 0.75 x 4) = 11, then held to the range of
         // quantityBase.
         const F32 rate = clampToGraph((base + (-half + r * (half + half))) * scale, mGraphs.quantityBase);
         // The accumulator holds time, not particles. At a rate of 10 with 0.25 stored, 2.5 is
         // floored to 2 births, which use up 0.2 and leave 0.05 for the next tick. A rate of zero
         // gives no births and so never reaches the division.
         const F32 births = std::floor(mEmissionAccumulator * rate);
         if (births >= 1.0f)
         {
            mEmissionAccumulator -= births / rate;
            // Rounding in the subtraction can leave a tiny or negative remainder; it is set to
            // zero so it does not build up over the ticks.
            if (mEmissionAccumulator < 0.0f || std::fabs(mEmissionAccumulator) < O2D_EPSILON)
            {
               mEmissionAccumulator = 0.0f;
            }
            // The limit is applied while the number is still a float, so a very large birth count
            // is cut down before it becomes a U32. Births that find no room are lost, since their
            // time was already taken from the accumulator.
            const F32 room = F32(MaxLiveParticles - mLiveCount);
            const U32 count = U32(births < room ? births : room);
            for (U32 index = 0; index < count; index++)
            {
               createParticle();
            }
         }
      }
   }
   stats.particlesFree += getPoolCapacity();
   stats.particlesUsed += mLiveCount;
   PROFILE_END();
}

o2dVector o2dParticleEmitter::birthPosition(const o2dParticleEffect& effect) const
{
   const o2dPhysics& body = effect.getPhysics();
   // A single particle is born at the effect's point whatever the emitter type says.
   const S32 type = mSingleParticle ? TypePoint : mEmitterType;
   if (type == TypePoint)
   {
      // An attached emitter keeps positions relative to the effect: renderParticles adds the
      // effect's position when drawing, so adding it here too would count it twice.
      return mAttachPositionToEmitter ? o2dVector() : body.getPosition();
   }
   const o2dVector* corners = effect.getLocalCorners();
   const o2dVector& p0 = corners[0];
   const o2dVector& p1 = corners[1];
   const o2dVector& p3 = corners[3];
   o2dVector local;
   switch (type)
   {
   case TypeLineX:
      local.x = randomBetween(p0.x, p1.x);
      local.y = (p3.y + p0.y) * 0.5f;
      break;
   case TypeLineY:
      local.x = (p1.x + p0.x) * 0.5f;
      local.y = randomBetween(p0.y, p3.y);
      break;
   default:
      // y is drawn before x. Swapping these two lines would give different positions for the same
      // generator state. This case also takes any type value not named above.
      local.y = randomBetween(p0.y, p3.y);
      local.x = randomBetween(p0.x, p1.x);
      break;
   }
   // With both attachments the renderer turns and moves the point, so it stays in the effect's own
   // frame. With position alone attached, the rotation is applied below but the offset is zero.
   if (mAttachPositionToEmitter && mAttachRotationToEmitter)
   {
      return local;
   }
   const o2dVector offset = mAttachPositionToEmitter ? o2dVector() : body.getPosition();
   return transformLocalToWorld(body.getRotationMatrix(), local, offset);
}

// Nodes are reused, so a field left unset here would carry over from an earlier particle. The
// order of the calls fixes which random draw goes to which value, so moving one changes the births
// that follow from the same generator state.
void o2dParticleEmitter::configureParticle(Particle& particle)
{
   const o2dParticleEffect& effect = *mParentEffect;
   const o2dParticleEffect::Graphs& scales = effect.getGraphs();
   const F32 t = effect.getEffectAge();
   particle.collided = false;
   particle.age = 0.0f;
   particle.position = birthPosition(effect);
   particle.lifetime = o2dGraphField::calcBaseVariationEffect(mGraphs.particleLifeBase, mGraphs.particleLifeVariation,
                                                              scales.particleLifeScale, t);
   particle.birthSize.x =
      o2dGraphField::calcBaseVariationEffect(mGraphs.sizeXBase, mGraphs.sizeXVariation, scales.sizeXScale, t);
   // With a fixed aspect the y graphs are not evaluated at all and the height copies the width.
   particle.birthSize.y = mFixedAspect ? particle.birthSize.x
                                       : o2dGraphField::calcBaseVariationEffect(
                                            mGraphs.sizeYBase, mGraphs.sizeYVariation, scales.sizeYScale, t);
   particle.birthSpeed = 0.0f;
   if (!mSingleParticle)
   {
      particle.birthSpeed =
         o2dGraphField::calcBaseVariationEffect(mGraphs.speedBase, mGraphs.speedVariation, scales.speedScale, t);
   }
   particle.birthSpin =
      o2dGraphField::calcBaseVariationEffect(mGraphs.spinBase, mGraphs.spinVariation, scales.spinScale, t);
   particle.birthFixedForce = o2dGraphField::calcBaseVariationEffect(mGraphs.fixedForceBase,
                                                                     mGraphs.fixedForceVariation,
                                                                     scales.fixedForceScale, t);
   particle.birthRandomMotion = 0.0f;
   F32 emissionAngle = 0.0f;
   particle.velocity = o2dVector();
   if (!mSingleParticle)
   {
      particle.birthRandomMotion = o2dGraphField::calcBaseVariationEffect(
         mGraphs.randomMotionBase, mGraphs.randomMotionVariation, scales.randomMotionScale, t);
      // The base and variation of force, angle and arc all come from the same owner, either the
      // effect or this emitter, chosen by mUseEffectEmission.
      const o2dGraphField& forceBase = mUseEffectEmission ? scales.emissionForceBase : mGraphs.emissionForceBase;
      const o2dGraphField& forceVariation =
         mUseEffectEmission ? scales.emissionForceVariation : mGraphs.emissionForceVariation;
      const o2dGraphField& angleBase = mUseEffectEmission ? scales.emissionAngleBase : mGraphs.emissionAngleBase;
      const o2dGraphField& angleVariation =
         mUseEffectEmission ? scales.emissionAngleVariation : mGraphs.emissionAngleVariation;
      const o2dGraphField& arcBase = mUseEffectEmission ? scales.emissionArcBase : mGraphs.emissionArcBase;
      const o2dGraphField& arcVariation =
         mUseEffectEmission ? scales.emissionArcVariation : mGraphs.emissionArcVariation;
      const F32 force = o2dGraphField::calcBaseVariation(forceBase, forceVariation, t);
      F32 angle = o2dGraphField::calcBaseVariation(angleBase, angleVariation, t);
      const F32 arc = o2dGraphField::calcBaseVariation(arcBase, arcVariation, t);
      const F32 half = arc * 0.5f;
      if (mLinkEmissionRotation)
      {
         angle += effect.getPhysics().getRotation();
      }
      // The direction falls anywhere in the arc centred on the angle: an angle of 90 and an arc of
      // 60 give 60 to 120 degrees. It is wrapped only after the draw, so a range that crosses zero
      // stays in one piece.
      emissionAngle = fmod360(randomRange(angle - half, angle + half));
      const F32 phi = emissionAngle * M_PI_F / 180.0f;
      // Angle 0 points along negative y and 90 along positive x: a force of 5 gives (0, -5) and
      // (5, 0).
      particle.velocity = o2dVector(mSinF(phi) * force, -mCosF(phi) * force);
   }
   switch (mOrientation)
   {
   case OrientationAligned:
      particle.rotation = fmod360(emissionAngle - mAlignAngleOffset);
      break;
   case OrientationRandom:
      particle.rotation = fmod360(
         randomRange(mRandomAngleOffset - mRandomArc * 0.5f, mRandomAngleOffset + mRandomArc * 0.5f));
      break;
   default:
      particle.rotation = fmod360(mFixedAngleOffset);
      break;
   }
   if (mUsingAnimation)
   {
      particle.animation.playAnimation(mAnimationName, false, -1, false);
   }
   // Marks that no size has been used yet. integrateParticle rebuilds quadMatrix when the size
   // differs from this, so a reused node does not keep the matrix of its former particle.
   particle.lastSize = o2dVector(-1.0f, -1.0f);
   particle.preTickPosition = particle.position;
   particle.postTickPosition = particle.position;
   particle.renderPosition = particle.position;
   // A step of zero time fills in the size, colour, matrix and corners from the start of the life
   // graphs without moving the particle, so it can be drawn before its first real tick.
   integrateParticle(particle, 0.0f, 0.0f);
}

void o2dParticleEmitter::integrateParticle(Particle& particle, F32 normalisedAge, F32 elapsed)
{
   const F32 l = normalisedAge;
   particle.preTickPosition = particle.postTickPosition;
   particle.renderPosition = particle.postTickPosition;
   // The life graph is a multiplier on the birth value, and the product is held to the base
   // graph's range: a birth size of 8 at a life value of 0.5 gives 4.
   particle.size.x = clampToGraph(mGraphs.sizeXLife.getGraphValue(l) * particle.birthSize.x, mGraphs.sizeXBase);
   particle.size.y = mFixedAspect ? particle.size.x
                                  : clampToGraph(mGraphs.sizeYLife.getGraphValue(l) * particle.birthSize.y,
                                                 mGraphs.sizeYBase);
   particle.speed = clampToGraph(mGraphs.speedLife.getGraphValue(l) * particle.birthSpeed, mGraphs.speedBase);
   const bool keepAligned = mOrientation == OrientationAligned && mAlignKeepAligned;
   // An aligned particle takes its rotation from its velocity further down, so spin is not read
   // there and is left as it was.
   if (!keepAligned)
   {
      particle.spin = mGraphs.spinLife.getGraphValue(l) * particle.birthSpin;
   }
   particle.fixedForce =
      clampToGraph(mGraphs.fixedForceLife.getGraphValue(l) * particle.birthFixedForce, mGraphs.fixedForceBase);
   particle.randomMotion = clampToGraph(mGraphs.randomMotionLife.getGraphValue(l) * particle.birthRandomMotion,
                                        mGraphs.randomMotionBase);
   particle.colour.red = clampToGraph(mGraphs.redLife.getGraphValue(l), mGraphs.redLife);
   particle.colour.green = clampToGraph(mGraphs.greenLife.getGraphValue(l), mGraphs.greenLife);
   particle.colour.blue = clampToGraph(mGraphs.blueLife.getGraphValue(l), mGraphs.blueLife);
   const F32 visibility = mGraphs.visibilityLife.getGraphValue(l) *
                          mParentEffect->getGraphs().visibilityScale.getGraphValue(l);
   // mEffectAlpha is applied after the clamp, so fading the whole effect can take alpha below the
   // graph's minimum.
   particle.colour.alpha = clampToGraph(visibility, mGraphs.visibilityLife) * mEffectAlpha;
   if (mUsingAnimation)
   {
      particle.animation.updateAnimation(elapsed);
   }
   if (!mSingleParticle)
   {
      // A negligible random motion draws nothing, so the number of draws in a tick depends on the
      // particles' current values. When it does apply, y takes the first draw and x the second.
      if (std::fabs(particle.randomMotion) >= O2D_EPSILON)
      {
         const F32 half = particle.randomMotion * 0.5f;
         const F32 r1 = gO2DRandom.nextFloat();
         const F32 r2 = gO2DRandom.nextFloat();
         particle.velocity.y += (-half + r1 * (half + half)) * elapsed;
         particle.velocity.x += (-half + r2 * (half + half)) * elapsed;
      }
      if (std::fabs(particle.fixedForce) >= O2D_EPSILON)
      {
         particle.velocity += mFixedForceDirection * particle.fixedForce * elapsed;
      }
      // A particle that hit something has already been moved to its contact point by
      // checkParticleCollisions; moving it again would carry it through the surface. The flag is
      // cleared by the next collision check, not here.
      if (!particle.collided)
      {
         particle.position += particle.velocity * particle.speed * elapsed;
      }
   }
   if (keepAligned)
   {
      // The inverse of the birth formula: a velocity of (5, 0) gives 90 degrees. atan2 returns
      // negative angles for leftward motion, so (-5, 0) gives -90, which becomes 270.
      F32 direction = std::atan2(particle.velocity.x, -particle.velocity.y) * 180.0f / M_PI_F;
      if (direction < 0.0f)
      {
         direction += 360.0f;
      }
      particle.rotation = -direction - mAlignAngleOffset;
      particle.quadMatrix = quadMatrix(particle.rotation, particle.size);
   }
   else
   {
      const bool spinning = std::fabs(particle.spin) >= O2D_EPSILON;
      if (spinning)
      {
         particle.rotation = fmod360(particle.rotation + particle.spin * elapsed);
      }
      // The sine and cosine are computed again only when the rotation or the size has changed.
      if (spinning || particle.size.x != particle.lastSize.x || particle.size.y != particle.lastSize.y)
      {
         particle.quadMatrix = quadMatrix(particle.rotation, particle.size);
      }
      particle.lastSize = particle.size;
   }
   transformQuad(o2dVector(), mQuadTemplate, particle.position, particle.quadMatrix, particle.corners);
   particle.postTickPosition = particle.position;
}

void o2dParticleEmitter::interpolateParticles(F32 delta)
{
   for (ParticleLink* link = mLive.prev; link != &mLive; link = link->prev)
   {
      Particle* particle = static_cast<Particle*>(link);
      // delta is the share of the tick still to come: 1 gives the position before the tick and 0
      // the one after it. From 10 to 20 with delta 0.25 the result is 2.5 + 15 = 17.5. The corners
      // are rebuilt from it, while position itself is untouched.
      particle->renderPosition = particle->preTickPosition * delta + particle->postTickPosition * (1.0f - delta);
      transformQuad(o2dVector(), mQuadTemplate, particle->renderPosition, particle->quadMatrix, particle->corners);
   }
}

// ---- Collisions -----------------------------------------------------------------------------------

bool o2dParticleEmitter::checkParticleCollisions(o2dParticleEffect* effect, F32 elapsed)
{
   o2dSceneGraph* graph = effect->getSceneGraph();
   if (!graph)
   {
      return false;
   }
   const U32 layers = effect->getCollisionLayerMask();
   const U32 groups = effect->getCollisionGroupMask();
   const U32 response = effect->getPhysics().getCollisionResponseMode();
   const F32 restitution = effect->getPhysics().getRestitution();
   bool hit = false;
   // A KILL response frees the particle in hand: the walk has already stepped past it.
   for (ParticleLink* link = mLive.prev; link != &mLive;)
   {
      Particle* particle = static_cast<Particle*>(link);
      link = link->prev;
      particle->collided = false;
      // The segment the particle would cover in this step at its present velocity and speed; the
      // same product moves it in integrateParticle.
      const o2dVector end = particle->position + particle->velocity * particle->speed * elapsed;
      if (graph->pickLine(particle->position, end, groups, layers, false, effect) == 0)
      {
         continue;
      }
      const o2dSceneObject* first = graph->getPickList()[0];
      const F32 f = first->getLineHitTime();
      const o2dVector normal = first->getLineHitNormal();
      hit = true;
      // f is used as a fraction of the segment: from 0 to 10 with f at 0.3, the particle stops at
      // 3.
      particle->position += (end - particle->position) * f;
      switch (response)
      {
      case o2dPhysics::ResponseBounce:
      {
         const F32 d = particle->velocity.dot(normal);
         if (std::fabs(d) >= O2D_EPSILON)
         {
            // Takes away twice the part of the velocity along the normal. For velocity (0, 10),
            // normal (0, -1) and restitution 1, d is -10 and the result is (0, -10).
            particle->velocity = particle->velocity - normal * (2.0f * d) * restitution;
         }
         break;
      }
      case o2dPhysics::ResponseClamp:
      {
         const F32 d = particle->velocity.dot(normal);
         if (std::fabs(d) >= O2D_EPSILON)
         {
            // Takes away the part along the normal once, so the particle slides along the surface.
            particle->velocity = particle->velocity - normal * d;
         }
         break;
      }
      case o2dPhysics::ResponseSticky:
         particle->velocity = o2dVector();
         break;
      case o2dPhysics::ResponseKill:
         freeParticle(particle);
         // Continues the outer loop, so the flag below is not set on a node that is already in the
         // free list.
         continue;
      default:
         break;
      }
      particle->collided = true;
   }
   graph->clearPickLists();
   return hit;
}
