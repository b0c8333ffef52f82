// Animation threads: keys, triggers, transitions and dirty marks; and the pose and object states
// the animation pass computes from them.
#include "shapeInstanceFixture.h"

#include <cmath>

using namespace ShapeFiles;

namespace
{
   // Each test alters the description from simpleShape and has instance build it. The simple
   // shape's sequence "run" is cyclic, has two keyframes and moves node 0.
   class AnimationThreads : public ShapeInstanceTest
   {
   protected:
      // The simple shape whose sequence "run" has the flags and triggers.
      Shape withTriggers(U32 flags, const std::vector<Trigger>& triggers)
      {
         Shape desc = simpleShape();
         // Replaces the flags instead of adding to them, so a test that wants a cyclic sequence
         // must pass 0x10 again. Triggers need 0x20 as well.
         desc.sequences[0].flags = flags;
         desc.sequences[0].numTriggers = S32(triggers.size());
         desc.triggers = triggers;
         return desc;
      }

      // A second sequence "walk" on node 0 with its own two translation keys and priority.
      static void addTranslationSequence(Shape& desc, Point3F key, S32 priority, U32 flags = 0x10)
      {
         desc.names.push_back("walk");
         Sequence walk;
         walk.name = S32(desc.names.size() - 1);
         walk.flags = flags;
         walk.numKeyframes = 2;
         walk.priority = priority;
         // Lists the nodes this sequence moves, here node 0, which "run" moves too. The tests use
         // that to let the two compete.
         walk.translation = {0};
         // Must be taken before the keys are appended, because it is the index of the first of
         // them.
         walk.baseTranslation = S32(desc.nodeTranslations.size());
         // Both keyframes hold the same value, so the sequence gives this translation at any
         // position.
         desc.nodeTranslations.push_back(key);
         desc.nodeTranslations.push_back(key);
         desc.sequences.push_back(walk);
      }

      // The translation is the last column of a matrix stored row by row.
      static Point3F translationOf(const MatrixF& m) { return Point3F(m[3], m[7], m[11]); }
   };

   TEST_F(AnimationThreads, AShapeWithoutSequencesGetsNoThread)
   {
      Shape desc = simpleShape();
      desc.sequences.clear();
      TSShapeInstance* shape = instance(desc);
      ASSERT_NE(shape, nullptr);
      EXPECT_EQ(shape->addAnimThread(), nullptr);
      EXPECT_TRUE(shape->threads.empty());
   }

   TEST_F(AnimationThreads, KeysAtTheEndsOfCyclicAndOtherSequences)
   {
      TSShapeInstance* shape = instance(simpleShape());
      ASSERT_NE(shape, nullptr);
      TSAnimThread* thread = shape->addAnimThread();
      ASSERT_NE(thread, nullptr);
      // In a cyclic sequence the end is the same pose as the start, so the position is held just
      // below 1.
      shape->setSequence(thread, 0, 1.0f);
      EXPECT_EQ(thread->pos, 0.9999f);
      // Two cyclic keyframes lie at 0 and 0.5. Close to 1 the thread is past the second one, and
      // the next key is the first again.
      EXPECT_EQ(thread->key1, 1);
      EXPECT_EQ(thread->key2, 0);
      // The last n-th blends the last keyframe into the first.
      shape->setSequence(thread, 0, 0.75f);
      EXPECT_EQ(thread->key1, 1);
      EXPECT_EQ(thread->key2, 0);
      // 0.75 * 2 keyframes = 1.5, which is key 1 and a fraction of 0.5.
      EXPECT_FLOAT_EQ(thread->keyFraction, 0.5f);

      // Without the cyclic flag the keyframes lie at 0 and 1. The end is then a real position with
      // no keyframe after it, so both keys are the last one and the fraction is 0.
      shape->shape->sequences[0].flags = 0;
      shape->setSequence(thread, 0, 1.0f);
      EXPECT_EQ(thread->pos, 1.0f);
      EXPECT_EQ(thread->key1, 1);
      EXPECT_EQ(thread->key2, 1);
      EXPECT_EQ(thread->keyFraction, 0.0f);
      // A start past the end keeps both keys among the keyframes.
      shape->setSequence(thread, 0, 1.5f);
      EXPECT_EQ(thread->key1, 1);
      EXPECT_EQ(thread->key2, 1);
   }

