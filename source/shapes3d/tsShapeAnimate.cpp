/*
 * Poses a shape instance from its threads: node transforms, object visibility, frames, material
 * frames and the frames of IFL materials. animateDetail runs the steps marked in the sub-shape's
 * dirty word, sorting the threads first because the first thread in the list that drives a member
 * wins it. Node poses gather in a scratch shared by the whole process, from defaults, thread keys
 * and transitions. They then become matrices, take the blend threads on top and are chained to
 * their parents.
 */
#include "shapes3d/tsShapeInstance.h"

#include "math/mMathRoutines.h"
#include "shapes3d/tsShapeAnimationScratch.h"

#include <algorithm>

namespace
{
   // The member is a node's rank within the sequence's rotation set, not its node index, because
   // keys are stored just for the nodes the sequence drives. All keyframes of one member lie
   // together.
   QuatF rotationKey(const TSShape& shape, const TSShape::Sequence& sequence, S32 keyframe, S32 member)
   {
      QuatF rotation;
      shape.nodeRotations[U32(sequence.baseRotation + member * sequence.numKeyframes + keyframe)].unpack(rotation);
      return rotation;
   }

   const Point3F& translationKey(const TSShape& shape, const TSShape::Sequence& sequence, S32 keyframe, S32 member)
   {
      return shape.nodeTranslations[U32(sequence.baseTranslation + member * sequence.numKeyframes + keyframe)];
   }

   U32 scaleIndex(const TSShape::Sequence& sequence, S32 keyframe, S32 member)
   {
      return U32(sequence.baseScale + member * sequence.numKeyframes + keyframe);
   }

   const TSShape::ObjectState& objectKey(const TSShape& shape, const TSShape::Sequence& sequence, S32 keyframe,
                                         S32 member)
   {
      return shape.objectStates[U32(sequence.baseObjectState + member * sequence.numKeyframes + keyframe)];
   }

   Point3F lerp(const Point3F& from, const Point3F& to, F32 t)
   {
      return Point3F(from.x + t * (to.x - from.x), from.y + t * (to.y - from.y), from.z + t * (to.z - from.z));
   }

   bool isBlend(const TSAnimThread* thread)
   {
      return (thread->sequence->flags & TSShape::Sequence::Blend) != 0;
   }

   // A thread's scale of one member in the sequence's own form, as an arbitrary scale.
   ArbitraryScale threadScale(const TSShape& shape, const TSAnimThread* thread, S32 member)
   {
      const TSShape::Sequence& sequence = *thread->sequence;
      const U32 i1 = scaleIndex(sequence, thread->key1, member);
      const U32 i2 = scaleIndex(sequence, thread->key2, member);
      const F32 t = thread->keyFraction;
      ArbitraryScale result;
      // Uniform scale widens to three equal factors and aligned scale fills the factors alone, so
      // callers can handle one type whatever the sequence stores.
      if ((sequence.flags & TSShape::Sequence::UniformScale) != 0)
      {
         const F32 s1 = shape.nodeUniformScales[i1];
         const F32 s = s1 + (shape.nodeUniformScales[i2] - s1) * t;
         result.scale.set(s, s, s);
      }
      else if ((sequence.flags & TSShape::Sequence::AlignedScale) != 0)
      {
         result.scale = lerp(shape.nodeAlignedScales[i1], shape.nodeAlignedScales[i2], t);
      }
      else
      {
         result = interpolateArbitraryScale(readArbitraryScaleKey(shape, sequence, thread->key1, member),
                                            readArbitraryScaleKey(shape, sequence, thread->key2, member), t);
      }
      return result;
   }
}

TSShapeAnimationScratch& TSShapeAnimationScratch::get()
{
   static TSShapeAnimationScratch scratch;
   return scratch;
}

