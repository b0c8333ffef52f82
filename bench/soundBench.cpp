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

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
   if (const std::optional<int> status = runPlainSoundProgram(argc, argv))
   {
      return *status;
   }
   const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
   const fs::path root = fs::absolute(fs::path(argv[0]).parent_path() / "bench-sound");
   const std::vector<std::string> environment = prepareSoundBench(root);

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

   const SoundFigures figures = timeSoundGames(root, fs::absolute(argv[0]).string(), environment, runs);
   printSoundFigures(figures, 44, "start-up with FModInit (wall)", "FModLoadSound of 60 s stereo Ogg (wall)",
                     "16 channels, processor time per second of sound");
   return 0;
}
