/*
 * Checks the sound library's channels, groups, streams and loading with neither a sound device nor
 * real waiting. The fixture starts a system on the silent output; tests load a tone, start it with
 * play() and move time with advance(), then ask the channel handle whether it still plays. Time
 * passes for the library only through advance(), so each expected end follows from the tone's
 * length, the pitch and the steps taken. Library messages collect in a static list, because the
 * handler is a plain function without a fixture object.
 */
#include "support/steppedSoundClock.h"
#include "support/wavImages.h"

#include "host/hostSoundSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace HostSound;

namespace
{
   // The library on the output that mixes into nothing, moved on by a stepped clock.
   class SoundLibrary : public testing::Test
   {
   protected:
      static void SetUpTestSuite() { SteppedSoundClock::hideSoundDevices(); }

      void SetUp() override
      {
         // Installed before the system exists, so that messages from its creation and start are
         // kept too.
         HostSound::setMessageHandler(&keepMessage);
         sMessages.clear();
         ASSERT_EQ(createSystem(&mSystem), SoundOk);
         ASSERT_EQ(mSystem->setOutput(OutputNoSound), SoundOk);
         ASSERT_EQ(mSystem->init(100, 0), SoundOk);
      }

      void TearDown() override
      {
         // The system goes before the files are removed, since a stream made from one of them may
         // still be using it.
         mSystem->release();
         HostSound::setMessageHandler(nullptr);
         HostSound::Testing::reset();
         for (const std::string& file : mFiles)
         {
            std::remove(file.c_str());
         }
      }

      // Returns null when the library refuses the image; result, if given, receives the library's
      // code either way. An image in memory does not tell its own size, so the length travels in
      // SoundInfo.
      Sound* load(const std::string& image, S32* result = nullptr)
      {
         SoundInfo info;
         info.length = U32(image.size());
         Sound* sound = nullptr;
         const S32 answer = mSystem->createSound(image.data(), Mode2D | Hardware | CreateSample | OpenMemory | LoopOff,
                                                 &info, &sound);
         if (result != nullptr)
         {
            *result = answer;
         }
         return sound;
      }

      Channel play(Sound* sound, bool loop = false)
      {
         Channel channel;
         // Starts paused, so that the loop mode is in place before any of the sound is mixed.
         EXPECT_EQ(mSystem->playSound(FreeChannel, sound, true, &channel), SoundOk);
         channel.setMode(loop ? LoopNormal : LoopOff);
         channel.setPaused(false);
         return channel;
      }

      // Moves the clock on and lets the library mix up to it.
      void advance(U64 milliseconds)
      {
         // The clock moves first; an update before the step would mix nothing new.
         SteppedSoundClock::step(milliseconds);
         mSystem->update();
      }

      // Only for handles that are still valid: a stale one fails the expectation here, so tests of
      // expired handles call isPlaying themselves.
      static bool playing(const Channel& channel)
      {
         bool answer = false;
         EXPECT_EQ(channel.isPlaying(&answer), SoundOk);
         return answer;
      }

      std::string fileWith(const std::string& contents, const char* name)
      {
         const std::string path = testing::TempDir() + name;
         // The temporary stream closes at the end of the statement, so the file is complete before
         // anyone opens the path.
         std::ofstream(path, std::ios::binary) << contents;
         mFiles.push_back(path);
         return path;
      }

      static std::string dataFile(const char* name)
      {
         // ORBRIX_TEST_DATA must be set to the test data folder. A file that cannot be opened
         // gives an empty string, not an error.
         std::ifstream file(std::string(std::getenv("ORBRIX_TEST_DATA")) + "/sound/" + name, std::ios::binary);
         return std::string(std::istreambuf_iterator<char>(file), {});
      }

      static void keepMessage(bool, const char* text) { sMessages.push_back(text); }

      SteppedSoundClock mClock;
      System* mSystem = nullptr;
      std::vector<std::string> mFiles;
      static inline std::vector<std::string> sMessages;
   };

   // A tenth of a second at 8 kHz.
   const WavTone TenthOfASecond;
}