void TSShapeAnimationScratch::resize(U32 count)
{
   // The arrays are sized together, so the first one speaks for all. They do not shrink here: a
   // shape with fewer nodes uses the front part, and entries beyond it hold old values.
   if (rotations.size() >= count)
   {
      return;
   }
   rotations.setSize(count);
   translations.setSize(count);
   rotationOwners.setSize(count);
   translationOwners.setSize(count);
   uniformScales.setSize(count);
   alignedScales.setSize(count);
   arbitraryScales.setSize(count);
   scaleOwners.setSize(count);
}

void TSShapeAnimationScratch::release()
{
   *this = TSShapeAnimationScratch();
}

void TSShapeInstance::markDirty(U32 mask)
{
   for (U32& word : dirtyFlags)
   {
      word |= mask;
   }
}

void TSShapeInstance::animate()
{
   animateDetail(currentDetail);
}

// Detail numbers out of range and billboard details, which have no sub-shape to pose, return with
// the dirty flags untouched. Details with the same sub-shape share one dirty word, so posing one
// of them serves the others as well.
void TSShapeInstance::animateDetail(S32 dl)
{
   if (dl < 0 || U32(dl) >= shape->details.size() || shape->details[U32(dl)].subShapeNum < 0)
   {
      return;
   }
   const S32 ss = shape->details[U32(dl)].subShapeNum;
   const U32 dirty = dirtyFlags[U32(ss)];
   if ((dirty & ThreadDirty) != 0)
   {
      // Must come before the steps below, which let the earliest thread in the list win.
      sortThreads();
   }
   if ((dirty & IflDirty) != 0)
   {
      computeIflFrames();
   }
   if ((dirty & TransformDirty) != 0)
   {
      computeNodeTransforms(ss);
   }
   if ((dirty & VisDirty) != 0)
   {
      computeObjectVisibility(ss);
   }
   if ((dirty & FrameDirty) != 0)
   {
      computeObjectFrames(ss, false);
   }
   if ((dirty & MatFrameDirty) != 0)
   {
      computeObjectFrames(ss, true);
   }
   dirtyFlags[U32(ss)] = 0;
}

// Brings the node transforms of all sub-shapes up to date and clears that one bit, so visibility
// and frame work stays pending for a later animateDetail. The threads are used in the order they
// already have.
void TSShapeInstance::refreshNodeTransforms()
{
   markDirty(TransformDirty);
   for (U32 ss = 0; ss < dirtyFlags.size(); ss++)
   {
      if ((dirtyFlags[ss] & TransformDirty) != 0)
      {
         computeNodeTransforms(S32(ss));
         dirtyFlags[ss] &= ~U32(TransformDirty);
      }
   }
}

void TSShapeInstance::animateAllDetails()
{
   markDirty(AllDirty);
   for (U32 dl = 0; dl < shape->details.size(); dl++)
   {
      const S32 ss = shape->details[dl].subShapeNum;
      // Several details may name the same sub-shape. The first one poses it and clears its word,
      // so the rest are passed over.
      if (ss >= 0 && (dirtyFlags[U32(ss)] & TransformDirty) != 0)
      {
         animateDetail(S32(dl));
         dirtyFlags[U32(ss)] = 0;
      }
   }
}

void TSShapeInstance::sortThreads()
{
   // Both lists need the same order, since transitionOwner also takes the first thread that
   // matches.
   const auto before = [](const TSAnimThread* a, const TSAnimThread* b) { return TSAnimThread::compare(a, b) < 0; };
   std::sort(threads.begin(), threads.end(), before);
   std::sort(transitionThreads.begin(), transitionThreads.end(), before);
}