   TEST_F(AnimationThreads, TriggersFireOncePerPassFromTheOldPositionUpToTheNew)
   {
      // State 1 on at 0.25, state 2 on at 0.5.
      TSShapeInstance* shape = instance(withTriggers(0x10 | 0x20, {{0x80000001, 0.25f}, {0x80000002, 0.5f}}));
      ASSERT_NE(shape, nullptr);
      TSAnimThread* thread = shape->addAnimThread();
      // Stops exactly on the first trigger, which does not fire yet: the new position is not part
      // of the range passed.
      thread->advancePosition(0.25f);
      EXPECT_EQ(shape->triggerStates, 0u);
      // The range now starts at 0.25 and includes it, while the trigger at 0.5 waits for the next
      // advance.
      thread->advancePosition(0.25f);
      EXPECT_EQ(shape->triggerStates, 1u);
      // Reading a state also clears it, so the second call gets false.
      EXPECT_TRUE(shape->getAndClearTriggerState(1));
      EXPECT_FALSE(shape->getAndClearTriggerState(1));
      thread->advancePosition(0.25f);
      EXPECT_EQ(shape->triggerStates, 2u);
      // Clears all states, so whatever is set below comes from the wrapping advance.
      shape->setTriggerState(~0u, false);
      // Wrapping from 0.75 to 0.375 fires what lies in 0.75..1 and in 0..0.375.
      thread->advancePosition(0.625f);
      EXPECT_EQ(thread->advanceWraps, 1);
      // The trigger at 0.25 lies in the part after the wrap. The one at 0.5 lies in neither part.
      EXPECT_EQ(shape->triggerStates, 1u);
   }

   TEST_F(AnimationThreads, PlayingBackwardsThroughAnInvertingTriggerAppliesTheOppositeState)
   {
      // The low bits name the state, the top bit turns it on, and the next bit makes the trigger
      // act in reverse when played backwards.
      TSShapeInstance* shape = instance(withTriggers(0x10 | 0x20, {{0xC0000004, 0.5f}}));
      ASSERT_NE(shape, nullptr);
      TSAnimThread* thread = shape->addAnimThread();
      shape->setSequence(thread, 0, 0.75f);
      // Set by hand so that the backward pass has something to turn off.
      shape->setTriggerState(4, true);
      // Goes from 0.75 back to 0.25 across the trigger at 0.5. The advance after it crosses the
      // same trigger forwards and turns the state on.
      thread->advancePosition(-0.5f);
      EXPECT_EQ(shape->triggerStates, 0u);
      thread->advancePosition(0.5f);
      EXPECT_EQ(shape->triggerStates, 4u);
   }

   TEST_F(AnimationThreads, TriggersFireOnlyForMakePathSequencesAndNotPastTheEnd)
   {
      // Lacks 0x20, so the trigger at 0.25 stays silent although the advance passes it.
      TSShapeInstance* plain = instance(withTriggers(0x10, {{0x80000001, 0.25f}}));
      ASSERT_NE(plain, nullptr);
      plain->addAnimThread()->advancePosition(0.5f);
      EXPECT_EQ(plain->triggerStates, 0u);

      TSShapeInstance* once = instance(withTriggers(0x20, {{0x80000001, 1.0f}}));
      ASSERT_NE(once, nullptr);
      TSAnimThread* thread = once->addAnimThread();
      thread->advancePosition(0.75f);
      // 0.75 + 0.75 would be 1.5, but a sequence that is not cyclic stops at 1 without a wrap. The
      // trigger sits exactly on that end, which the range excludes.
      thread->advancePosition(0.75f);
      EXPECT_EQ(thread->pos, 1.0f);
      EXPECT_EQ(thread->advanceWraps, 0);
      EXPECT_EQ(once->triggerStates, 0u);
   }

   TEST_F(AnimationThreads, TinyDeltasMarkNothingDirty)
   {
      TSShapeInstance* shape = instance(simpleShape());
      ASSERT_NE(shape, nullptr);
      TSAnimThread* thread = shape->addAnimThread();
      // Animating uses up the dirty marks left from setting up the thread, so later marks come
      // from the advances.
      shape->animate();
      EXPECT_EQ(shape->dirtyFlags[0], 0u);
      // Too small a step to be worth computing a new pose, where 0.001 is enough.
      thread->advancePosition(0.00001f);
      EXPECT_EQ(shape->dirtyFlags[0], 0u);
      thread->advancePosition(0.001f);
      EXPECT_EQ(shape->dirtyFlags[0], shape->shape->sequences[0].dirtyFlags);
   }

