// Times the audio layer (GUI, script and video sound) on OpenAL Soft's null output:
//  - loading a 60 s stereo Ogg Vorbis file into an AudioBuffer (alxGetWaveLen of the file, as a
//    whole process) against a plain program that decodes it with vorbisfile and hands it to one
//    alBufferData (target: at most 1.1 times, the engine's start-up taken off);
//  - 16 looping sounds for 10 s through alxPlay (8 buffered, 8 streamed; the main loop runs
//    alxUpdate every 125 ms) against a plain OpenAL program playing the same: processor time per
//    second of sound (target: at most 1.2 times);
//  - starting a one-shot of a loaded buffer (alxCreateSourceFromProfile and alxPlayHandle) against
//    alSourcei(AL_BUFFER) and alSourcePlay on a free source, both in this process on one device,
//    16 starts at a time, the sources stopped between (target: at most 1.5 times per start).
//
//    build-release/bench/bench_audio [runs] [starts]
//
// "starts" times the one-shot starts alone, for profiling them.
//
// Build with -DCMAKE_BUILD_TYPE=Release. The plain programs are this program run with
// "plain-load" or "plain-play". The files stay in bench-audio/ beside the benchmark.

#include "benchSounds.h"
#include "wholeProcessRuns.h"

#include "audio/audio.h"
#include "audio/audioDataBlocks.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/resManager.h"
#include "core/resourceTypes.h"
#include "core/scratchAllocator.h"
#include "core/stringTable.h"
#include "sim/simManager.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace
{
   namespace fs = std::filesystem;
   using Clock = std::chrono::steady_clock;

   // Rounds of 16 starts, the sources stopped between rounds untimed.
   constexpr int StartRounds = 2000;
   constexpr int StartsPerRound = int(AudioMaxSources);

   double secondsSince(Clock::time_point start)
   {
      return std::chrono::duration<double>(Clock::now() - start).count();
   }

   // Seconds per start: through the layer; plainly; and plainly with the parameters the layer
   // sends a source for a sound (those of a 2D one-shot), so the last shows what the layer adds to
   // the calls it makes. Each is the best of runs of StartRounds rounds, taken in turn. The engine
   // runs in this process with the folder's files known and its driver started; a profile plays
   // sound0.ogg once, its buffer preloaded. The plain starts use sources and a buffer of their own
   // on the same device.
   struct StartFigures
   {
      double engine = 1e30;
      double plain = 1e30;
      double plainWithParameters = 1e30;
   };

   void startPlainly(const ALuint (&sources)[StartsPerRound], ALuint buffer, bool withParameters)
   {
      for (const ALuint source : sources)
      {
         alSourcei(source, AL_BUFFER, ALint(buffer));
         if (withParameters)
         {
            alSourcei(source, AL_LOOPING, AL_FALSE);
            alSourcef(source, AL_GAIN, 1.0f);
            alSourcef(source, AL_PITCH, 1.0f);
            alSourcei(source, AL_CONE_INNER_ANGLE, 360);
            alSourcei(source, AL_CONE_OUTER_ANGLE, 360);
            alSourcef(source, AL_CONE_OUTER_GAIN, 1.0f);
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0.0f, 0.0f, 1.0f);
            alSourcef(source, AL_REFERENCE_DISTANCE, 1.0f);
            alSourcef(source, AL_MAX_DISTANCE, 100.0f);
         }
         alSourcePlay(source);
      }
   }

   void stopPlainly(const ALuint (&sources)[StartsPerRound])
   {
      alSourceStopv(StartsPerRound, sources);
      for (const ALuint source : sources)
      {
         alSourcei(source, AL_BUFFER, 0);
      }
   }

   StartFigures timeStarts(const fs::path& folder, int runs)
   {
      StringTable::create();
      ConsoleBaseType::declareAll();
      ScratchAllocator::create();
      ResourceManager::create();
      registerResourceTypes();
      Con::init();
      Sim::init();
      gResourceManager->addPath(folder.c_str(), true);
      const std::string sound = (folder / "sound0.ogg").string();
      // The profile preloads its buffer and holds it: made after the driver starts.
      Con::evaluate(("$driver = OpenALInitDriver();"
                     "new AudioDescription(OneShot) { volume = 1; };"
                     "new AudioProfile(Shot) { filename = \"" + sound + "\"; description = OneShot; preload = true; };")
                       .c_str());
      const auto* profile = dynamic_cast<AudioProfile*>(Sim::findObject("Shot"));
      if (!Con::getBoolVariable("$driver") || profile == nullptr)
      {
         benchFail("the audio layer did not start");
      }
      const AudioHandle first = alxPlayHandle(alxCreateSourceFromProfile(profile, nullptr));
      alxStopAll();
      ALuint sources[StartsPerRound];
      alGenSources(StartsPerRound, sources);
      const ALuint buffer = plainBuffer(sound.c_str());
      if (first == 0 || buffer == 0 || alGetError() != AL_NO_ERROR)
      {
         benchFail("the one-shot did not start");
      }

      StartFigures figures;
      for (int run = 0; run < runs; ++run)
      {
         double engine = 0.0;
         double plain = 0.0;
         double plainWithParameters = 0.0;
         int started = 0;
         for (int round = 0; round < StartRounds; ++round)
         {
            Clock::time_point start = Clock::now();
            for (int index = 0; index < StartsPerRound; ++index)
            {
               started += alxPlayHandle(alxCreateSourceFromProfile(profile, nullptr)) != 0 ? 1 : 0;
            }
            engine += secondsSince(start);
            alxStopAll();

            start = Clock::now();
            startPlainly(sources, buffer, false);
            plain += secondsSince(start);
            stopPlainly(sources);

            start = Clock::now();
            startPlainly(sources, buffer, true);
            plainWithParameters += secondsSince(start);
            stopPlainly(sources);
         }
         if (started != StartRounds * StartsPerRound)
         {
            benchFail("only " + std::to_string(started) + " one-shots started");
         }
         figures.engine = std::min(figures.engine, engine / started);
         figures.plain = std::min(figures.plain, plain / started);
         figures.plainWithParameters = std::min(figures.plainWithParameters, plainWithParameters / started);
      }
      stopAudioDriver();
      Sim::shutdown();
      return figures;
   }

   void printStartFigures(const StartFigures& starts)
   {
      std::printf("%-48s %8.2fus %8.2fus  ratio %.2f\n", "starting a one-shot of a loaded buffer", starts.engine * 1e6,
                  starts.plain * 1e6, starts.engine / starts.plain);
      std::printf("%-48s %8.2fus %8.2fus  ratio %.2f\n", "  the plain start with the layer's parameter calls",
                  starts.engine * 1e6, starts.plainWithParameters * 1e6, starts.engine / starts.plainWithParameters);
   }
}