// Builds the transforms of one sub-shape's nodes, a up to but not including b, in place. Rotation,
// translation and scale are kept apart in the scratch until the transitions are mixed in, because
// quaternions and vectors can be interpolated where finished matrices cannot be mixed as simply.
void TSShapeInstance::computeNodeTransforms(S32 ss)
{
   const U32 nodeCount = shape->nodes.size();
   if (nodeCount == 0)
   {
      return;
   }
   const S32 a = shape->subShapeFirstNode[U32(ss)];
   const S32 b = a + shape->subShapeNumNodes[U32(ss)];
   TSShapeAnimationScratch& pose = TSShapeAnimationScratch::get();
   pose.resize(nodeCount);

   // These sets change meaning on the way. After the loop below they hold the nodes that no thread
   // before the first blend drives, which get the defaults. From then on they mean already posed,
   // and each thread adds the nodes it fills.
   BitSet192 rotSet;
   BitSet192 transSet;
   BitSet192 scaleSet;
   rotSet.setAll(nodeCount);
   transSet.setAll(nodeCount);
   scaleSet.setAll(nodeCount);
   U32 firstBlend = threads.size();
   for (U32 i = 0; i < threads.size(); i++)
   {
      if (isBlend(threads[i]))
      {
         // All threads from here on are applied as offsets by applyBlendThread, so the sort has to
         // place blend threads after the ordinary ones.
         firstBlend = i;
         break;
      }
      rotSet.takeAway(threads[i]->sequence->rotationMatters);
      transSet.takeAway(threads[i]->sequence->translationMatters);
      scaleSet.takeAway(threads[i]->sequence->scaleMatters);
   }

   for (S32 node = a; node < b; node++)
   {
      if (rotSet.test(U32(node)))
      {
         shape->defaultRotations[U32(node)].unpack(pose.rotations[U32(node)]);
         // No owner means the pose is a default; transitionOwner then looks through the transition
         // threads instead.
         pose.rotationOwners[U32(node)] = nullptr;
      }
      if (transSet.test(U32(node)))
      {
         pose.translations[U32(node)] = shape->defaultTranslations[U32(node)];
         pose.translationOwners[U32(node)] = nullptr;
      }
   }
   if (scaleAnimated)
   {
      applyDefaultScales(a, b, scaleSet);
   }

   for (U32 i = 0; i < firstBlend; i++)
   {
      const TSAnimThread* thread = threads[i];
      const TSShape::Sequence& sequence = *thread->sequence;
      // Counts every member of the set, also those below a or already posed, since it selects the
      // key. With members 2, 5 and 9 and a = 5, node 5 reads the keys of member 1.
      S32 j = 0;
      for (U32 node = sequence.rotationMatters.first(); node < U32(b); sequence.rotationMatters.next(node), j++)
      {
         // A node that an earlier thread has posed is left alone; this is how the thread order
         // becomes priority.
         if (node >= U32(a) && !rotSet.test(node))
         {
            pose.rotations[node] = interpolateRotation(rotationKey(*shape, sequence, thread->key1, j),
                                                       rotationKey(*shape, sequence, thread->key2, j),
                                                       thread->keyFraction);
            rotSet.insert(node);
            pose.rotationOwners[node] = thread;
         }
      }
      j = 0;
      for (U32 node = sequence.translationMatters.first(); node < U32(b);
           sequence.translationMatters.next(node), j++)
      {
         if (node >= U32(a) && !transSet.test(node))
         {
            pose.translations[node] = lerp(translationKey(*shape, sequence, thread->key1, j),
                                           translationKey(*shape, sequence, thread->key2, j), thread->keyFraction);
            transSet.insert(node);
            pose.translationOwners[node] = thread;
         }
      }
      if (scaleAnimated)
      {
         applyThreadScales(thread, a, b, scaleSet);
      }
   }

   if (!transitionThreads.empty())
   {
      // Has to run while the poses are still in the scratch, and after all ordinary threads have
      // recorded which nodes they own.
      blendTransitionPoses(a, b);
   }
   for (S32 node = a; node < b; node++)
   {
      MatrixF& transform = nodeTransforms[U32(node)];
      pose.rotations[U32(node)].setMatrix(transform);
      const Point3F& p = pose.translations[U32(node)];
      // Elements 3, 7 and 11 are the last column of the row-major matrix, the translation.
      transform[3] = p.x;
      transform[7] = p.y;
      transform[11] = p.z;
   }
   if (scaleAnimated)
   {
      applyScalesToTransforms(a, b);
   }
   for (U32 i = firstBlend; i < threads.size(); i++)
   {
      // Blend offsets are relative to the node's own local transform, so they must go in before
      // the parents are multiplied on.
      applyBlendThread(threads[i], a, b);
   }
   for (S32 node = a; node < b; node++)
   {
      // A parent in this range must have a lower index than its children: its matrix has to be
      // chained already when they read it. A child visited first would pick up the parent's local
      // transform instead.
      const S32 parent = shape->nodes[U32(node)].parentIndex;
      if (parent >= 0)
      {
         MatrixF chained;
         MathRoutineTable.matrixMultiply(nodeTransforms[U32(parent)], nodeTransforms[U32(node)], chained);
         nodeTransforms[U32(node)] = chained;
      }
   }
}

