/*
 * Runs the FMod script functions against the sound library without a device and compares their
 * answers, printed lines and callbacks. The fixture writes short tones into a scratch folder;
 * mount() makes them known and FModInit starts the manager, after which sounds can be loaded and
 * played. pass() steps the clock and updates the manager, and finished sounds then reach the
 * script handler, which appends their names to $done, so both the order and the number of
 * callbacks can be read. The manager is one shared instance, so each test resets it at its end.
 */
#include "support/scratchHome.h"
#include "support/scriptRunFixture.h"
#include "support/steppedSoundClock.h"
#include "support/wavImages.h"

#include "game/fmodManager.h"
#include "host/hostSoundSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace
{
   // The FMod script functions over the sound library with no device, in a game folder of sound
   // files known to the resource manager. "FModSoundDone" adds each name it is given to $done.
   class GameSound : public ScriptRunTest
   {
   protected:
      static void SetUpTestSuite()
      {
         SteppedSoundClock::hideSoundDevices();
         // This static method hides the base fixture's one of the same name, so the base set-up
         // runs only through this call.
         ScriptRunTest::SetUpTestSuite();
      }

      void SetUp() override
      {
         ScriptRunTest::SetUp();
         ASSERT_TRUE(mFolder.enter("orbrix-sound"));
         WavTone tenth;
         writeFile("tone.wav", toneWav(tenth));
         WavTone quarter;
         // 250 ms at 8 kHz, against 100 ms for the default tone.
         quarter.frames = 2000;
         writeFile("quarter.wav", toneWav(quarter));
         // The content is never understood; the file only has to exist, so that a project that is
         // found can be told from one that is missing.
         writeFile("game/data/audio/project.fev", "an event project of a format nobody here reads");
         std::ifstream ogg(std::string(std::getenv("ORBRIX_TEST_DATA")) + "/sound/tone.ogg", std::ios::binary);
         writeFile("tone.ogg", std::string(std::istreambuf_iterator<char>(ogg), {}));
         run("function FModSoundDone(%name) { $done = $done @ %name @ \";\"; }");
      }

      void TearDown() override
      {
         // The manager lets go of its sounds before the library is reset and the folder with their
         // files is left.
         FModManager::getInstance()->resetForTests();
         HostSound::Testing::reset();
         mFolder.leave();
         ScriptRunTest::TearDown();
      }

      void writeFile(const std::string& relative, const std::string& contents)
      {
         // Creates the folders on the way to a nested name; folders that already exist are no
         // error.
         std::filesystem::create_directories(std::filesystem::path(mFolder.path(relative)).parent_path());
         std::ofstream(mFolder.path(relative), std::ios::binary) << contents;
      }

      // Makes the folder's files known, as the game's start-up does.
      void mount() { gResourceManager->addPath(mFolder.mRoot.c_str(), true); }

      // Mounting comes first, so that sounds can be found by name once the manager runs. Clearing
      // the capture drops the set-up lines, leaving each test only its own output.
      void initialise()
      {
         mount();
         run("FModInit();");
         mCapture.clear();
      }

      // Moves the clock on and runs the manager's per-pass update, as the main loop does.
      static void pass(U64 milliseconds)
      {
         // The clock moves before the update, so that sounds ending within the step are noticed in
         // this same pass.
         SteppedSoundClock::step(milliseconds);
         FModManager::getInstance()->update();
      }

      static std::string done() { return Con::getVariable("$done"); }

      ScratchHome mFolder;
      SteppedSoundClock mClock;
   };

   // What a successful FModInit prints, in order. The test of the second try inserts two lines
   // after the fourth, so positions matter.
   const std::vector<std::string> SetUpLines = {
      "System Create",      "Get Version",
      "Num Drivers",        "0 Drivers",
      "Create Event System Attempt", "Create Event System Succeed",
      "Try to get Music System",     "Got Music System",
      "Added Channel Groups",
   };
}

TEST_F(GameSound, BeforeSetUpEverythingAnswersItsDefaultAndNothingEnds)
{
   // The files are known here, so the zeros from loading and playing come from the missing set-up,
   // not from a missing file.
   mount();
   EXPECT_EQ(run("return FModGetVolume() SPC FModGetMute() SPC FModGetPitch();"), "1 0 1");
   EXPECT_EQ(run("return FModGetMusicParam(1) SPC FModGetMusicVolume() SPC FModIsMusicPaused();"), "-1 0 1");
   EXPECT_EQ(run("return FModLoadSound(\"tone\", \"tone.wav\") SPC FModPlay(\"tone\", 0, 1, \"SoundFX\");"), "0 0");
   EXPECT_EQ(run("return FModPlayMusicCue(3) SPC FModLoadEvent(\"project.fev\");"), "0 0");
   pass(1000);
   EXPECT_EQ(done(), "");
   EXPECT_TRUE(printed().empty());
}

