/*
 * Checks how volumes, enum names and parameter values reach a sound source and come back. Two
 * plain tests call the conversion and lookup functions directly. The fixture tests each build a
 * loopback device, call start() and then change sources through the alx functions or the script
 * console. Some values are read twice, through the layer and through gOpenAL, because the layer
 * can remember something other than what it sent. A handle has to be turned into its source with
 * alSourceOfHandle() for the second kind of read.
 */
#include "audioLayerFixture.h"
#include "support/loopbackOpenAL.h"

TEST(AudioLoudness, TheCurveMapsVolumeToGainAndBack)
{
   struct Case
   {
      F32 volume;
      F32 gain;
   };
   // Volumes outside 0 to 1 are clamped. The 0.99 for 0.999 fits a curve of 128 steps read without
   // blending: 0.999 * 128 is 127.87, so step 127 answers and not step 128.
   const Case toGain[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.123f}, {0.999f, 0.99f}, {1.0f, 1.0f}, {2.0f, 1.0f}};
   for (const Case& c : toGain)
   {
      EXPECT_FLOAT_EQ(linearToGain(c.volume), c.gain) << c.volume;
   }
   // The way back yields a step divided by 128: a gain of 0.123 belongs to step 64 and gives 0.5,
   // while 0.001 belongs to step 1 and gives 0.0078125. A gain above one gives full volume.
   const Case toVolume[] = {{0.5f, 0.123f}, {0.0f, 0.0f}, {1.0f, 1.5f}, {0.0078125f, 0.001f}};
   for (const Case& c : toVolume)
   {
      EXPECT_FLOAT_EQ(gainToLinear(c.gain), c.volume) << c.gain;
   }
   // Between two entries the search ends next to the gain.
   const F32 between = gainToLinear(0.125f);
   // 0.125 lies just above step 64's 0.123, so the test accepts either neighbour, 0.5 or
   // 0.5078125.
   EXPECT_TRUE(between == 64.0f / 128 || between == 65.0f / 128) << between;
}

TEST(AudioEnumNames, NamesAreFoundIgnoringCaseOnlyWhereTheirKindsAllow)
{
   // The flags say where a name is used, whether it is set or read, and its value type. A name
   // that exists but does not fit them gives -1, as AL_GAIN does when asked for as three floats.
   EXPECT_EQ(lookupAudioEnum(AudioEnumSource | AudioEnumSet | AudioEnumFloat, "al_gain"), AL_GAIN);
   EXPECT_EQ(lookupAudioEnum(AudioEnumListener | AudioEnumSet | AudioEnumFloat, "AL_GAIN_LINEAR"), AL_GAIN_LINEAR);
   EXPECT_EQ(lookupAudioEnum(AudioEnumSource | AudioEnumGet | AudioEnumFloat3, "AL_GAIN"), -1);
   EXPECT_EQ(lookupAudioEnum(AudioEnumListener | AudioEnumGet | AudioEnumInt, "AL_LOOPING"), -1);
   EXPECT_EQ(lookupAudioEnum(AudioEnumContext | AudioEnumGet, "AL_VENDOR"), AL_VENDOR);
}

namespace
{
   class AudioParameters : public AudioLayerTest
   {
   protected:
      // The base class enters the scratch folder, so it has to run before writeFile(). The tone is
      // written here because start(), which each test calls later, makes the folder's files known.
      void SetUp() override
      {
         AudioLayerTest::SetUp();
         writeFile("tone.wav", toneWav());
         run(("new AudioDescription(Plain) {};"
              "new AudioProfile(Tone) { filename = \"" + mFolder.path("tone.wav") + "\"; description = Plain; };")
                .c_str());
      }
   };
}