void TSShapeInstance::applyDefaultScales(S32 a, S32 b, const BitSet192& scaleSet)
{
   TSShapeAnimationScratch& pose = TSShapeAnimationScratch::get();
   for (S32 node = a; node < b; node++)
   {
      if (!scaleSet.test(U32(node)))
      {
         continue;
      }
      // Fills all three forms, so the entry is right whichever one the shape's scale flags select
      // later.
      pose.uniformScales[U32(node)] = 1.0f;
      pose.alignedScales[U32(node)].set(1.0f, 1.0f, 1.0f);
      pose.arbitraryScales[U32(node)] = ArbitraryScale();
      pose.scaleOwners[U32(node)] = nullptr;
   }
}

// Poses the scales of the nodes that are still free and marks them in scaleSet. The sequence's
// form may be simpler than the shape's: a uniform scale of 2 in a shape with aligned scale is
// stored as (2, 2, 2).
void TSShapeInstance::applyThreadScales(const TSAnimThread* thread, S32 a, S32 b, BitSet192& scaleSet)
{
   TSShapeAnimationScratch& pose = TSShapeAnimationScratch::get();
   const BitSet192& members = thread->sequence->scaleMatters;
   S32 j = 0;
   for (U32 node = members.first(); node < U32(b); members.next(node), j++)
   {
      if (node < U32(a) || scaleSet.test(node))
      {
         continue;
      }
      const ArbitraryScale scale = threadScale(*shape, thread, j);
      if ((shape->flags & TSShape::UniformScale) != 0)
      {
         // In a shape with uniform scale the three factors are equal, so one of them is enough.
         pose.uniformScales[node] = scale.scale.x;
      }
      else if ((shape->flags & TSShape::AlignedScale) != 0)
      {
         pose.alignedScales[node] = scale.scale;
      }
      else
      {
         pose.arbitraryScales[node] = scale;
      }
      scaleSet.insert(node);
      pose.scaleOwners[node] = thread;
   }
}

// Finds the thread whose transition position governs a node, or null when the node is not to be
// mixed. The thread that posed the node comes first if it is in transition. Otherwise it is the
// first transition thread whose prior set or current sequence contains the node, which also covers
// nodes that have fallen back to their default.
const TSAnimThread* TSShapeInstance::transitionOwner(S32 node, const TSAnimThread* owner,
                                                     BitSet192 TSShape::Sequence::*set,
                                                     BitSet192 TSAnimThread::*prior) const
{
   if (owner != nullptr && owner->transitioning)
   {
      return owner;
   }
   for (const TSAnimThread* thread : transitionThreads)
   {
      if ((thread->*prior).test(U32(node)) || (thread->sequence->*set).test(U32(node)))
      {
         return thread;
      }
   }
   return nullptr;
}