   TEST_F(AnimationThreads, AReversedTransitionRestoresTheOldSequence)
   {
      Shape desc = simpleShape();
      addTranslationSequence(desc, Point3F(5, 0, 0), 0);
      TSShapeInstance* shape = instance(desc);
      ASSERT_NE(shape, nullptr);
      TSAnimThread* thread = shape->addAnimThread();
      shape->setSequence(thread, 0, 0.3f);
      // The arguments after the thread are the new sequence, its start position and the
      // transition's length in time.
      shape->transitionToSequence(thread, 1, 0.0f, 0.5f);
      EXPECT_TRUE(thread->isInTransition());
      // The thread already reports the new sequence while the blend is still running.
      EXPECT_EQ(thread->getSequenceIndex(), 1);
      EXPECT_EQ(shape->transitionThreads.size(), 1u);
      thread->advanceTime(0.1f);
      // 0.1 of a length of 0.5 is 0.2 of the way.
      EXPECT_NEAR(thread->transitionPos, 0.2f, 1e-5f);
      thread->setTimeScale(-1.0f);
      // Going back 0.2 passes the start of the transition, which only got 0.1 in. It ends there
      // and the thread plays sequence 0 again.
      thread->advanceTime(0.2f);
      EXPECT_FALSE(thread->isInTransition());
      EXPECT_EQ(thread->getSequenceIndex(), 0);
      // The thread must also leave the list of transitions, not just lose its own flag.
      EXPECT_TRUE(shape->transitionThreads.empty());
   }

   TEST_F(AnimationThreads, ATransitionBlendsFromTheCapturedPose)
   {
      Shape desc = simpleShape();
      addTranslationSequence(desc, Point3F(4, 0, 0), 0);
      TSShapeInstance* shape = instance(desc);
      ASSERT_NE(shape, nullptr);
      TSAnimThread* thread = shape->addAnimThread();
      // Computes the pose the transition captures as its start, with node 0 at x = 0.
      shape->animate();
      EXPECT_NEAR(translationOf(shape->nodeTransforms[0]).x, 0.0f, 1e-5f);
      shape->transitionToSequence(thread, 1, 0.0f, 1.0f);
      thread->advanceTime(0.25f);
      shape->animate();
      // A quarter of the way from x = 0 to x = 4 is 1.
      EXPECT_NEAR(translationOf(shape->nodeTransforms[0]).x, 1.0f, 1e-4f);
      // The total of 1.25 exceeds the length of 1, so the transition finishes and the new sequence
      // alone sets the node.
      thread->advanceTime(1.0f);
      shape->animate();
      EXPECT_FALSE(thread->isInTransition());
      EXPECT_NEAR(translationOf(shape->nodeTransforms[0]).x, 4.0f, 1e-4f);
   }

   TEST_F(AnimationThreads, TheHigherPriorityThreadSetsASharedNode)
   {
      Shape desc = simpleShape();
      addTranslationSequence(desc, Point3F(3, 0, 0), 5);
      TSShapeInstance* shape = instance(desc);
      ASSERT_NE(shape, nullptr);
      TSAnimThread* low = shape->addAnimThread();
      TSAnimThread* high = shape->addAnimThread();
      // The other thread stays on sequence 0, where new threads start, so both move node 0.
      shape->setSequence(high, 1, 0.0f);
      shape->animate();
      // The list is in order of priority after animating, although the high thread was added last.
      EXPECT_EQ(shape->threads[0], high);
      EXPECT_NEAR(translationOf(shape->nodeTransforms[0]).x, 3.0f, 1e-5f);
      // With the stronger thread gone, the node must fall back to what the remaining one gives
      // instead of keeping x = 3.
      shape->destroyAnimThread(high);
      shape->animate();
      EXPECT_EQ(shape->threads[0], low);
      EXPECT_NEAR(translationOf(shape->nodeTransforms[0]).x, 0.0f, 1e-5f);
   }

   TEST_F(AnimationThreads, ABlendThreadMultipliesOntoTheFinishedPose)
   {
      Shape desc = simpleShape();
      // 0x08 makes it a blend. Priority 9 would place it first if it were an ordinary sequence.
      addTranslationSequence(desc, Point3F(2, 0, 0), 9, 0x10 | 0x08);
      TSShapeInstance* shape = instance(desc);
      ASSERT_NE(shape, nullptr);
      TSAnimThread* base = shape->addAnimThread();
      shape->setSequence(base, 0, 0.5f);
      TSAnimThread* blend = shape->addAnimThread();
      shape->setSequence(blend, 1, 0.0f);
      shape->animate();
      // The blend sorts last whatever its priority; its offset is applied in the node's space.
      EXPECT_EQ(shape->threads[1], blend);
      // "run" at 0.5 shows its second key: a quarter turn about z and a lift of 1. The offset's
      // x runs along the turned node's axis.
      const MatrixF& m = shape->nodeTransforms[0];
      EXPECT_NEAR(m[11], 1.0f, 1e-4f);
      EXPECT_NEAR(m[3], 0.0f, 1e-3f);
      // The quarter turn carries the offset of 2 from x to y. Its sign depends on the direction of
      // the turn, which is not what this test is about.
      EXPECT_NEAR(std::fabs(m[7]), 2.0f, 1e-3f);
   }

