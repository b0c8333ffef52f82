/*
 * Moves animation threads along their sequences and manages the transitions between sequences.
 * advanceTime turns seconds into a share of the current duration, advancePosition moves and wraps
 * or clamps the position, and selectKeys turns it into two keyframes and a fraction. On the
 * instance's side, a change of sequence follows a fixed order: refresh the node transforms, change
 * the thread, then capture the pose as the new reference for the transitions still running. The
 * transition node sets, the list of transitioning threads and the dirty flags have to stay in step
 * with each thread's state.
 */
#include "shapes3d/tsShapeInstance.h"

#include "shapes3d/tsShapeAnimationScratch.h"

#include <algorithm>
#include <cmath>

namespace
{
   // The largest position a cyclic sequence keeps: 1 is the same place as 0.
   constexpr F32 LastCyclicPos = 0.9999f;
   // Position changes this small change nothing that is drawn.
   constexpr F32 SmallestDelta = 0.00001f;

   bool hasScale(const TSShape::Sequence& sequence)
   {
      return (sequence.flags & (TSShape::Sequence::UniformScale | TSShape::Sequence::AlignedScale |
                                TSShape::Sequence::ArbitraryScale)) != 0;
   }

   bool isCyclic(const TSShape::Sequence& sequence)
   {
      return (sequence.flags & TSShape::Sequence::Cyclic) != 0;
   }

   // Whole part toward zero: the integer of a float position.
   S32 truncated(F32 value)
   {
      return S32(value);
   }
}

// ----- TSAnimThread -----

S32 TSAnimThread::getSequenceIndex() const
{
   // sequence points into the shape's own array, so that array must not be reallocated while a
   // thread lives.
   return S32(sequence - instance->shape->sequences.address());
}

// During a transition, time is measured against the transition's length, so advancePosition
// receives a share of that and converts it afterwards.
F32 TSAnimThread::getCurrentDuration() const
{
   return transitioning ? transitionDuration : sequence->duration;
}

void TSAnimThread::advanceTime(F32 seconds)
{
   advancePosition(timeScale * seconds / getCurrentDuration());
}

void TSAnimThread::selectKeys(F32 position)
{
   const S32 n = sequence->numKeyframes;
   if (n <= 1)
   {
      key1 = key2 = 0;
      keyFraction = 0.0f;
      return;
   }
   if (isCyclic(*sequence))
   {
      // A cyclic sequence has n intervals, the last leading back to keyframe 0. With 4 keyframes,
      // position 0.875 gives k = 3.5: keys 3 and 0, halfway between.
      const F32 k = position * F32(n);
      key1 = std::clamp(truncated(k), 0, n - 1);
      keyFraction = std::clamp(k - F32(truncated(k)), 0.0f, 1.0f);
      key2 = key1 + 1 == n ? 0 : key1 + 1;
      return;
   }
   if (position == 1.0f)
   {
      key1 = key2 = n - 1;
      keyFraction = 0.0f;
      return;
   }
   // Both keys stay among the keyframes for any position: a start past the end (a script may
   // ask for one) shows the last keyframe.
   const F32 k = std::clamp(position, 0.0f, 1.0f) * F32(n - 1);
   // A sequence that does not cycle has n - 1 intervals: with 5 keyframes, position 0.875 gives k
   // = 3.5, so keys 3 and 4 at 0.5.
   key1 = std::clamp(truncated(k), 0, n - 1);
   key2 = std::min(key1 + 1, n - 1);
   keyFraction = key1 == key2 ? 0.0f : k - F32(key1);
}

void TSAnimThread::takeSequence(S32 sequenceIndex, F32 position)
{
   sequence = &instance->shape->sequences[U32(sequenceIndex)];
   priority = sequence->priority;
   pos = position;
   tracksPath = (sequence->flags & TSShape::Sequence::MakePath) != 0;
   // At exactly 1 a cyclic sequence of 4 keyframes would get k = 4, clamped to key 3 with fraction
   // 0. At 0.9999 it is key 3 with fraction 0.9996, almost back at keyframe 0, as it should look.
   if (isCyclic(*sequence) && pos > LastCyclicPos)
   {
      pos = LastCyclicPos;
   }
   selectKeys(pos);
}

void TSAnimThread::startSequence(S32 sequenceIndex, F32 position)
{
   // The transition ends while the old sequence is still in place, because endTransition may
   // refresh the node transforms first.
   instance->endTransition(this);
   takeSequence(sequenceIndex, position);
}