// Mixes the reference pose with the pose just computed: at transition position 0 a node has its
// reference value, at 1 the new one, and at 0.25 a translation going from 8 to 4 is 7. Rotation,
// translation and scale each look for their own thread, as different threads may drive them.
void TSShapeInstance::blendTransitionPoses(S32 a, S32 b)
{
   TSShapeAnimationScratch& pose = TSShapeAnimationScratch::get();
   for (S32 node = a; node < b; node++)
   {
      const U32 n = U32(node);
      if (transitionRotationNodes.test(n))
      {
         if (const TSAnimThread* thread = transitionOwner(node, pose.rotationOwners[n],
                                                          &TSShape::Sequence::rotationMatters,
                                                          &TSAnimThread::priorRotationNodes))
         {
            QuatF reference;
            nodeReferenceRotations[n].unpack(reference);
            pose.rotations[n] = interpolateRotation(reference, pose.rotations[n], thread->transitionPos);
         }
      }
      if (transitionTranslationNodes.test(n))
      {
         if (const TSAnimThread* thread = transitionOwner(node, pose.translationOwners[n],
                                                          &TSShape::Sequence::translationMatters,
                                                          &TSAnimThread::priorTranslationNodes))
         {
            pose.translations[n] = lerp(nodeReferenceTranslations[n], pose.translations[n], thread->transitionPos);
         }
      }
      // Without scale animation the scratch holds no current scales to mix, and nodes past the end
      // of the reference factors have nothing to mix from.
      if (!scaleAnimated || !transitionScaleNodes.test(n) || nodeReferenceScaleFactors.size() <= n)
      {
         continue;
      }
      const TSAnimThread* thread = transitionOwner(node, pose.scaleOwners[n], &TSShape::Sequence::scaleMatters,
                                                   &TSAnimThread::priorScaleNodes);
      if (thread == nullptr)
      {
         continue;
      }
      const F32 t = thread->transitionPos;
      if ((shape->flags & TSShape::UniformScale) != 0)
      {
         const F32 reference = nodeReferenceUniformScales[n];
         pose.uniformScales[n] = reference + t * (pose.uniformScales[n] - reference);
      }
      else if ((shape->flags & TSShape::AlignedScale) != 0)
      {
         pose.alignedScales[n] = lerp(nodeReferenceScaleFactors[n], pose.alignedScales[n], t);
      }
      else
      {
         ArbitraryScale& current = pose.arbitraryScales[n];
         current.scale = lerp(nodeReferenceScaleFactors[n], current.scale, t);
         QuatF reference;
         nodeReferenceArbitraryScaleRots[n].unpack(reference);
         current.rotation = interpolateRotation(reference, current.rotation, t);
      }
   }
}

// Reads the form that applyThreadScales and blendTransitionPoses wrote; the three must test the
// shape's flags in the same order, or a stale array would be used.
void TSShapeInstance::applyScalesToTransforms(S32 a, S32 b)
{
   const TSShapeAnimationScratch& pose = TSShapeAnimationScratch::get();
   for (S32 node = a; node < b; node++)
   {
      MatrixF& transform = nodeTransforms[U32(node)];
      if ((shape->flags & TSShape::UniformScale) != 0)
      {
         applyUniformScale(transform, pose.uniformScales[U32(node)]);
      }
      else if ((shape->flags & TSShape::AlignedScale) != 0)
      {
         applyAlignedScale(transform, pose.alignedScales[U32(node)]);
      }
      else
      {
         applyArbitraryScale(transform, pose.arbitraryScales[U32(node)]);
      }
   }
}