TEST_F(SoundLibrary, AOneShotEndsAfterItsLengthAndItsHandleGoesAFewUpdatesLater)
{
   Sound* sound = load(toneWav(TenthOfASecond));
   ASSERT_NE(sound, nullptr);
   const Channel channel = play(sound);
   // The tone lasts 100 ms: at 60 it still plays, at 120 it is over.
   advance(60);
   EXPECT_TRUE(playing(channel));
   advance(60);
   EXPECT_FALSE(playing(channel));
   // The handle stays valid, answering false, for FinishedUpdatesKept - 1 updates after the one
   // that ended the sound; the next update retires it.
   for (U32 update = 1; update < FinishedUpdatesKept; ++update)
   {
      advance(10);
      EXPECT_FALSE(playing(channel));
   }
   advance(10);
   // Set to true beforehand to show that a failed call leaves the caller's value untouched.
   bool answer = true;
   EXPECT_EQ(channel.isPlaying(&answer), SoundErrInvalidHandle);
   EXPECT_TRUE(answer);
}

TEST_F(SoundLibrary, PitchScalesTheLengthAndZeroHoldsTheSound)
{
   ChannelGroup* group = nullptr;
   ASSERT_EQ(mSystem->createChannelGroup("fast", &group), SoundOk);
   Sound* sound = load(toneWav(TenthOfASecond));
   Channel channel = play(sound);
   channel.setChannelGroup(group);
   // At double pitch the 100 ms tone takes 50 ms, so it is over at 60.
   group->setPitch(2.0f);
   advance(60);
   EXPECT_FALSE(playing(channel));

   channel = play(sound);
   channel.setChannelGroup(group);
   // At pitch 0 the position stands still, so 5000 ms use up nothing. Back at pitch 1 the whole
   // 100 ms remain: still playing after 90, over after 110.
   group->setPitch(0.0f);
   advance(5000);
   EXPECT_TRUE(playing(channel));
   group->setPitch(1.0f);
   advance(90);
   EXPECT_TRUE(playing(channel));
   advance(20);
   EXPECT_FALSE(playing(channel));
}

TEST_F(SoundLibrary, PausedAndLoopingChannelsPlayOnUntilStopped)
{
   Sound* sound = load(toneWav(TenthOfASecond));
   const Channel looping = play(sound, true);
   const Channel paused = play(sound);
   paused.setPaused(true);
   // Ten times the tone's length, so a channel that was neither looping nor paused would have
   // ended.
   advance(1000);
   EXPECT_TRUE(playing(looping));
   EXPECT_TRUE(playing(paused));

   ASSERT_EQ(looping.stop(), SoundOk);
   // Stopping makes the handle invalid at once, unlike a natural end, which keeps it for some
   // updates.
   bool answer = false;
   EXPECT_EQ(looping.isPlaying(&answer), SoundErrInvalidHandle);
   EXPECT_EQ(looping.stop(), SoundErrInvalidHandle);
   // The freed channel's place gets a new generation: the old handle never names the new sound.
   const Channel next = play(sound);
   EXPECT_NE(next, looping);
   EXPECT_EQ(looping.setPaused(false), SoundErrInvalidHandle);
}

TEST_F(SoundLibrary, GroupsNestAndAReleasedGroupLeavesItsChannelsAndChildrenToTheRoot)
{
   ChannelGroup* parent = nullptr;
   ChannelGroup* child = nullptr;
   mSystem->createChannelGroup("parent", &parent);
   mSystem->createChannelGroup("child", &child);
   ASSERT_EQ(parent->addGroup(child), SoundOk);
   // The child already sits under the parent, so this would close a cycle and is refused.
   EXPECT_EQ(child->addGroup(parent), SoundErrInvalidParam);
   S32 count = 0;
   parent->getNumGroups(&count);
   EXPECT_EQ(count, 1);

   Sound* sound = load(toneWav(TenthOfASecond));
   const Channel inChild = play(sound);
   inChild.setChannelGroup(child);
   const Channel inParent = play(sound);
   inParent.setChannelGroup(parent);
   // The channel in the child is held as well, because a group's pitch also acts on the groups
   // inside it.
   parent->setPitch(0.0f);
   advance(500);
   EXPECT_TRUE(playing(inChild));

   // Released, the parent no longer holds either sound.
   ASSERT_EQ(parent->release(), SoundOk);
   // Neither sound had moved while held, so both now play their full 100 ms and end within these
   // 150.
   advance(150);
   EXPECT_FALSE(playing(inChild));
   EXPECT_FALSE(playing(inParent));
   // The child group outlives its parent, and its finished channel is still counted right after
   // the update that ended it.
   child->getNumChannels(&count);
   EXPECT_EQ(count, 1);
}

