/*
 * Tests how sounds compete for the layer's source slots: which sound gets one, which loses one,
 * and when a loop without a slot starts again. A sound comes from create() and must be played
 * before the next alxUpdate(), which takes back the slots of sounds never started and restarts
 * waiting loops. The tests follow a handle with slotOfHandle(), where AudioMaxSources means it
 * holds no slot, and read the lists in gAudioLayer directly. Waiting times are stepped on a test
 * clock.
 */
#include "audioLayerFixture.h"
#include "support/loopbackOpenAL.h"
#include "support/steppedSoundClock.h"

#include "audio/audioDataBlocks.h"

namespace
{
   // A long tone and descriptions to play it with, all slots driven through the loopback device.
   class AudioSourceSlots : public AudioLayerTest
   {
   protected:
      void SetUp() override
      {
         AudioLayerTest::SetUp();
         WavTone tone;
         tone.frames = 16000;
         writeFile("tone.wav", toneWav(tone));
         mTone = mFolder.path("tone.wav");
      }

      // The sound is created but not played, and a refused one gives handle 0. The type is the
      // number of the channel whose volume scales it.
      AudioHandle create(F32 volume, bool looping = false, S32 type = 0)
      {
         AudioDescriptionData description;
         description.volume = volume;
         description.isLooping = looping;
         description.type = type;
         return alxCreateSourceFromDescription(&description, mTone.c_str(), nullptr, nullptr);
      }

      static U32 busySlots()
      {
         U32 busy = 0;
         for (const SourceSlot& slot : gAudioLayer.slots)
         {
            busy += slot.handle != 0 ? 1 : 0;
         }
         return busy;
      }

      std::string mTone;
      SteppedSoundClock mClock;
   };
}

TEST_F(AudioSourceSlots, TheDriverGivesSixteenSlotsAndNothingIsCreatedWithoutIt)
{
   EXPECT_EQ(create(1.0f), 0u);
   {
      // The inner scope keeps the loopback device alive until the driver has shut down.
      LoopbackOpenAL openAL;
      start();
      EXPECT_EQ(gAudioLayer.sourceCount, 16u);
      EXPECT_NE(create(1.0f), 0u);
      run("OpenALShutdownDriver();");
   }
   EXPECT_EQ(create(1.0f), 0u);
   EXPECT_EQ(gAudioLayer.context, nullptr);
}

TEST_F(AudioSourceSlots, ADriverGrantingEightSourcesGivesEightSlots)
{
   LoopbackOpenAL openAL(8);
   start();
   EXPECT_EQ(gAudioLayer.sourceCount, 8u);
   for (U32 i = 0; i < 8; ++i)
   {
      EXPECT_NE(alxPlayHandle(create(0.5f)), 0u);
   }
   EXPECT_EQ(create(0.5f), 0u) << "no slot past the eighth";
}

TEST_F(AudioSourceSlots, LoopingHandlesAreNegativeAndTheCounterWrapsToOne)
{
   LoopbackOpenAL openAL;
   start();
   // The next number is 1, and a loop also gets the top bit: 0x80000001 read as signed is
   // -2147483647.
   gAudioLayer.handleCounter = 0;
   EXPECT_EQ(S32(create(1.0f, true)), -2147483647);
   // The next number, 0x0FFFFFFF, is the last one. The counter then goes to 1 and skips 0, which
   // stands for no sound.
   gAudioLayer.handleCounter = 0x0FFFFFFE;
   EXPECT_EQ(create(1.0f), 0x0FFFFFFFu);
   EXPECT_EQ(create(1.0f), 1u);
}

TEST_F(AudioSourceSlots, QuietSoundsAndSilentChannelsMakeNoOneShot)
{
   LoopbackOpenAL openAL;
   start();
   // A one-shot at exactly 0.05 is still too quiet.
   EXPECT_EQ(create(0.05f), 0u);
   EXPECT_NE(create(0.06f), 0u);
   EXPECT_EQ(create(1.0f, false, 32), 0u);
   alxSetChannelVolume(3, 0.0f);
   EXPECT_EQ(create(1.0f, false, 3), 0u);
   EXPECT_NE(create(1.0f, true, 3), 0u) << "a loop is kept to play when its channel is heard again";
}

