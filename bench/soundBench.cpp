// Times the game's sound as a game meets it, whole processes on OpenAL Soft's null output:
//  - FModLoadSound of a 60 s stereo Ogg Vorbis file against a plain program that decodes it with
//    vorbisfile and hands it to one alBufferData (target: at most 1.1 times);
//  - 16 looping channels for 10 s through FModPlay (8 sounds, 8 streams) against a plain OpenAL
//    program playing the same: processor time per second of sound (target: at most 1.2 times).
//
//    build/bench/bench_sound [runs]
//
// Build with -DCMAKE_BUILD_TYPE=Release. The engine's figures include its start-up and its main
// loop (10 ms passes), which the table also shows alone. The plain programs are this program run with "plain-load" or
// "plain-play". The files stay in bench-sound/ beside the benchmark.

#include "benchSounds.h"
#include "wholeProcessRuns.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
   if (argc == 3 && std::strcmp(argv[1], "plain-load") == 0)
   {
      return plainLoad(argv[2]);
   }
   if (argc == 3 && std::strcmp(argv[1], "plain-play") == 0)
   {
      return plainPlay(argv[2]);
   }
   const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
   const fs::path root = fs::absolute(fs::path(argv[0]).parent_path() / "bench-sound");
   fs::create_directories(root);
   const fs::path music = root / "music.ogg";
   writeBenchSounds(root);
   setenv("ALSOFT_DRIVERS", "null", 1);
   const std::vector<std::string> environment = gameEnvironment(root);

   writeSoundGame(root / "startup", "function onExit() {}\nFModInit();\nquit();\n");
   writeSoundGame(root / "load", "function onExit() {}\nFModInit();\necho(FModLoadSound(\"music\", \"data/music.ogg\"));\nquit();\n");
   std::string play = "$Pref::timeManagerProcessInterval = 10;\nfunction onExit() {}\nFModInit();\n";
   for (int index = 0; index < Channels; ++index)
   {
      const std::string name = std::to_string(index);
      play += "echo(FModLoadSound(\"sound" + name + "\", \"data/sound" + name + ".ogg\"));\n";
      play += "FModPlay(\"sound" + name + "\", true, false, \"SoundFX\");\n";
      play += "echo(FModPlayStream(\"stream" + name + "\", true, false, \"Music\", \"data/music.ogg\"));\n";
   }
   play += "schedule(" + std::to_string(PlaySeconds * 1000) + ", 0, quit);\n";
   writeSoundGame(root / "play", play);
   writeSoundGame(root / "idle", "$Pref::timeManagerProcessInterval = 10;\nfunction onExit() {}\nschedule(" +
                               std::to_string(PlaySeconds * 1000) + ", 0, quit);\n");

   const std::string self = fs::absolute(argv[0]).string();
   auto game = [&](const char* name) {
      return std::vector<std::string>{ORBRIX_EXECUTABLE, "-project", (root / name).string()};
   };
   const Figures startup = bestOf(game("startup"), environment, root / "startup.txt", runs);
   const Figures load = bestOf(game("load"), environment, root / "load.txt", runs);
   const Figures plainLoadFigures = bestOf({self, "plain-load", music.string()}, environment, root / "plain-load.txt", runs);
   const Figures idle = bestOf(game("idle"), environment, root / "idle.txt", runs);
   const Figures playFigures = bestOf(game("play"), environment, root / "play.txt", runs);
   const Figures plainPlayFigures = bestOf({self, "plain-play", root.string()}, environment, root / "plain-play.txt", runs);

   std::printf("%-44s %10s %10s\n", "best of runs", "engine", "plain");
   std::printf("%-44s %9.3fs\n", "start-up with FModInit (wall)", startup.best);
   std::printf("%-44s %9.3fs %9.3fs  ratio %.2f (without start-up %.2f)\n", "FModLoadSound of 60 s stereo Ogg (wall)",
               load.best, plainLoadFigures.best, load.best / plainLoadFigures.best,
               (load.best - startup.best) / plainLoadFigures.best);
   std::printf("%-44s %9.4fs %9.4fs  ratio %.2f\n", "16 channels, processor time per second of sound",
               playFigures.bestCpu / PlaySeconds, plainPlayFigures.bestCpu / PlaySeconds,
               playFigures.bestCpu / plainPlayFigures.bestCpu);
   std::printf("%-44s %9.4fs             ratio %.2f without it\n", "  the engine's main loop alone, no sound",
               idle.bestCpu / PlaySeconds, (playFigures.bestCpu - idle.bestCpu) / plainPlayFigures.bestCpu);
   return 0;
}