void TSAnimThread::beginTransition(S32 sequenceIndex, F32 position, F32 duration)
{
   // A transition that interrupts another starts from a mixed pose, so the nodes of the earlier
   // sequences stay in the prior sets.
   if (transitioning)
   {
      priorRotationNodes.unite(sequence->rotationMatters);
      priorTranslationNodes.unite(sequence->translationMatters);
      priorScaleNodes.unite(sequence->scaleMatters);
   }
   else
   {
      priorRotationNodes = sequence->rotationMatters;
      priorTranslationNodes = sequence->translationMatters;
      priorScaleNodes = sequence->scaleMatters;
   }
   // The old index and position must be saved before takeSequence replaces both.
   priorSequence = getSequenceIndex();
   priorPos = pos;
   transitionDuration = duration;
   transitionPos = 0.0f;
   // Multiplied by the signed delta, this makes a transition begun in reverse play go forward as
   // well: a delta of -0.1 times -1 adds 0.1. If the play direction flips later, transitionPos
   // runs back toward 0.
   transitionDirection = timeScale > 0.0f ? 1.0f : -1.0f;
   transitioning = true;
   takeSequence(sequenceIndex, position);
}

void TSAnimThread::advancePosition(F32 delta)
{
   if (std::fabs(delta) > SmallestDelta)
   {
      // A running transition moves nodes even where the sequence's own flags do not say so.
      instance->markDirty(sequence->dirtyFlags | (transitioning ? U32(TSShapeInstance::TransformDirty) : 0u));
   }
   if (transitioning)
   {
      transitionPos += transitionDirection * delta;
      if (transitionPos < 0.0f || transitionPos >= 1.0f)
      {
         const bool backwards = transitionPos < 0.0f;
         instance->endTransition(this);
         if (backwards)
         {
            // Running back past the start cancels the transition and returns to the sequence and
            // position it began from. The transition has already ended here, so startSequence does
            // not end it again.
            instance->setSequence(this, priorSequence, priorPos);
         }
      }
      // delta was a share of the transition and becomes a share of the sequence: half of a 1
      // second transition is 0.5 seconds, or 0.25 of a 2 second sequence.
      delta *= transitionDuration / sequence->duration;
   }

   F32 p = pos + delta;
   if (tracksPath)
   {
      advanceStart = pos;
      if (isCyclic(*sequence))
      {
         // Counts the passes over the ends for fireTriggers. 1.25 gives one wrap and position
         // 0.25; -0.25 truncates to 0, is lowered to -1 and gives 0.75.
         advanceWraps = truncated(p);
         if (p < 0.0f)
         {
            advanceWraps--;
         }
         p -= F32(advanceWraps);
         if (p < 0.0f)
         {
            p += 1.0f;
         }
         else if (p >= 1.0f)
         {
            // Adding 1 to a tiny negative value, or subtracting whole laps, can round to 1 itself,
            // which is the same place as 0.
            p -= 1.0f;
         }
      }
      else
      {
         p = std::clamp(p, 0.0f, 1.0f);
         advanceWraps = 0;
      }
      pos = p;
      advanceEnd = p;
      fireTriggers();
   }
   else
   {
      if (isCyclic(*sequence))
      {
         p -= F32(truncated(p));
         if (p < 0.0f)
         {
            p += 1.0f;
         }
         else if (p >= 1.0f)
         {
            p -= 1.0f;
         }
      }
      else
      {
         p = std::clamp(p, 0.0f, 1.0f);
      }
      pos = p;
   }
   selectKeys(pos);
}

void TSAnimThread::fireTriggers()
{
   if (sequence->numTriggers == 0)
   {
      return;
   }
   // A wrap is split at the seam: going back from 0.1 to 0.9 passes 0.1 down to 0, then 1 down to
   // 0.9.
   if (advanceWraps == -1)
   {
      fireTriggerRange(advanceStart, 0.0f);
      fireTriggerRange(1.0f, advanceEnd);
   }
   else if (advanceWraps == 0)
   {
      fireTriggerRange(advanceStart, advanceEnd);
   }
   else if (advanceWraps == 1)
   {
      fireTriggerRange(advanceStart, 1.0f);
      fireTriggerRange(0.0f, advanceEnd);
   }
   else if (advanceWraps > 1)
   {
      // Several laps are fired as one full circle ending at advanceEnd, so the triggers passed
      // last have the final say.
      fireTriggerRange(advanceEnd, 1.0f);
      fireTriggerRange(0.0f, advanceEnd);
   }
   else
   {
      fireTriggerRange(advanceEnd, 0.0f);
      fireTriggerRange(1.0f, advanceEnd);
   }
}

