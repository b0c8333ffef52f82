/*
 * Tests sounds that are fed to their source through a queue of buffers instead of one loaded
 * buffer. stream() creates such a sound from a file in the scratch folder, and pass() renders
 * audio and then runs alxUpdate(), which refills queues and removes finished streams. Without
 * rendering, no buffer would ever be played out. alxFindAudioStreamSource() finds a stream by its
 * handle and returns null once it has left the lists.
 */
#include "audioLayerFixture.h"
#include "support/loopbackOpenAL.h"
#include "support/steppedSoundClock.h"

namespace
{
   // Streamed sounds played through the loopback device; each pass renders 125 ms and runs the
   // update, as the game loop does.
   class AudioStreams : public AudioLayerTest
   {
   protected:
      // Returns 0 when the file name is not one the layer can stream. The caller still has to play
      // the handle.
      AudioHandle stream(const std::string& name, bool looping)
      {
         AudioDescriptionData description;
         description.isStreaming = true;
         description.isLooping = looping;
         return alxCreateSourceFromDescription(&description, mFolder.path(name).c_str(), nullptr, nullptr);
      }

      // OpenAL's count includes buffers already played but not yet taken off the queue. The handle
      // must hold a slot, or there is no source to ask.
      static ALint queued(AudioHandle handle)
      {
         ALint count = 0;
         gOpenAL.alGetSourcei(ALuint(alSourceOfHandle(handle)), AL_BUFFERS_QUEUED, &count);
         return count;
      }

      // Rendering comes first, so the update finds the buffers that were used up in this step.
      static void pass()
      {
         LoopbackOpenAL::render(125);
         alxUpdate();
      }

      SteppedSoundClock mClock;
   };
}

TEST_F(AudioStreams, AShortVorbisFileQueuesOneBufferAndTheStreamLeavesWhenItHasPlayed)
{
   writeFile("tone.ogg", testData("sound/tone.ogg"));
   LoopbackOpenAL openAL;
   start();
   const AudioHandle handle = stream("tone.ogg", false);
   ASSERT_NE(handle, 0u);
   EXPECT_EQ(handle & AudioStreamingBit, AudioStreamingBit);
   EXPECT_EQ(queued(handle), 1);
   EXPECT_NE(alxFindAudioStreamSource(handle), nullptr);
   EXPECT_EQ(alxPlayHandle(handle), handle);
   EXPECT_TRUE(isHandlePlaying(handle));
   // Forty passes are five seconds of sound. The limit makes a stream that never ends fail the
   // check below instead of hanging the test.
   for (U32 i = 0; i < 40 && alxFindAudioStreamSource(handle); ++i)
   {
      pass();
   }
   EXPECT_EQ(alxFindAudioStreamSource(handle), nullptr) << "a finished stream leaves the lists";
   EXPECT_EQ(slotOfHandle(handle), AudioMaxSources);
}

TEST_F(AudioStreams, ALongWavStreamRefillsAndALoopingOneRewindsToItsSamples)
{
   WavTone tone;
   tone.rate = 44100;
   tone.channels = 2;
   // Four seconds of sound, more than the sixteen buffers hold, so the stream must refill while it
   // plays.
   tone.frames = 44100 * 4;
   // A chunk before "fmt " that a fixed header would have read as samples.
   writeFile("long.wav", riffWave(wavChunk("LIST", std::string(26, 'i')) + wavFormatChunk(tone) +
                                   wavChunk("data", wavSamples(tone))));
   LoopbackOpenAL openAL;
   start();
   const AudioHandle once = alxPlayHandle(stream("long.wav", false));
   const AudioHandle looping = alxPlayHandle(stream("long.wav", true));
   ASSERT_NE(once, 0u);
   ASSERT_NE(looping, 0u);
   EXPECT_EQ(queued(once), 16);
   // Sixty passes are 7.5 seconds: the first stream ends after four, and the looping one is by
   // then in its second round.
   for (U32 i = 0; i < 60; ++i)
   {
      pass();
   }
   EXPECT_EQ(alxFindAudioStreamSource(once), nullptr) << "four seconds have played";
   EXPECT_TRUE(isHandlePlaying(looping));
   // Real samples must come out; a source could count as playing and still be silent.
   EXPECT_GT(LoopbackOpenAL::peak(LoopbackOpenAL::render(50)), 1000);
   // A WAV stream does not know its length: it answers -1 and says so on the console.
   EXPECT_FLOAT_EQ(alxFindAudioStreamSource(looping)->getTotalTime(), -1.0f);
   EXPECT_EQ(printed().back(), "GetTotalTime not implemented in WaveStreams yet");
}

TEST_F(AudioStreams, OnlyOggAndWavNamesStreamAndAGarbageVorbisFileSaysWhy)
{
   writeFile("noise.ogg", std::string(4000, 'n'));
   writeFile("song.mp3", std::string(4000, 'n'));
   writeFile("upper.OGG", testData("sound/tone.ogg"));
   LoopbackOpenAL openAL;
   start();
   EXPECT_EQ(stream("song.mp3", false), 0u);
   // A refused name must not leave a stream behind in the list.
   EXPECT_TRUE(gAudioLayer.streamList.empty());
   const AudioHandle upper = stream("upper.OGG", false);
   EXPECT_NE(upper, 0u);
   EXPECT_GT(alxFindAudioStreamSource(upper)->getTotalTime(), 0.0f);
   mCapture.clear();
   // Only the message matters here, so the handle is ignored.
   stream("noise.ogg", false);
   EXPECT_EQ(printed(), std::vector<std::string>{"Could not open '" + mFolder.path("noise.ogg") +
                                                 "' for streaming; not a Vorbis file"});
}

TEST_F(AudioStreams, ACulledStreamComesBackInTheSlotItTakes)
{
   WavTone tone;
   tone.rate = 44100;
   tone.frames = 44100 * 2;
   writeFile("tone.wav", toneWav(tone));
   LoopbackOpenAL openAL;
   start();
   AudioDescriptionData quiet;
   quiet.isStreaming = true;
   quiet.isLooping = true;
   quiet.volume = 0.3f;
   const AudioHandle music =
      alxPlayHandle(alxCreateSourceFromDescription(&quiet, mFolder.path("tone.wav").c_str(), nullptr, nullptr));
   AudioDescriptionData loud;
   loud.volume = 0.9f;
   AudioHandle thieves[16];
   // Sixteen sounds at 0.9 need all the slots, which pushes out the music at 0.3.
   for (AudioHandle& thief : thieves)
   {
      thief = alxPlayHandle(alxCreateSourceFromDescription(&loud, mFolder.path("tone.wav").c_str(), nullptr, nullptr));
   }
   EXPECT_EQ(slotOfHandle(music), AudioMaxSources);
   EXPECT_EQ(gAudioLayer.culledStreams.size(), 1u);
   EXPECT_EQ(alxGetSourcef(music, AL_GAIN_LINEAR), 0.3f) << "its record answers";
   for (AudioHandle thief : thieves)
   {
      alxStopHandle(thief);
   }
   // Half a second is the wait after which a culled sound may return; by now all the slots are
   // free.
   SteppedSoundClock::step(500);
   alxUpdate();
   EXPECT_TRUE(isHandlePlaying(music));
   EXPECT_TRUE(gAudioLayer.culledStreams.empty());
}