TEST_F(AudioParameters, ALinearVolumeAboveOneIsKeptButSentClamped)
{
   LoopbackOpenAL openAL;
   start();
   const AudioHandle handle = AudioHandle(std::stoul(run("return alxCreateSource(Tone);")));
   ASSERT_NE(handle, 0u);
   alxSourcef(handle, AL_GAIN, 1.0f);
   EXPECT_FLOAT_EQ(alxGetSourcef(handle, AL_GAIN_LINEAR), 1.0f);
   // The layer answers with the 2.0 it was given, while the gain sent to OpenAL stops at 1.0.
   alxSourcef(handle, AL_GAIN_LINEAR, 2.0f);
   EXPECT_FLOAT_EQ(alxGetSourcef(handle, AL_GAIN_LINEAR), 2.0f);
   ALfloat sent = 0.0f;
   gOpenAL.alGetSourcef(ALuint(alSourceOfHandle(handle)), AL_GAIN, &sent);
   EXPECT_FLOAT_EQ(sent, 1.0f);
   alxSetChannelVolume(0, 0.0f);
   gOpenAL.alGetSourcef(ALuint(alSourceOfHandle(handle)), AL_GAIN, &sent);
   EXPECT_FLOAT_EQ(sent, 1.0f) << "only playing sounds take a new channel volume";
   alxPlayHandle(handle);
   // The channel is already at zero, but setting it again sends the volume out once more, and this
   // time the sound is playing and takes it.
   alxSetChannelVolume(0, 0.0f);
   gOpenAL.alGetSourcef(ALuint(alSourceOfHandle(handle)), AL_GAIN, &sent);
   EXPECT_FLOAT_EQ(sent, 0.0f);
}

TEST_F(AudioParameters, ScriptsReadAndSetParametersByNameWithTheirErrors)
{
   LoopbackOpenAL openAL;
   start();
   // The handle stays in a script global, so the scripts below can all use the same source.
   run("$h = alxCreateSource(Tone, 1, 2, 3);");
   // Each pair is a script and the text it returns. A refused read still returns a value, "0", "0
   // 0 0" or -1, so a script can't tell a failure from a real zero without the console. The
   // alxSource3f call with two numbers is refused, yet its script runs on and returns 1.
   const std::pair<const char*, const char*> cases[] = {
      {"alxSource3f($h, \"AL_POSITION\", \"4 5 6\"); return alxGetSource3f($h, \"AL_POSITION\");",
       "  4.000   5.000   6.000"},
      {"alxSource3f($h, \"AL_POSITION\", 1, 2); return 1;", "1"},
      {"return alxGetSource3f($h, \"AL_GAIN\");", "0 0 0"},
      {"return alxGetSourcef($h, \"AL_BOGUS\");", "0"},
      {"return alxSetChannelVolume(32, 1);", "0"},
      {"return alxGetChannelVolume(-1);", "0"},
      {"return alGetListeneri(\"AL_GAIN\");", "0"},
      {"alxListenerf(\"AL_GAIN_LINEAR\", 0.5); return alxGetListenerf(\"AL_GAIN_LINEAR\");", "0.5"},
      {"return alxGetStreamPosition($h);", "-1"},
   };
   for (const auto& [script, expected] : cases)
   {
      EXPECT_EQ(run(script), expected) << script;
   }
   // The errors come in the order of the cases. The first case and the last two print nothing, and
   // start() has cleared whatever the driver printed.
   EXPECT_EQ(printed(), (std::vector<std::string>{
                           "cAudio_alxSource3f: wrong number of args",
                           "cAudio_alxGetSource3f: invalid enum name 'AL_GAIN'",
                           "cAudio_alxGetSourcef: invalid enum name 'AL_BOGUS'",
                           "alxSetChannelVolume: channel '32' out of range [0, 32]",
                           "alxGetChannelVolume: invalid channel '-1'",
                           "alGetListeneri: invalid enum name 'AL_GAIN'",
                        }));
}

TEST_F(AudioParameters, ACulledLoopKeepsItsParametersInItsRecord)
{
   LoopbackOpenAL openAL;
   start();
   AudioDescriptionData looping;
   looping.isLooping = true;
   looping.volume = 0.3f;
   const std::string tone = mFolder.path("tone.wav");
   const AudioHandle loop = alxPlayHandle(alxCreateSourceFromDescription(&looping, tone.c_str(), nullptr, nullptr));
   AudioDescriptionData loud;
   // Sixteen louder sounds need all the slots, so the quiet loop has to give up its own.
   for (U32 i = 0; i < 16; ++i)
   {
      alxPlayHandle(alxCreateSourceFromDescription(&loud, tone.c_str(), nullptr, nullptr));
   }
   // A source of -1 means the loop has no slot, so the calls below can only be answered from its
   // record.
   ASSERT_EQ(alSourceOfHandle(loop), -1);
   alxSourcef(loop, AL_PITCH, 1.5f);
   alxSourcef(loop, AL_CONE_OUTER_GAIN, 0.25f);
   alxSource3f(loop, AL_POSITION, 1.0f, 2.0f, 3.0f);
   alxSourcei(loop, AL_CONE_INNER_ANGLE, 90);
   EXPECT_FLOAT_EQ(alxGetSourcef(loop, AL_PITCH), 1.5f);
   EXPECT_FLOAT_EQ(alxGetSourcef(loop, AL_CONE_OUTER_GAIN), 0.0f) << "not kept";
   // The record holds the linear volume 0.3, and reading AL_GAIN passes it through the curve.
   EXPECT_FLOAT_EQ(alxGetSourcef(loop, AL_GAIN), linearToGain(0.3f));
   F32 x, y, z;
   alxGetSource3f(loop, AL_POSITION, &x, &y, &z);
   EXPECT_EQ(Point3F(x, y, z), Point3F(1.0f, 2.0f, 3.0f));
   EXPECT_EQ(alxGetSourcei(loop, AL_CONE_INNER_ANGLE), 90);
   EXPECT_EQ(alxGetSourcei(loop, AL_LOOPING), 1);
}