// Relies on the sequence's triggers being sorted by position. Each end becomes the index of the
// first trigger at or after it, and the lower end is included while the upper is not. With
// triggers at 0.2, 0.5 and 0.8, going from 0.2 to 0.5 fires only the one at 0.2; going back from
// 0.8 to 0.2 fires 0.5, then 0.2.
void TSAnimThread::fireTriggerRange(F32 from, F32 to)
{
   const Vector<TSShape::Trigger>& triggers = instance->shape->triggers;
   const S32 first = sequence->firstTrigger;
   const S32 end = first + sequence->numTriggers;
   S32 fromIndex = end;
   S32 toIndex = end;
   F32 lastPos = -1.0f;
   for (S32 i = first; i < end; i++)
   {
      const F32 position = triggers[U32(i)].position;
      if (from > lastPos && from <= position)
      {
         fromIndex = i;
      }
      if (to > lastPos && to <= position)
      {
         toIndex = i;
      }
      lastPos = position;
   }
   if (fromIndex <= toIndex)
   {
      for (S32 i = fromIndex; i < toIndex; i++)
      {
         const U32 state = triggers[U32(i)].state;
         instance->setTriggerState(state & 0x3fffffff, (state & 0x80000000) != 0);
      }
   }
   else
   {
      for (S32 i = fromIndex - 1; i >= toIndex; i--)
      {
         const U32 state = triggers[U32(i)].state;
         bool on = (state & 0x80000000) != 0;
         // This bit marks a trigger whose effect is undone when passed backwards: what it turns on
         // going forward it turns off here.
         if ((state & 0x40000000) != 0)
         {
            on = !on;
         }
         instance->setTriggerState(state & 0x3fffffff, on);
      }
   }
}

// A negative result puts a first: sequences that do not blend come before those that do, then
// higher priority before lower.
S32 TSAnimThread::compare(const TSAnimThread* a, const TSAnimThread* b)
{
   const bool aBlend = (a->sequence->flags & TSShape::Sequence::Blend) != 0;
   const bool bBlend = (b->sequence->flags & TSShape::Sequence::Blend) != 0;
   if (aBlend != bBlend)
   {
      return aBlend ? 1 : -1;
   }
   if (a->priority > b->priority)
   {
      return -1;
   }
   return a->priority < b->priority ? 1 : 0;
}

// ----- The instance's threads -----

TSAnimThread* TSShapeInstance::addAnimThread()
{
   // A new thread starts on sequence 0, so there must be one.
   if (shape->sequences.empty())
   {
      return nullptr;
   }
   TSAnimThread* thread = new TSAnimThread(this);
   threads.push_back(thread);
   thread->startSequence(0, 0.0f);
   markDirty(AllDirty);
   updateScaleAnimated(*thread->sequence);
   return thread;
}

void TSShapeInstance::destroyAnimThread(TSAnimThread* thread)
{
   if (thread == nullptr)
   {
      return;
   }
   // Takes the thread out of transitionThreads before it is deleted, so that no dangling pointer
   // stays there.
   endTransition(thread);
   for (U32 i = 0; i < threads.size(); i++)
   {
      if (threads[i] == thread)
      {
         threads.erase(i);
         break;
      }
   }
   delete thread;
   markDirty(AllDirty);
   refreshScaleAnimated();
}

void TSShapeInstance::setSequence(TSAnimThread* thread, S32 sequence, F32 pos)
{
   // Running transitions are about to get a new reference pose, so the nodes must be brought up to
   // date before this thread changes.
   if (!transitionThreads.empty())
   {
      refreshNodeTransforms();
   }
   thread->startSequence(sequence, pos);
   markDirty(AllDirty);
   updateScaleAnimated(*thread->sequence);
   captureTransitionPose();
}

void TSShapeInstance::transitionToSequence(TSAnimThread* thread, S32 sequence, F32 pos, F32 duration)
{
   // The pose shown now becomes the transition's starting point, so it is computed before the
   // sequence changes.
   refreshNodeTransforms();
   thread->beginTransition(sequence, pos, duration);
   markDirty(AllDirty);
   updateScaleAnimated(*thread->sequence);
   transitionRotationNodes.unite(thread->priorRotationNodes).unite(thread->sequence->rotationMatters);
   transitionTranslationNodes.unite(thread->priorTranslationNodes).unite(thread->sequence->translationMatters);
   transitionScaleNodes.unite(thread->priorScaleNodes).unite(thread->sequence->scaleMatters);
   // A thread already in transition must not be listed twice, since endTransition removes a single
   // entry.
   if (std::find(transitionThreads.begin(), transitionThreads.end(), thread) == transitionThreads.end())
   {
      transitionThreads.push_back(thread);
   }
   captureTransitionPose();
}

