// sound_heard: the game plays through OpenAL's wave writer, and the recording must hold what the
// FMod functions asked for. The game writes its own tones (tests/support/wavImages.h) into its
// copy before it runs.

#include "support/gameRun.h"
#include "support/wavImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace gameRun;

namespace
{
   namespace fs = std::filesystem;

   constexpr U32 Rate = 44100;
   // A window of 10 ms is loud when a sample in it reaches past this.
   constexpr S32 Threshold = 300;
   constexpr U32 WindowFrames = Rate / 100;

   struct Heard
   {
      double seconds;
      S32 peak;
   };

   // The runs of loud 10 ms windows in the recording's left channel (16-bit stereo samples after
   // its "data" tag); gaps shorter than 30 ms stay within a run.
   std::vector<Heard> loudRuns(const std::string& recording)
   {
      const size_t data = recording.find("data");
      std::vector<Heard> runs;
      if (data == std::string::npos)
      {
         return runs;
      }
      const U8* samples = reinterpret_cast<const U8*>(recording.data()) + data + 8;
      const size_t frames = (recording.size() - data - 8) / 4;
      U32 quietWindows = 100;
      for (size_t start = 0; start + WindowFrames <= frames; start += WindowFrames)
      {
         S32 peak = 0;
         for (size_t frame = start; frame < start + WindowFrames; ++frame)
         {
            peak = std::max(peak, std::abs(S32(S16(readLittleEndianU16(samples + frame * 4)))));
         }
         if (peak <= Threshold)
         {
            ++quietWindows;
            continue;
         }
         if (quietWindows >= 3 || runs.empty())
         {
            runs.push_back({0.0, 0});
         }
         runs.back().seconds += 0.01 * (quietWindows < 3 ? quietWindows + 1 : 1);
         runs.back().peak = std::max(runs.back().peak, peak);
         quietWindows = 0;
      }
      return runs;
   }

   class SoundHeard : public GameRun
   {
   };

   TEST_F(SoundHeard, VolumeMutePitchAndALoopingStreamAreHeardAsAsked)
   {
      const fs::path game = mRoot / "sound_heard";
      copyGame(fs::path(ORBRIX_GAMES_DIR) / "sound_heard", game);
      fs::create_directories(game / "game/data");
      WavTone tone;
      tone.rate = 22050;
      tone.frames = 8820;
      std::ofstream(game / "game/data/tone.wav", std::ios::binary) << toneWav(tone);
      WavTone shortTone = tone;
      shortTone.frames = 2205;
      std::ofstream(game / "game/data/short.wav", std::ios::binary) << toneWav(shortTone);

      const fs::path recording = mRoot / "heard.wav";
      std::ofstream(mRoot / "alsoft.conf") << "[general]\nchannels = stereo\nsample-type = int16\nfrequency = "
                                            << Rate << "\n[wave]\nfile = " << recording.string() << "\n";
      std::vector<std::string> environment = gameEnvironment(mRoot);
      environment.erase(std::remove_if(environment.begin(), environment.end(),
                                       [](const std::string& entry) { return entry.rfind("ALSOFT_", 0) == 0; }),
                        environment.end());
      environment.push_back("ALSOFT_DRIVERS=wave");
      environment.push_back("ALSOFT_CONF=" + (mRoot / "alsoft.conf").string());

      const ProgramRun run = runGame(ORBRIX_EXECUTABLE, game, environment);
      ASSERT_FALSE(run.timedOut) << describe(run);
      std::string log = logLines(game);
      log.erase(0, log.find("Added Channel Groups\n"));
      // With an event system every play looks for an event of its name first.
      EXPECT_EQ(log, "Added Channel Groups\n1\n"
                     "tone Could not find event\ndone tone\ntone Could not find event\ndone tone\n"
                     "tone Could not find event\ndone tone\ntone Could not find event\ndone tone\n"
                     "loop Could not find event\nloop Could not find event\n1\nstopped 1\n");

      const std::vector<Heard> heard = loudRuns(readFile(recording));
      ASSERT_EQ(heard.size(), 4U) << "the muted tone is not heard, the other four sounds are";
      EXPECT_NEAR(heard[0].seconds, 0.4, 0.05);
      EXPECT_NEAR(double(heard[1].peak) / heard[0].peak, 0.5, 0.05);
      EXPECT_NEAR(heard[1].seconds, 0.4, 0.05);
      EXPECT_NEAR(heard[2].peak, heard[0].peak, heard[0].peak * 0.05);
      EXPECT_NEAR(heard[2].seconds, 0.2, 0.05);
      // A tenth of a second, looping for the 600 ms (on a busy machine, a little more) until it
      // was stopped.
      EXPECT_GT(heard[3].seconds, 0.5);
      EXPECT_LT(heard[3].seconds, 1.5);
   }
}
