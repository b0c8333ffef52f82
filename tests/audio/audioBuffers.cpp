/*
 * Sound files become OpenAL buffers here and are checked from the driver's side. Each test writes
 * the files it needs before start(), then looks them up as shared AudioBuffer resources and has
 * ensureALBuffer fill an OpenAL buffer, where the name 0 means failure. Format and length are read
 * back through the driver and alxGetWaveLen. Later tests play profiles made in script, compare
 * rendered peaks, and restart the driver while a resource from before is still held.
 */
#include "audioLayerFixture.h"
#include "support/loopbackOpenAL.h"

#include "audio/audioDataBlocks.h"
#include "sim/simManager.h"

namespace
{
   using AudioBuffers = AudioLayerTest;

   // A file that is not found and one that cannot be filled both give 0. The resource handle ends
   // with this call, so a test that needs the resource later keeps a handle of its own.
   U32 bufferOf(const char* fileName)
   {
      Resource<AudioBuffer> buffer = findAudioBuffer(fileName);
      return buffer.isNull() ? 0 : buffer->ensureALBuffer();
   }

   ALint bufferValue(U32 buffer, ALenum name)
   {
      // A failed query leaves the variable untouched, so starting at 0 makes the failure read as
      // 0.
      ALint value = 0;
      gOpenAL.alGetBufferi(buffer, name, &value);
      return value;
   }
}

TEST_F(AudioBuffers, OneSecondOf16BitStereoLasts1000Milliseconds)
{
   WavTone tone;
   // Length counts frames, not single samples: 44100 frames of 2 channels with 2 bytes each are
   // 176400 bytes, yet still one second. Forgetting the channels would give 2000.
   tone.channels = 2;
   tone.rate = 44100;
   tone.frames = 44100;
   writeFile("second.wav", toneWav(tone));
   start();
   EXPECT_EQ(result(("$result = alxGetWaveLen(\"" + mFolder.path("second.wav") + "\");").c_str()), "1000");
}

TEST_F(AudioBuffers, WavFilesLoadInThePlayedFormatAndBadOnesMakeNoBuffer)
{
   struct Case
   {
      const char* name;
      std::string file;
      // Zero bits marks a file that must not produce a buffer.
      ALint bits;
      ALint channels;
   };
   WavTone stereo8;
   stereo8.channels = 2;
   stereo8.bits = 8;
   WavTone mono24;
   // Samples of 24 bits are expected to arrive as 16, while 8-bit samples keep their size.
   mono24.bits = 24;
   WavTone mono16;
   WavTone adpcm;
   adpcm.formatTag = 2;
   // An odd chunk before the samples is walked past with its pad byte.
   const std::string padded = riffWave(wavChunk("LIST", "odd") + wavFormatChunk(mono16) + wavChunk("data", wavSamples(mono16)));
   // In the plain 44-byte header, bytes 40 to 43 hold the size of the sample data, lowest byte
   // first. Filling the lower three claims at least 16777215 bytes, far more than the file holds.
   std::string oversized = toneWav(mono16);
   oversized[40] = char(0xFF);
   oversized[41] = char(0xFF);
   oversized[42] = char(0xFF);
   // The first 30 bytes end inside the format chunk, before any samples.
   const std::string whole = toneWav(mono16);
   const Case cases[] = {
      {"stereo8.wav", toneWav(stereo8), 8, 2},
      {"mono24.wav", toneWav(mono24), 16, 1},
      {"padded.wav", padded, 16, 1},
      {"truncated.wav", whole.substr(0, 30), 0, 0},
      {"oversized.wav", oversized, 0, 0},
      {"adpcm.wav", toneWav(adpcm), 0, 0},
      {"garbage.ogg", std::string(500, 'x'), 0, 0},
   };
   for (const Case& c : cases)
   {
      writeFile(c.name, c.file);
   }
   start();
   for (const Case& c : cases)
   {
      const U32 buffer = bufferOf(mFolder.path(c.name).c_str());
      EXPECT_EQ(buffer != 0, c.bits != 0) << c.name;
      if (buffer != 0)
      {
         EXPECT_EQ(bufferValue(buffer, AL_BITS), c.bits) << c.name;
         EXPECT_EQ(bufferValue(buffer, AL_CHANNELS), c.channels) << c.name;
      }
   }
}

TEST_F(AudioBuffers, AMissingWavPlaysTheOggOfTheSameNameFromOneSharedBuffer)
{
   writeFile("tone.ogg", testData("sound/tone.ogg"));
   start();
   // Only tone.ogg was written, so this name can be satisfied only by falling back to the other
   // extension. Both lookups must return the same object, and a name with neither file gives null.
   const std::string wav = mFolder.path("tone.wav");
   Resource<AudioBuffer> first = findAudioBuffer(wav.c_str());
   Resource<AudioBuffer> second = findAudioBuffer(wav.c_str());
   ASSERT_FALSE(first.isNull());
   EXPECT_EQ(first.getPointer(), second.getPointer());
   const U32 buffer = first->ensureALBuffer();
   ASSERT_NE(buffer, 0u);
   EXPECT_EQ(bufferValue(buffer, AL_BITS), 16);
   EXPECT_GT(alxGetWaveLen(buffer), 0);
   EXPECT_TRUE(findAudioBuffer(mFolder.path("none.wav").c_str()).isNull());
}

TEST_F(AudioBuffers, AVorbisFileOfSixChannelsIsMixedDownToStereo)
{
   writeFile("six.ogg", testData("sound/six.ogg"));
   start();
   // Six channels have no place in a mono or stereo buffer, so the driver must report two after
   // loading.
   const U32 buffer = bufferOf(mFolder.path("six.ogg").c_str());
   ASSERT_NE(buffer, 0u);
   EXPECT_EQ(bufferValue(buffer, AL_CHANNELS), 2);
   EXPECT_EQ(bufferValue(buffer, AL_BITS), 16);
}