TEST_F(SoundLibrary, StreamsPlayToTheirEndOrLoopUntilStopped)
{
   WavTone quarter;
   // 2000 frames at 8 kHz make 250 ms: playing at 200, over at 300.
   quarter.frames = 2000;
   Sound* wav = nullptr;
   ASSERT_EQ(mSystem->createStream(fileWith(toneWav(quarter), "quarter.wav").c_str(), 0, nullptr, &wav), SoundOk);
   Sound* ogg = nullptr;
   ASSERT_EQ(mSystem->createStream(fileWith(dataFile("tone.ogg"), "tone.ogg").c_str(), 0, nullptr, &ogg), SoundOk);
   EXPECT_EQ(HostSound::Testing::getStreamsCreated(), 2U);

   const Channel once = play(wav);
   const Channel looping = play(ogg, true);
   advance(200);
   EXPECT_TRUE(playing(once));
   advance(100);
   EXPECT_FALSE(playing(once));
   // Forty steps of 50 ms add 2000 ms, several times round the looping stream, in small updates as
   // a running program would make them.
   for (U32 step = 0; step < 40; ++step)
   {
      advance(50);
   }
   EXPECT_TRUE(playing(looping));
   // Playing a stream again restarts it on a new channel.
   const Channel again = play(ogg);
   // A stream serves one channel at a time, so replaying it ends the looping handle; a loaded
   // sound can play on several channels at once.
   bool answer = false;
   EXPECT_EQ(looping.isPlaying(&answer), SoundErrInvalidHandle);
   advance(200);
   EXPECT_TRUE(playing(again));
   advance(100);
   EXPECT_FALSE(playing(again));
}

TEST_F(SoundLibrary, OggVorbisSoundsLoadWholeWithMoreThanTwoChannelsMixedDown)
{
   for (const char* name : {"tone.ogg", "six.ogg"})
   {
      Sound* sound = load(dataFile(name));
      ASSERT_NE(sound, nullptr) << name;
      const Channel channel = play(sound);
      // Both files last longer than 50 ms and less than 300, so one pair of checks fits them.
      advance(50);
      EXPECT_TRUE(playing(channel)) << name;
      advance(250);
      EXPECT_FALSE(playing(channel)) << name;
   }
}

TEST_F(SoundLibrary, DamagedAndForeignImagesAreRefusedWithAMessage)
{
   const std::string wav = toneWav(TenthOfASecond);
   const std::string ogg = dataFile("tone.ogg");
   // A null message means that only the result code is checked, not the text.
   struct Case
   {
      const char* name;
      std::string image;
      S32 result;
      const char* message;
   };
   // Bytes 40 to 43 of this plain WAV header hold the data chunk's size, so replacing just those
   // four makes the chunk claim more than the file has.
   const Case cases[] = {
      {"garbage", "this is no sound at all", SoundErrFormat, "Sound library: the sound is neither WAV nor Ogg Vorbis"},
      {"a truncated WAV", wav.substr(0, wav.size() / 2), SoundErrFileBad,
       "Sound library: bad WAV sound: a chunk runs past the end of the file"},
      {"a WAV whose data chunk claims 2 GB", wav.substr(0, 40) + littleEndian(0x7FFFFFF0, 4) + wav.substr(44),
       SoundErrFileBad, "Sound library: bad WAV sound: a chunk runs past the end of the file"},
      {"an Ogg page with nothing after it", ogg.substr(0, 60), SoundErrFileBad, "Sound library: bad Ogg Vorbis sound"},
      {"Ogg Vorbis cut in its samples", ogg.substr(0, ogg.size() / 2), SoundErrFileBad, nullptr},
   };
   for (const Case& c : cases)
   {
      sMessages.clear();
      S32 result = SoundOk;
      Sound* sound = load(c.image, &result);
      EXPECT_EQ(result, c.result) << c.name;
      EXPECT_EQ(sound != nullptr, c.result == SoundOk) << c.name;
      if (c.message != nullptr)
      {
         // Exactly one message is expected, which is why the list is cleared for each case.
         EXPECT_EQ(sMessages, std::vector<std::string>{c.message}) << c.name;
      }
   }
   Sound* sound = nullptr;
   // The image itself is valid, so the refusal can only come from the structure size that does not
   // match.
   SoundInfo wrongSize;
   wrongSize.size = 112;
   wrongSize.length = U32(wav.size());
   EXPECT_EQ(mSystem->createSound(wav.data(), OpenMemory, &wrongSize, &sound), SoundErrInvalidParam);
   EXPECT_EQ(mSystem->createStream("/no/such/file.wav", 0, nullptr, &sound), SoundErrFileNotFound);
   EXPECT_EQ(sound, nullptr);
}