TEST_F(GameSound, SetUpPrintsItsStepsAndMakesTheChannelGroups)
{
   mount();
   run("FModInit();");
   EXPECT_EQ(printed(), SetUpLines);
   EXPECT_EQ(run("return FModGetVolume(\"Music\") SPC FModGetVolume(\"SoundFX\") SPC FModGetVolume(\"Speech\");"),
             "1 1 1");

   mCapture.clear();
   // A second call on a running manager does nothing, so it prints nothing either.
   run("FModInit();");
   EXPECT_TRUE(printed().empty());
}

TEST_F(GameSound, AnOldLibraryStopsTheSetUpAndASecondTryAfterNoBufferIsNormal)
{
   mount();
   HostSound::Testing::setVersion(0x42000);
   // The version error goes to standard output and not to the console, so it is captured
   // separately; the console holds only the two steps before it.
   testing::internal::CaptureStdout();
   run("FModInit();");
   EXPECT_EQ(testing::internal::GetCapturedStdout(),
             "Error!  You are using an old version of FMOD 00042000.  This program requires 00043003\n");
   EXPECT_EQ(printed(), (std::vector<std::string>{"System Create", "Get Version"}));
   EXPECT_EQ(run("return FModGetMusicVolume() SPC FModLoadSound(\"tone\", \"tone.wav\");"), "0 0");

   // Restores the version, then makes one start fail. FModInit runs in full again, because the
   // refused attempt left the manager not set up.
   HostSound::Testing::reset();
   HostSound::Testing::failNextInit();
   mCapture.clear();
   run("FModInit();");
   std::vector<std::string> retried = SetUpLines;
   // The second try comes after "0 Drivers", at index 4; from there on the steps are the usual
   // ones.
   retried.insert(retried.begin() + 4, {"Set Stero Speaker Mode", "FMOD Init Normal"});
   EXPECT_EQ(printed(), retried);
   EXPECT_EQ(run("return FModLoadSound(\"tone\", \"tone.wav\");"), "1");
}

TEST_F(GameSound, PitchAnswersOnlyWhetherThereIsOneAndTheMasterVolumeNeverCompounds)
{
   initialise();
   run("FModSetPitch(2.0, \"SoundFX\");");
   // Pitch 2 reads back as 1 and pitch 0 as 0: the answer is a yes or no, not the value. An
   // unknown group answers 1.
   EXPECT_EQ(run("return FModGetPitch(\"SoundFX\");"), "1");
   run("FModSetPitch(0, \"SoundFX\");");
   EXPECT_EQ(run("return FModGetPitch(\"SoundFX\") SPC FModGetPitch(\"NoSuchGroup\");"), "0 1");

   run("FModSetVolume(0.5, \"Music\");");
   EXPECT_EQ(run("return FModGetVolume(\"Music\") SPC FModGetMusicVolume();"), "0.5 0.5");
   // Set twice on purpose: were the master volume multiplied in on each call, 0.5 would shrink to
   // 0.25 and further.
   run("FModSetVolume(0.5); FModSetVolume(0.5);");
   EXPECT_EQ(run("return FModGetVolume() SPC FModGetMusicVolume() SPC FModGetVolume(\"Music\");"), "0.5 0.5 0.5");

   run("FModSetMute(true, \"SoundFX\");");
   EXPECT_EQ(run("return FModGetMute(\"SoundFX\") SPC FModGetMute() SPC FModIsMusicMuted();"), "1 0 0");
   // Muting one group left the music alone, whereas the master mute reaches it.
   run("FModSetMute(true);");
   EXPECT_EQ(run("return FModGetMute() SPC FModIsMusicMuted();"), "1 1");
}

TEST_F(GameSound, SoundDoneComesOnceForAOneShotWithTheFlagAndNeverForLoopsPausesOrStops)
{
   initialise();
   // Two names for one file, so the callbacks can be told apart; only "tone" is played with the
   // flag that asks for one.
   ASSERT_EQ(run("return FModLoadSound(\"tone\", \"tone.wav\") SPC FModLoadSound(\"quiet\", \"tone.wav\");"), "1 1");
   EXPECT_EQ(run("return FModPlay(\"tone\", false, true, \"SoundFX\");"), "1");
   EXPECT_EQ(run("return FModPlay(\"quiet\", false, false, \"SoundFX\");"), "1");
   pass(50);
   EXPECT_EQ(done(), "");
   pass(100);
   EXPECT_EQ(done(), "tone;");
   // Further passes show that a finished sound is reported once and not on every update.
   pass(100);
   pass(100);
   EXPECT_EQ(done(), "tone;");

   // Both ask for the callback, but one loops and the other is paused, so 1000 ms pass without
   // either ending.
   run("$done = \"\"; FModPlay(\"tone\", true, true, \"\"); FModPlay(\"quiet\", false, true, \"Music\");"
       "FModPause(\"quiet\");");
   for (U32 step = 0; step < 10; ++step)
   {
      pass(100);
   }
   EXPECT_EQ(done(), "");
   // Stopping the loop succeeds without a callback, the paused sound goes on, and an unknown name
   // gives 0.
   EXPECT_EQ(run("return FModStop(\"tone\") SPC FModResume(\"quiet\") SPC FModStop(\"nothing\");"), "1 1 0");
   pass(200);
   EXPECT_EQ(done(), "quiet;");
}