TEST_F(AudioParameters, ASoundInAReusedSlotHasItsOwnParametersWhateverTheSoundBeforeChanged)
{
   LoopbackOpenAL openAL;
   start();
   const std::string tone = mFolder.path("tone.wav");
   AudioDescriptionData plain;
   const auto oneShot = [&] { return alxCreateSourceFromDescription(&plain, tone.c_str(), nullptr, nullptr); };

   // Every way a script or stream changes a source, then the next sound in the same slot.
   const AudioHandle first = oneShot();
   const S32 source = alSourceOfHandle(first);
   // Each of these settings differs from what a new sound should have, so one left behind in the
   // source shows up below.
   alxSourcef(first, AL_PITCH, 2.0f);
   alxSourcef(first, AL_REFERENCE_DISTANCE, 7.0f);
   alxSourcei(first, AL_LOOPING, AL_TRUE);
   alxSourcei(first, AL_SOURCE_RELATIVE, AL_FALSE);
   alxSource3f(first, AL_POSITION, 4.0f, 5.0f, 6.0f);
   alxSourcef(first, AL_GAIN_LINEAR, 0.5f);
   alxStopHandle(first);

   const AudioHandle second = oneShot();
   // The checks below prove something only if the second sound really took over the first one's
   // source.
   ASSERT_EQ(alSourceOfHandle(second), source);
   EXPECT_FLOAT_EQ(alxGetSourcef(second, AL_PITCH), 1.0f);
   EXPECT_FLOAT_EQ(alxGetSourcef(second, AL_REFERENCE_DISTANCE), plain.referenceDistance);
   EXPECT_EQ(alxGetSourcei(second, AL_LOOPING), AL_FALSE);
   // A sound created without a transform plays relative to the listener, one unit along z.
   EXPECT_EQ(alxGetSourcei(second, AL_SOURCE_RELATIVE), AL_TRUE);
   F32 x, y, z;
   alxGetSource3f(second, AL_POSITION, &x, &y, &z);
   EXPECT_EQ(Point3F(x, y, z), Point3F(0.0f, 0.0f, 1.0f));
   ALfloat gain = 0.0f;
   // Asked of OpenAL itself, because the first sound left the source at the gain for 0.5, and the
   // layer's own memory would not show a missed update.
   gOpenAL.alGetSourcef(ALuint(source), AL_GAIN, &gain);
   EXPECT_FLOAT_EQ(gain, 1.0f);
   alxStopHandle(second);

   // A stream's own buffers leave the source when it stops; the next one-shot brings its buffer.
   writeFile("tone.ogg", testData("sound/tone.ogg"));
   AudioDescriptionData streamed;
   streamed.isStreaming = true;
   const AudioHandle stream = alxCreateSourceFromDescription(&streamed, mFolder.path("tone.ogg").c_str(), nullptr, nullptr);
   // The stream has to use the same source too, or its queue could not disturb the next one-shot.
   ASSERT_EQ(alSourceOfHandle(stream), source);
   alxStopHandle(stream);
   const AudioHandle third = alxPlayHandle(oneShot());
   ASSERT_EQ(alSourceOfHandle(third), source);
   EXPECT_NE(alxGetSourcei(third, AL_BUFFER), 0);
   EXPECT_TRUE(isHandlePlaying(third));

   // A restarted driver has new sources, told everything again.
   alxStopHandle(third);
   run("OpenALShutdownDriver(); OpenALInitDriver();");
   const AudioHandle fourth = alxPlayHandle(oneShot());
   EXPECT_NE(alxGetSourcei(fourth, AL_BUFFER), 0);
   EXPECT_TRUE(isHandlePlaying(fourth));
}