TEST_F(AudioSourceSlots, WithEverySlotBusyOnlyAStrictlyQuieterSoundLosesItsSlot)
{
   LoopbackOpenAL openAL;
   start();
   AudioHandle first = 0;
   for (U32 i = 0; i < 16; ++i)
   {
      const AudioHandle handle = alxPlayHandle(create(i == 5 ? 0.4f : 0.5f));
      // Keeps the handle of the sixth sound, the only one at 0.4, which sits in slot 5.
      first = i == 5 ? handle : first;
   }
   EXPECT_EQ(create(0.4f), 0u) << "an equal score is not stolen";
   // 0.45 beats only the 0.4 sound, so slot 5 is the one that must change hands, and it does so at
   // creation, before the new sound is played.
   const AudioHandle louder = create(0.45f);
   EXPECT_NE(louder, 0u);
   EXPECT_EQ(slotOfHandle(first), AudioMaxSources);
   EXPECT_EQ(slotOfHandle(louder), 5u);
   EXPECT_EQ(busySlots(), 16u);
}

TEST_F(AudioSourceSlots, ASoundNotStartedBeforeTheNextPassLosesItsSlot)
{
   LoopbackOpenAL openAL;
   start();
   const AudioHandle idle = create(1.0f);
   const AudioHandle played = alxPlayHandle(create(1.0f));
   EXPECT_EQ(alxPlayHandle(played), played) << "a started sound goes on";
   alxUpdate();
   EXPECT_EQ(slotOfHandle(idle), AudioMaxSources);
   EXPECT_NE(slotOfHandle(played), AudioMaxSources);
   EXPECT_TRUE(isHandlePlaying(played));
   // A one-shot that has lost its slot is gone: playing its handle gives 0.
   EXPECT_EQ(alxPlayHandle(idle), 0u);
}

TEST_F(AudioSourceSlots, ALoopCreatedWithoutASlotStartsWhenOneFrees)
{
   LoopbackOpenAL openAL;
   start();
   AudioHandle busy[16];
   for (AudioHandle& handle : busy)
   {
      handle = alxPlayHandle(create(0.8f));
   }
   const AudioHandle loop = create(0.5f, true);
   ASSERT_NE(loop, 0u);
   EXPECT_EQ(slotOfHandle(loop), AudioMaxSources);
   // Playing a loop that has no slot still returns its handle and puts it among the culled loops.
   EXPECT_EQ(alxPlayHandle(loop), loop);
   EXPECT_EQ(gAudioLayer.culledLoops.size(), 1u);
   // The clock is not stepped here, so this loop starts at the first update that finds a free
   // slot.
   alxStopHandle(busy[3]);
   alxUpdate();
   EXPECT_TRUE(isHandlePlaying(loop));
   EXPECT_TRUE(gAudioLayer.culledLoops.empty());
   alxStopHandle(loop);
   EXPECT_TRUE(gAudioLayer.loopList.empty());
   // The stopped loop's record goes back to the pool.
   EXPECT_EQ(gAudioLayer.loopRecordPool.size(), 1u);
}

TEST_F(AudioSourceSlots, ACulledLoopComesBackAfterHalfASecondWhenItScoresAboveATenth)
{
   struct Case
   {
      F32 volume;
      U32 waited;
      bool restarted;
   };
   // The wait counts from 500 ms on, while the score has to be above 0.1: exactly 0.1 stays silent
   // even after 600 ms.
   const Case cases[] = {{0.5f, 499, false}, {0.5f, 500, true}, {0.1f, 600, false}, {0.1001f, 600, true}};
   LoopbackOpenAL openAL;
   start();
   for (const Case& c : cases)
   {
      alxStopAll();
      const AudioHandle loop = alxPlayHandle(create(c.volume, true));
      // Fifteen sounds and the loop fill the sixteen slots, so the thief must take the slot of the
      // quietest, the loop.
      for (U32 i = 0; i < 15; ++i)
      {
         alxPlayHandle(create(1.0f));
      }
      const AudioHandle thief = create(1.0f);
      ASSERT_NE(thief, 0u);
      ASSERT_EQ(slotOfHandle(loop), AudioMaxSources) << "stolen";
      // This frees a slot, so only the wait and the score decide whether the loop returns.
      alxStopHandle(thief);
      SteppedSoundClock::step(c.waited);
      alxUpdate();
      EXPECT_EQ(isHandlePlaying(loop), c.restarted) << c.volume << " after " << c.waited << " ms";
   }
}