int main(int argc, char** argv)
{
   if (const std::optional<int> status = runPlainSoundProgram(argc, argv))
   {
      return *status;
   }
   const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
   const fs::path root = fs::absolute(fs::path(argv[0]).parent_path() / "bench-audio");
   const std::vector<std::string> environment = prepareSoundBench(root);
   if (argc > 2 && std::string(argv[2]) == "starts")
   {
      printStartFigures(timeStarts(root, runs));
      return 0;
   }

   const std::string start = "$Pref::timeManagerProcessInterval = 10;\nfunction onExit() {}\n$driver = OpenALInitDriver();\n";
   writeSoundGame(root / "startup", start + "echo(\"driver \" @ $driver);\nquit();\n");
   writeSoundGame(root / "load", start + "echo(\"length \" @ alxGetWaveLen(\"data/music.ogg\"));\nquit();\n");
   std::string play = start +
                      "new AudioDescription(LoopedSound) { volume = 1; isLooping = true; };\n"
                      "new AudioDescription(LoopedStream) { volume = 1; isLooping = true; isStreaming = true; };\n";
   for (int index = 0; index < Channels; ++index)
   {
      const std::string name = std::to_string(index);
      play += "new AudioProfile(Sound" + name + ") { filename = \"data/sound" + name +
              ".ogg\"; description = LoopedSound; };\n"
              "echo(\"sound \" @ alxPlay(Sound" + name + "));\n"
              "new AudioProfile(Stream" + name + ") { filename = \"data/music.ogg\"; description = LoopedStream; };\n"
              "echo(\"stream \" @ alxPlay(Stream" + name + "));\n";
   }
   play += "schedule(" + std::to_string(PlaySeconds * 1000) + ", 0, quit);\n";
   writeSoundGame(root / "play", play);

   const SoundFigures figures = timeSoundGames(root, fs::absolute(argv[0]).string(), environment, runs);
   const StartFigures starts = timeStarts(root, runs);
   printSoundFigures(figures, 48, "start-up with OpenALInitDriver (wall)", "AudioBuffer of 60 s stereo Ogg (wall)",
                     "16 sounds, processor time per second of sound");
   printStartFigures(starts);
   return 0;
}