// Adds one blend sequence to the local transforms. For each node it drives, the interpolated
// rotation, translation and scale form an offset matrix that is multiplied on the right of the
// node's transform. Several blend threads therefore build on each other, in list order.
void TSShapeInstance::applyBlendThread(const TSAnimThread* thread, S32 a, S32 b)
{
   const TSShape::Sequence& sequence = *thread->sequence;
   BitSet192 nodeSet = sequence.translationMatters;
   nodeSet.unite(sequence.rotationMatters).unite(sequence.scaleMatters);
   // Each set ranks its own members, so each needs its own counter. If nodes 1 and 4 rotate and
   // just node 4 translates, node 4 reads rotation member 1 but translation member 0.
   S32 jr = 0;
   S32 jt = 0;
   S32 js = 0;
   for (U32 node = nodeSet.first(); node < U32(b); nodeSet.next(node))
   {
      const bool rotates = sequence.rotationMatters.test(node);
      const bool translates = sequence.translationMatters.test(node);
      const bool scales = sequence.scaleMatters.test(node);
      if (node >= U32(a))
      {
         MatrixF offset;
         if (rotates)
         {
            interpolateRotation(rotationKey(*shape, sequence, thread->key1, jr),
                                rotationKey(*shape, sequence, thread->key2, jr), thread->keyFraction)
               .setMatrix(offset);
         }
         if (translates)
         {
            const Point3F p = lerp(translationKey(*shape, sequence, thread->key1, jt),
                                   translationKey(*shape, sequence, thread->key2, jt), thread->keyFraction);
            offset[3] = p.x;
            offset[7] = p.y;
            offset[11] = p.z;
         }
         if (scales)
         {
            const ArbitraryScale scale = threadScale(*shape, thread, js);
            // The uniform case has already been widened to three equal factors, so the aligned
            // routine serves both.
            if ((sequence.flags & (TSShape::Sequence::UniformScale | TSShape::Sequence::AlignedScale)) != 0)
            {
               applyAlignedScale(offset, scale.scale);
            }
            else
            {
               applyArbitraryScale(offset, scale);
            }
         }
         MatrixF blended;
         MathRoutineTable.matrixMultiply(nodeTransforms[node], offset, blended);
         nodeTransforms[node] = blended;
      }
      // Advanced for nodes below a as well, or the nodes inside the range would read the keys of
      // other members.
      jr += rotates ? 1 : 0;
      jt += translates ? 1 : 0;
      js += scales ? 1 : 0;
   }
}

// Gives the sub-shape's objects their visibility. Objects that no thread drives take the shape's
// default state, stored at the object's own index; the others take the value of the first thread
// that drives them. Blend threads have no special treatment here and compete like the rest.
void TSShapeInstance::computeObjectVisibility(S32 ss)
{
   const S32 first = shape->subShapeFirstObject[U32(ss)];
   const S32 end = first + shape->subShapeNumObjects[U32(ss)];
   BitSet192 beenSet;
   beenSet.setAll(meshObjects.size());
   for (const TSAnimThread* thread : threads)
   {
      beenSet.takeAway(thread->sequence->visMatters);
   }
   for (S32 o = first; o < end; o++)
   {
      if (beenSet.test(U32(o)))
      {
         meshObjects[U32(o)].visibility = shape->objectStates[U32(o)].visibility;
      }
   }
   for (const TSAnimThread* thread : threads)
   {
      const TSShape::Sequence& sequence = *thread->sequence;
      // An object's key holds visibility, frame and material frame together, so keys exist for the
      // union of the three sets and j ranks within it. If object 0 has just frames and object 3
      // just visibility, object 3 is member 1.
      BitSet192 objectSet = sequence.frameMatters;
      objectSet.unite(sequence.matFrameMatters).unite(sequence.visMatters);
      S32 j = 0;
      for (U32 o = objectSet.first(); o < U32(end); objectSet.next(o), j++)
      {
         if (o < U32(first) || beenSet.test(o) || !sequence.visMatters.test(o))
         {
            continue;
         }
         const F32 p1 = objectKey(*shape, sequence, thread->key1, j).visibility;
         const F32 p2 = objectKey(*shape, sequence, thread->key2, j).visibility;
         F32& visibility = meshObjects[o].visibility;
         // A jump of more than about 0.995 is a switch, not a fade: from 0 to 1 the value changes
         // at the midpoint between the keys, while from 0 to 0.9 (0.81 squared) it is
         // interpolated.
         if ((p1 - p2) * (p1 - p2) > 0.99f)
         {
            visibility = thread->keyFraction < 0.5f ? p1 : p2;
         }
         else
         {
            visibility = p1 * (1.0f - thread->keyFraction) + p2 * thread->keyFraction;
         }
         beenSet.insert(o);
      }
   }
}