TEST_F(GameSound, AHandlerMayPlayItsOwnNameAgain)
{
   initialise();
   // The handler starts the same name from inside the callback, while the manager is still
   // updating. $again limits this to one replay, so the name arrives twice and the third pass adds
   // nothing.
   run("FModLoadSound(\"tone\", \"tone.wav\");"
       "function FModSoundDone(%name) { $done = $done @ %name @ \";\"; $again++; if ($again == 1) FModPlay(%name, 0, 1, \"SoundFX\"); }"
       "FModPlay(\"tone\", 0, 1, \"SoundFX\");");
   pass(150);
   EXPECT_EQ(done(), "tone;");
   pass(150);
   EXPECT_EQ(done(), "tone;tone;");
   pass(150);
   EXPECT_EQ(done(), "tone;tone;");
}

TEST_F(GameSound, ChannelGroupsPauseStopAndUnloadTheirSounds)
{
   initialise();
   run("FModLoadSound(\"fx\", \"tone.wav\"); FModLoadSound(\"music\", \"tone.wav\");"
       "FModPlay(\"fx\", 0, 1, \"SoundFX\"); FModPlay(\"music\", 0, 1, \"Music\");"
       "FModPauseAllByChannelGroup(\"SoundFX\");");
   // Twice the tone's length: the music ends, while the sound in the paused group stays where it
   // is.
   pass(200);
   EXPECT_EQ(done(), "music;");
   EXPECT_EQ(run("return FModIsMusicPaused();"), "0");
   run("FModResumeAllByChannelGroup(\"SoundFX\");");
   pass(200);
   EXPECT_EQ(done(), "music;fx;");

   // A sound stopped through its group is not reported as done, even though it was played with the
   // flag.
   run("$done = \"\"; FModPlay(\"fx\", 1, 1, \"SoundFX\"); FModStopAllByChannelGroup(\"SoundFX\");");
   pass(200);
   EXPECT_EQ(done(), "");
   // Stopping keeps the sound loaded, so it plays again at once; unloading is what removes the
   // name.
   EXPECT_EQ(run("return FModPlay(\"fx\", 0, 0, \"SoundFX\");"), "1");
   run("FModUnloadAllByChannelGroup(\"SoundFX\");");
   // Only "fx" was unloaded, as it last played in SoundFX. "music" played in Music, so it is still
   // loaded and may now go into SoundFX.
   EXPECT_EQ(run("return FModPlay(\"fx\", 0, 0, \"SoundFX\") SPC FModPlay(\"music\", 0, 0, \"SoundFX\");"), "0 1");

   // A released group's sounds play on in the root, outside every named group.
   run("FModAddChannelGroup(\"Voices\"); FModSetVolume(0.25, \"Voices\");");
   EXPECT_EQ(run("return FModGetVolume(\"Voices\");"), "0.25");
   run("FModRemoveChannelGroup(\"Voices\");");
   // The group is gone, so the answer is the default 1 and no longer 0.25.
   EXPECT_EQ(run("return FModGetVolume(\"Voices\");"), "1");
}

TEST_F(GameSound, AStreamLoadsOnceUnderItsNameAndLoopsUntilStopped)
{
   initialise();
   EXPECT_EQ(run("return FModPlayStream(\"music\", true, true, \"Music\", \"tone.ogg\");"), "1");
   EXPECT_EQ(HostSound::Testing::getStreamsCreated(), 1U);
   // 2000 ms go far past the file's end, so a stream that did not loop would have been reported by
   // now.
   for (U32 step = 0; step < 20; ++step)
   {
      pass(100);
   }
   EXPECT_EQ(done(), "");
   run("FModStop(\"music\");");
   // No file is named this time: the name finds the stream loaded before, and the count of created
   // streams stays at 1.
   EXPECT_EQ(run("return FModPlayStream(\"music\", false, true, \"Music\");"), "1");
   EXPECT_EQ(HostSound::Testing::getStreamsCreated(), 1U);
   pass(300);
   EXPECT_EQ(done(), "music;");
   // An unknown name without a file cannot play, while FModLoadStream loads one without starting
   // it.
   EXPECT_EQ(run("return FModPlayStream(\"other\", false, true, \"Music\") SPC FModLoadStream(\"q\", \"quarter.wav\");"),
             "0 1");
}