void TSShapeInstance::endTransition(TSAnimThread* thread)
{
   if (!thread->transitioning)
   {
      return;
   }
   // Other transitions go on and are captured anew below, which needs a current pose. If this was
   // the only one, there is nothing to capture.
   if (transitionThreads.size() > 1)
   {
      refreshNodeTransforms();
   }
   thread->transitioning = false;
   for (U32 i = 0; i < transitionThreads.size(); i++)
   {
      if (transitionThreads[i] == thread)
      {
         transitionThreads.erase(i);
         break;
      }
   }
   // Threads may share nodes, so one thread's nodes cannot simply be taken out; the unions are
   // rebuilt from those that remain.
   transitionRotationNodes.clear();
   transitionTranslationNodes.clear();
   transitionScaleNodes.clear();
   for (const TSAnimThread* other : transitionThreads)
   {
      transitionRotationNodes.unite(other->priorRotationNodes).unite(other->sequence->rotationMatters);
      transitionTranslationNodes.unite(other->priorTranslationNodes).unite(other->sequence->translationMatters);
      transitionScaleNodes.unite(other->priorScaleNodes).unite(other->sequence->scaleMatters);
   }
   markDirty(ThreadDirty);
   captureTransitionPose();
}

void TSShapeInstance::captureTransitionPose()
{
   if (transitionThreads.empty())
   {
      return;
   }
   const U32 count = shape->nodes.size();
   TSShapeAnimationScratch& pose = TSShapeAnimationScratch::get();
   pose.resize(count);
   nodeReferenceRotations.setSize(count);
   nodeReferenceTranslations.setSize(count);
   // An exhausted walk yields 192, which ends the loop only while the shape has at most 192 nodes.
   for (U32 node = transitionRotationNodes.first(); node < count; transitionRotationNodes.next(node))
   {
      nodeReferenceRotations[node].pack(pose.rotations[node]);
   }
   for (U32 node = transitionTranslationNodes.first(); node < count; transitionTranslationNodes.next(node))
   {
      nodeReferenceTranslations[node] = pose.translations[node];
   }
   if ((shape->flags & TSShape::ScaleMask) != 0)
   {
      nodeReferenceUniformScales.setSize(count);
      nodeReferenceScaleFactors.setSize(count);
      nodeReferenceArbitraryScaleRots.setSize(count);
      for (U32 node = transitionScaleNodes.first(); node < count; transitionScaleNodes.next(node))
      {
         if ((shape->flags & TSShape::UniformScale) != 0)
         {
            nodeReferenceUniformScales[node] = pose.uniformScales[node];
         }
         else if ((shape->flags & TSShape::AlignedScale) != 0)
         {
            nodeReferenceScaleFactors[node] = pose.alignedScales[node];
         }
         else
         {
            nodeReferenceScaleFactors[node] = pose.arbitraryScales[node].scale;
            nodeReferenceArbitraryScaleRots[node].pack(pose.arbitraryScales[node].rotation);
         }
      }
   }
   for (TSAnimThread* thread : transitionThreads)
   {
      if (thread->transitioning)
      {
         // The reference pose now contains the part already done, so only the rest remains: a 2
         // second transition at 0.25 becomes one of 1.5 seconds at 0 and still ends at the same
         // time.
         thread->transitionDuration *= 1.0f - thread->transitionPos;
         thread->transitionPos = 0.0f;
      }
   }
}

void TSShapeInstance::refreshScaleAnimated()
{
   scaleAnimated = std::any_of(threads.begin(), threads.end(),
                               [](const TSAnimThread* thread) { return hasScale(*thread->sequence); });
}

void TSShapeInstance::updateScaleAnimated(const TSShape::Sequence& sequence)
{
   // Losing scale on one thread needs a look at all of them, since another may still have it;
   // gaining it settles the answer at once.
   if (scaleAnimated && !hasScale(sequence))
   {
      refreshScaleAnimated();
   }
   else if (!scaleAnimated && hasScale(sequence))
   {
      scaleAnimated = true;
   }
}

void TSShapeInstance::setTriggerState(U32 mask, bool on)
{
   if (on)
   {
      triggerStates |= mask;
   }
   else
   {
      triggerStates &= ~mask;
   }
}

bool TSShapeInstance::getAndClearTriggerState(U32 stateNumber)
{
   // State numbers count from 1, so number 1 is bit 0, and the check keeps the shift within 0 to
   // 31.
   if (stateNumber < 1 || stateNumber > 32)
   {
      return false;
   }
   const U32 bit = 1u << (stateNumber - 1);
   const bool set = (triggerStates & bit) != 0;
   // Reading consumes the state, so a trigger is reported once until it is set again.
   triggerStates &= ~bit;
   return set;
}