void TSShapeInstance::computeObjectFrames(S32 ss, bool material)
{
   const S32 first = shape->subShapeFirstObject[U32(ss)];
   const S32 end = first + shape->subShapeNumObjects[U32(ss)];
   // The member pointer and the two lambdas below must select the same property, so that one body
   // serves both frames and material frames.
   BitSet192 TSShape::Sequence::*matters = material ? &TSShape::Sequence::matFrameMatters
                                                    : &TSShape::Sequence::frameMatters;
   const auto value = [material](const TSShape::ObjectState& state)
   { return material ? state.matFrameIndex : state.frameIndex; };
   const auto slot = [material](MeshObjectInstance& object) -> S32&
   { return material ? object.materialFrame : object.frame; };

   BitSet192 beenSet;
   beenSet.setAll(meshObjects.size());
   for (const TSAnimThread* thread : threads)
   {
      beenSet.takeAway(thread->sequence->*matters);
   }
   for (S32 o = first; o < end; o++)
   {
      if (beenSet.test(U32(o)))
      {
         slot(meshObjects[U32(o)]) = value(shape->objectStates[U32(o)]);
      }
   }
   for (const TSAnimThread* thread : threads)
   {
      const TSShape::Sequence& sequence = *thread->sequence;
      BitSet192 objectSet = sequence.frameMatters;
      objectSet.unite(sequence.matFrameMatters).unite(sequence.visMatters);
      S32 j = 0;
      for (U32 o = objectSet.first(); o < U32(end); objectSet.next(o), j++)
      {
         if (o < U32(first) || beenSet.test(o) || !(sequence.*matters).test(o))
         {
            continue;
         }
         // Frame numbers are indices and cannot be interpolated, so the nearer key is taken; a
         // fraction of exactly 0.5 takes the second.
         const S32 key = thread->keyFraction < 0.5f ? thread->key1 : thread->key2;
         slot(meshObjects[o]) = value(objectKey(*shape, sequence, key, j));
         beenSet.insert(o);
      }
   }
}

void TSShapeInstance::computeIflFrames()
{
   for (U32 i = 0; i < iflMaterials.size(); i++)
   {
      IflMaterialInstance& instance = iflMaterials[i];
      // Stays 0 when no thread drives this material.
      instance.frame = 0;
      const TSShape::IflMaterial& ifl = *instance.iflMaterial;
      for (const TSAnimThread* thread : threads)
      {
         const TSShape::Sequence& sequence = *thread->sequence;
         if (!sequence.iflMatters.test(i))
         {
            continue;
         }
         // The thread's position as a fraction of the sequence becomes a time, shifted by the
         // sequence's toolBegin.
         F32 t = sequence.duration * thread->pos + sequence.toolBegin;
         // Off times count up from the start of the list, so the last one is the length of the
         // whole loop.
         const F32 total =
            ifl.numFrames > 0 ? shape->iflFrameOffTimes[U32(ifl.firstFrameOffTimeIndex + ifl.numFrames - 1)] : 0.0f;
         if (total > 0.0f && total < t)
         {
            // Removes the whole loops: with a total of 2 and t = 5, two loops go and t becomes 1.
            // A t equal to the total is not wrapped and shows the last frame.
            t -= total * F32(S32(t / total));
         }
         // The last frame is the answer when no earlier one ends at or after t. With off times
         // 0.5, 1 and 2, t = 0.7 gives frame 1 and t = 1.5 gives frame 2.
         instance.frame = ifl.numFrames - 1;
         for (S32 f = 0; f < ifl.numFrames - 1; f++)
         {
            if (t <= shape->iflFrameOffTimes[U32(ifl.firstFrameOffTimeIndex + f)])
            {
               instance.frame = f;
               break;
            }
         }
         // The first thread that drives the material decides; later ones are not looked at.
         break;
      }
   }
   // The materials belong to the whole shape and not to one sub-shape, so the bit is cleared in
   // every word to spare the other sub-shapes the same work.
   for (U32& word : dirtyFlags)
   {
      word &= ~U32(IflDirty);
   }
}