TEST_F(GameSound, EventProjectsAndMusicDataAreRefusedAndCuesAreKept)
{
   initialise();
   run("FModSetVolume(0.75, \"Music\");");
   // The bare name finds the project in game/data/audio. It is refused with a message, and the
   // volumes set before survive the refusal.
   EXPECT_EQ(run("return FModLoadEvent(\"project.fev\");"), "0");
   EXPECT_EQ(printed(),
             (std::vector<std::string>{"Sound library: event projects are not supported; the project was not loaded"}));
   EXPECT_EQ(run("return FModGetVolume(\"Music\") SPC FModGetMusicVolume();"), "0.75 0.75");
   mCapture.clear();
   // Files that are not found also give 0, but without a message.
   EXPECT_EQ(run("return FModLoadEvent(\"missing.fev\") SPC FModLoadEventData(\"game/sounds\");"), "0 0");
   EXPECT_TRUE(printed().empty());

   run("FModLoadMusicData();");
   EXPECT_EQ(printed(), (std::vector<std::string>{"Sound library: music data is not supported; nothing was loaded"}));
   EXPECT_EQ(run("return FModGetMusicVolume();"), "0.75");

   // Cues are remembered although no music data was loaded: the one started counts as playing,
   // another number does not.
   EXPECT_EQ(run("return FModPlayMusicCue(3) SPC FModIsMusicCuePlaying(3) SPC FModIsMusicCuePlaying(4);"), "1 1 0");
   run("FModPauseMusic();");
   // While the music is paused its cue does not count as playing, yet it is kept and counts again
   // after the resume.
   EXPECT_EQ(run("return FModIsMusicCuePlaying(3) SPC FModIsMusicPaused();"), "0 1");
   run("FModResumeMusic();");
   pass(100);
   // The first stop finds the cue and removes it, so the second has nothing to stop and gives 0.
   EXPECT_EQ(run("return FModIsMusicCuePlaying(3) SPC FModStopMusicCue(3) SPC FModStopMusicCue(3);"), "1 1 0");
   EXPECT_EQ(run("return FModGetMusicParam(1);"), "-1");

   // With an event system every play looks for an event first.
   mCapture.clear();
   run("FModLoadSound(\"tone\", \"tone.wav\"); FModPlay(\"tone\", 0, 0, \"SoundFX\");");
   EXPECT_EQ(printed(), (std::vector<std::string>{"tone Could not find event"}));
}

TEST_F(GameSound, DamagedSoundFilesLoadNothingAndSaySo)
{
   const std::string wav = toneWav();
   std::ifstream oggFile(std::string(std::getenv("ORBRIX_TEST_DATA")) + "/sound/tone.ogg", std::ios::binary);
   const std::string ogg(std::istreambuf_iterator<char>(oggFile), {});
   writeFile("garbage.wav", "not a sound");
   writeFile("truncated.wav", wav.substr(0, wav.size() - 100));
   // Replaces only the four bytes of the data chunk's size, so the chunk claims far more than the
   // file holds.
   writeFile("oversized.wav", wav.substr(0, 40) + littleEndian(0xFFFFFF00, 4) + wav.substr(44));
   // Starts with the Ogg page mark, so it passes for Ogg at first sight and fails only on what
   // follows.
   writeFile("garbage.ogg", "OggS" + std::string(200, 'x'));
   writeFile("truncated.ogg", ogg.substr(0, ogg.size() / 3));
   // Comes after the files are written, because mounting the folder is what makes them known.
   initialise();
   for (const char* file : {"garbage.wav", "truncated.wav", "oversized.wav", "garbage.ogg", "truncated.ogg"})
   {
      mCapture.clear();
      EXPECT_EQ(run((std::string("return FModLoadSound(\"bad\", \"") + file + "\");").c_str()), "0") << file;
      // Asserted rather than expected, since the next line reads the first entry and needs it to
      // exist.
      ASSERT_EQ(mCapture.lines().size(), 1U) << file;
      EXPECT_EQ(mCapture.lines()[0].level, S32(ConsoleLogEntry::Error)) << file;
   }
   // The failed loads leave the manager usable: a good file still loads and plays.
   EXPECT_EQ(run("return FModLoadSound(\"good\", \"tone.ogg\") SPC FModPlay(\"good\", 0, 0, \"\");"), "1 1");
}