TEST_F(AudioBuffers, AnInvalidBufferHasNoLength)
{
   start();
   // Both lengths are 0, but the message appears just once for the two calls.
   EXPECT_EQ(alxGetWaveLen(U32(-1)), 0);
   EXPECT_EQ(alxGetWaveLen(12345), 0);
   EXPECT_EQ(printed(), std::vector<std::string>{"alxGetWaveLen: invalid buffer"});
}

TEST_F(AudioBuffers, AProfileAtHalfVolumeIsHeardAtTheCurvesGainForHalf)
{
   WavTone tone;
   tone.rate = 44100;
   // 4410 frames at 44100 per second make a tone of 100 milliseconds.
   tone.frames = 4410;
   tone.amplitude = 0.9;
   writeFile("tone.wav", toneWav(tone));
   LoopbackOpenAL openAL;
   start();
   const std::string script = "new AudioDescription(Full) { volume = 1; };"
                              "new AudioDescription(Half) { volume = 0.5; };"
                              "new AudioProfile(FullTone) { filename = \"" + mFolder.path("tone.wav") +
                              "\"; description = Full; };"
                              "new AudioProfile(HalfTone) { filename = \"" + mFolder.path("tone.wav") +
                              "\"; description = Half; };";
   run(script.c_str());
   EXPECT_EQ(run("return alxPlay(alxCreateSource(FullTone));") != "0", true);
   const int full = LoopbackOpenAL::peak(LoopbackOpenAL::render(80));
   // The first 80 milliseconds are measured while the tone plays; another 100 carry the output
   // past its end. The near silence after that shows that the second peak will hold no remains of
   // the first.
   LoopbackOpenAL::render(100);
   EXPECT_LT(LoopbackOpenAL::peak(LoopbackOpenAL::render(20)), 10) << "the tone ended";
   run("alxPlay(alxCreateSource(HalfTone));");
   const int half = LoopbackOpenAL::peak(LoopbackOpenAL::render(80));
   // The full peak must be well above silence, or the ratio below would be a division by zero or
   // mostly rounding.
   ASSERT_GT(full, 1000);
   // A linear volume would give 0.5; the curve turns half volume into a gain of about 0.123.
   EXPECT_NEAR(double(half) / full, 0.123, 0.01);
}

TEST_F(AudioBuffers, AOneShotOfAPreloadedProfilePlaysTheProfilesCurrentFile)
{
   WavTone tone;
   tone.rate = 44100;
   tone.frames = 4410;
   writeFile("short.wav", toneWav(tone));
   tone.frames = 8820;
   writeFile("long.wav", toneWav(tone));
   start();
   run(("new AudioDescription(Once) { volume = 1; };"
        "new AudioProfile(Shot) { filename = \"" + mFolder.path("short.wav") + "\"; description = Once; preload = true; };")
          .c_str());
   const auto* profile = dynamic_cast<AudioProfile*>(Sim::findObject("Shot"));
   ASSERT_NE(profile, nullptr);
   // Measured while it plays: a stopped one-shot lets go of a buffer no profile holds.
   auto playedLength = [&] {
      const AudioHandle handle = alxPlayHandle(alxCreateSourceFromProfile(profile, nullptr));
      ALint buffer = 0;
      // The source is asked which buffer it has bound, so the length belongs to what is really
      // playing and not to what the profile names.
      gOpenAL.alGetSourcei(U32(alSourceOfHandle(handle)), AL_BUFFER, &buffer);
      // A handle of 0 means nothing played and gives -1, which stays distinct from the 0 of an
      // invalid buffer.
      const S32 length = handle == 0 ? -1 : alxGetWaveLen(U32(buffer));
      alxStopAll();
      return length;
   };
   EXPECT_EQ(playedLength(), 100);
   EXPECT_EQ(playedLength(), 100) << "the preloaded buffer stays with the profile";
   // The short file was already preloaded. Changing the name afterwards must replace that buffer
   // too, so the length goes from 100 to 200.
   run(("Shot.filename = \"" + mFolder.path("long.wav") + "\";").c_str());
   EXPECT_EQ(playedLength(), 200);
}

TEST_F(AudioBuffers, ABufferFilledBeforeADriverRestartNeverTouchesTheNewDriversBuffers)
{
   writeFile("old.wav", toneWav());
   writeFile("new.wav", toneWav());
   start();
   // This handle is held across the restart on purpose: the buffer name stored in the resource
   // belongs to the driver that is about to be shut down.
   Resource<AudioBuffer> old = findAudioBuffer(mFolder.path("old.wav").c_str());
   ASSERT_FALSE(old.isNull());
   ASSERT_NE(old->ensureALBuffer(), 0u);
   run("OpenALShutdownDriver(); OpenALInitDriver();");
   // The new device hands out names afresh, so the new sound may well get the old one's name.
   Resource<AudioBuffer> fresh = findAudioBuffer(mFolder.path("new.wav").c_str());
   const U32 freshName = fresh->ensureALBuffer();
   ASSERT_NE(freshName, 0u);
   // The old sound is filled again under the running driver, into a name of its own.
   const U32 refilled = old->ensureALBuffer();
   EXPECT_NE(refilled, 0u);
   EXPECT_NE(refilled, freshName);
   // Releasing the old sound may delete only its refilled buffer. Had it kept the name from before
   // the restart, it could delete the new sound's buffer instead.
   releaseAudioBuffer(old);
   EXPECT_TRUE(gOpenAL.alIsBuffer(freshName));
   EXPECT_EQ(bufferValue(freshName, AL_BITS), 16);
}