   TEST_F(AnimationThreads, VisibilityStepsBetweenZeroAndOneButFadesOtherwise)
   {
      // From 0 to 1 the value jumps: a fraction of 0.4 still shows 0 and 0.6 shows 1. From 0.2 to
      // 0.8 it blends, and halfway gives 0.2 + 0.5 * 0.6 = 0.5.
      const std::tuple<F32, F32, F32, F32> cases[] = {
         {0.0f, 1.0f, 0.2f, 0.0f}, {0.0f, 1.0f, 0.3f, 1.0f}, {0.2f, 0.8f, 0.25f, 0.5f}};
      for (const auto& [from, to, pos, expected] : cases)
      {
         Shape desc = simpleShape();
         // Not cyclic, so the two keys lie at the ends and the position handed to setSequence is
         // itself the fraction.
         desc.sequences[0].flags = 0;
         desc.sequences[0].vis = {0};
         // The two states appended below are this sequence's keys, so they have to start at index
         // 1.
         desc.sequences[0].baseObjectState = 1;
         desc.objectStates.push_back({from, 0, 0});
         desc.objectStates.push_back({to, 0, 0});
         TSShapeInstance* shape = instance(desc);
         ASSERT_NE(shape, nullptr);
         // Two keys over 0..1: the key fraction is twice the position.
         TSAnimThread* thread = shape->addAnimThread();
         shape->setSequence(thread, 0, pos * 2.0f);
         shape->animate();
         EXPECT_NEAR(shape->meshObjects[0].visibility, expected, 1e-5f) << from << " " << to << " " << pos;
      }
   }

   TEST_F(AnimationThreads, IflFramesFollowTheSequenceTimeModuloTheirTotal)
   {
      write("shapes/fire.ifl", "a 30\nb 30\nc 30\n");
      Shape desc = simpleShape();
      desc.names.push_back("fire.ifl");
      desc.materials.push_back({"fire.ifl", 0x08000000});
      // Pairs the name just appended with material slot 1.
      desc.ifls = {{S32(desc.names.size() - 1), 1}};
      desc.sequences[0].duration = 10.0f;
      // Without this entry the sequence would not drive the frame list.
      desc.sequences[0].ifl = {0};
      TSShapeInstance* shape = instance(desc);
      ASSERT_NE(shape, nullptr);
      ASSERT_EQ(shape->iflMaterials.size(), 1u);
      ASSERT_EQ(shape->iflMaterials[0].iflMaterial->numFrames, 3);
      TSAnimThread* thread = shape->addAnimThread();
      // Each frame lasts one second and the three repeat after 3. Over 10 seconds, 0.45 is 4.5, or
      // 1.5 after the repeat, which is frame 1; 0.55 gives 2.5 and frame 2. At 0.1 exactly one
      // second has passed and frame 0 still shows.
      const std::pair<F32, S32> cases[] = {{0.1f, 0}, {0.15f, 1}, {0.45f, 1}, {0.55f, 2}, {0.0f, 0}};
      for (const auto& [pos, frame] : cases)
      {
         shape->setSequence(thread, 0, pos);
         shape->animate();
         EXPECT_EQ(shape->iflMaterials[0].frame, frame) << pos;
      }
   }

   TEST_F(AnimationThreads, WithoutThreadsTheShapeShowsItsDefaultPose)
   {
      Shape desc = simpleShape();
      // The second value is the parent's index, with -1 for a root, so the new node hangs under
      // node 0.
      desc.nodes = {{0, -1}, {0, 0}};
      // The sub-shape's count must cover the added node.
      desc.subShapes[0].numNodes = 2;
      TSShapeInstance* shape = instance(desc);
      ASSERT_NE(shape, nullptr);
      // Changed on the built shape, so the poses have to be computed afterwards from these values.
      shape->shape->defaultTranslations[0].set(1, 2, 3);
      shape->shape->defaultTranslations[1].set(0, 0, 1);
      shape->animateAllDetails();
      // The child is chained onto its parent.
      EXPECT_NEAR(translationOf(shape->nodeTransforms[1]).z, 4.0f, 1e-5f);
      // The child adds nothing in x and takes the parent's 1, while in z the two add up to 3 + 1.
      EXPECT_NEAR(translationOf(shape->nodeTransforms[1]).x, 1.0f, 1e-5f);
   }
}
