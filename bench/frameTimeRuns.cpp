/*
 * Writes the scripts both games run, starts each side's program as a child process and turns the
 * seconds it took into frame times. runLoveFrameBench drives the whole: startFrameBench empties
 * the folder, the callers' functions write the games into it, every round appends one full and one
 * empty time to each FrameSide, and printFrameTimes reads the lists at the end. The working
 * directory is shared state, since the timing methods change it for the whole process, so paths
 * kept between calls are absolute.
 */
#include "frameTimeRuns.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fs = std::filesystem;

std::string loveConf(int width, int height)
{
   return "function love.conf(t)\n"
          "   t.window.width = " +
          std::to_string(width) + "\n   t.window.height = " + std::to_string(height) +
          "\n"
          "   t.window.vsync = 0\n"
          "   t.modules.audio = false\n"
          "   t.modules.sound = false\n"
          "   t.modules.joystick = false\n"
          "   t.modules.physics = false\n"
          "end\n";
}

std::string frameGameScript(const std::string& canvas, const std::string& scene, int frames)
{
   // With 0 frames the loop body is skipped, but the canvas and the scene are still made, which is
   // what the empty runs time.
   return "function resetCanvas() {}\n"
          "createCanvas(\"" +
          canvas +
          "\");\n"
          "Canvas.cursorOff();\n" +
          scene + "for (%f = 0; %f < " + std::to_string(frames) +
          "; %f++)\n"
          "   Canvas.repaint();\n"
          "quit();\n";
}

double FrameSide::secondsEach(double units) const
{
   // Medians of 2.5 s full and 0.5 s empty over 200 units give 0.01 s each. Noise can make the
   // result negative when the work is tiny.
   return (median(full) - median(empty)) / units;
}

void FrameBench::timeGame(FrameSide& side, const fs::path& full, const fs::path& empty) const
{
   // The command names no game, so the working directory decides which one the child finds.
   fs::current_path(full);
   side.full.push_back(runProcess({ORBRIX_EXECUTABLE}, environment, root / "game-output.txt").seconds);
   fs::current_path(empty);
   side.empty.push_back(runProcess({ORBRIX_EXECUTABLE}, environment, root / "game-output.txt").seconds);
   fs::current_path(root);
}

void FrameBench::timeLove(FrameSide& side, const fs::path& love) const
{
   fs::current_path(root);
   side.full.push_back(
      runProcess({"love", love.string(), std::to_string(frames)}, environment, root / "love-output.txt")
         .seconds);
   side.empty.push_back(
      runProcess({"love", love.string(), "0"}, environment, root / "love-output.txt").seconds);
}

void FrameBench::timePlain(FrameSide& side) const
{
   fs::current_path(root);
   side.full.push_back(
      runProcess({self, "--plain", std::to_string(frames)}, environment, root / "plain-output.txt").seconds);
   side.empty.push_back(runProcess({self, "--plain", "0"}, environment, root / "plain-output.txt").seconds);
}

FrameBench startFrameBench(int argc, char** argv, const char* folder, int defaultFrames)
{
   // atoi gives 0 for text that is not a number, so the check below catches that too.
   const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
   const int frames = argc > 2 ? std::atoi(argv[2]) : defaultFrames;
   if (runs < 1 || frames < 1)
   {
      benchFail("runs and frames must be at least 1");
   }
   const fs::path root = fs::absolute(folder);
   fs::remove_all(root);
   // The resolved path still starts this program after the working directory has changed.
   return {runs, frames, root, gameEnvironment(root), fs::canonical("/proc/self/exe").string()};
}

void printFrameTimes(const std::vector<const FrameSide*>& sides, int frames, const char* target)
{
   std::printf("%-8s %12s %12s %14s\n", "", "run (s)", "empty (s)", "frame (ms)");
   std::vector<double> frameTimes;
   for (const FrameSide* side : sides)
   {
      frameTimes.push_back(side->secondsEach(frames));
      std::printf("%-8s %12.3f %12.3f %14.3f\n", side->name, median(side->full), median(side->empty),
                  frameTimes.back() * 1000);
   }
   std::printf("frame time ratio");
   // The first side is the numerator: 10 ms against 8 ms prints 1.25, and below 1 the first side
   // is faster.
   for (std::size_t i = 1; i < sides.size(); ++i)
   {
      std::printf("%s %s/%s: %.2f", i > 1 ? "," : "", sides[0]->name, sides[i]->name,
                  frameTimes[0] / frameTimes[i]);
      if (target != nullptr)
      {
         std::printf(" (target <= %s)", target);
      }
   }
   std::printf("\n");
}

int runLoveFrameBench(int argc, char** argv, const LoveFrameBench& sides)
{
   // Tested first, because startFrameBench would read "--plain" as 0 runs and fail.
   if (argc == 3 && std::strcmp(argv[1], "--plain") == 0)
   {
      return sides.runPlain(std::atoi(argv[2]));
   }
   const FrameBench bench = startFrameBench(argc, argv, sides.folder, 200);
   const fs::path full = bench.root / "game";
   const fs::path empty = bench.root / "game-empty";
   const fs::path love = bench.root / "love";
   sides.writeGame(full, bench.frames);
   sides.writeGame(empty, 0);
   sides.writeLove(love);

   FrameSide engine{"orbrix", {}, {}};
   FrameSide peer{"love", {}, {}};
   FrameSide plain{"plain", {}, {}};
   // Taking the sides in turn spreads a slow spell of the machine over all three.
   for (int run = 0; run < bench.runs; ++run)
   {
      bench.timeGame(engine, full, empty);
      bench.timeLove(peer, love);
      bench.timePlain(plain);
   }
   std::printf("%s, %d frames, medians of %d runs\n", sides.drawn.c_str(), bench.frames, bench.runs);
   printFrameTimes({&engine, &peer, &plain}, bench.frames);
   return 0;
}
