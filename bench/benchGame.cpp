/*
 * Times the named steps of a game run by the engine and of a plain program, and compares their
 * medians. One executable plays three parts: benchGameMain started by hand writes the game, and
 * compareLaps then starts the same executable again with --game and with --plain. Those processes
 * print lap lines that the parent reads back from their output files, so the form BenchLap::print
 * writes and the form readLaps parses must change together. In the game, the script's start and
 * lap calls share one clock.
 */
#include "benchGame.h"

#include "wholeProcessRuns.h"

#include "console/consoleRegistration.h"
#include "gui/core/guiCanvas.h"
#include "host/hostMemory.h"
#include "platform/event.h"
#include "platform/keyCodes.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>

namespace
{
   // Only the difference of two readings of the same clock means anything: 12 s and 500,000,000 ns
   // give 12.5.
   double clockSeconds(clockid_t clock)
   {
      timespec time;
      clock_gettime(clock, &time);
      return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
   }

   // Its constructor starts it before main, so a script that laps without calling benchStart first
   // also counts the engine's start-up.
   BenchLap sGameLap;

   struct LapTimes
   {
      double wall;
      double cpu;
   };

   // Picks the lap lines out of whatever else the process printed: "lap: open 0.5 0.25" becomes
   // laps["open"] = {0.5, 0.25}. A name is read as one word, so step names must hold no spaces.
   std::map<std::string, LapTimes> readLaps(const std::filesystem::path& output)
   {
      std::map<std::string, LapTimes> laps;
      std::ifstream in(output);
      std::string line;
      while (std::getline(in, line))
      {
         std::istringstream fields(line);
         std::string tag;
         std::string name;
         LapTimes times{};
         // emplace comes last in the chain, so it runs for well-formed lap lines only, and it
         // refuses a name already held. A repeated step thus fails instead of one figure quietly
         // replacing the other.
         if (fields >> tag >> name >> times.wall >> times.cpu && tag == "lap:" && !laps.emplace(name, times).second)
         {
            benchFail("the lap " + name + " appears twice in " + output.string());
         }
      }
      return laps;
   }
}

void BenchLap::restart()
{
   mWall = clockSeconds(CLOCK_MONOTONIC);
   mCpu = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

void BenchLap::print(const char* name)
{
   // Both clocks are read before the line is printed and restarted after the flush, so the cost of
   // the output falls in neither lap.
   const double wall = clockSeconds(CLOCK_MONOTONIC) - mWall;
   const double cpu = clockSeconds(CLOCK_PROCESS_CPUTIME_ID) - mCpu;
   std::printf("lap: %s %.9f %.9f\n", name, wall, cpu);
   std::fflush(stdout);
   restart();
}

ConsoleFunction(benchStart, void, 1, 1, "() Starts the benchmark's clock.")
{
   sGameLap.restart();
}

ConsoleFunction(benchLap, void, 2, 2, "(name) Prints the step's times since the clock started, and restarts it.")
{
   sGameLap.print(argv[1]);
}

ConsoleFunction(benchClick, void, 3, 3, "(x, y) A left click at the canvas point.")
{
   if (Canvas == nullptr)
   {
      benchFail("benchClick without a canvas");
   }
   // The button events below are given no position, so the move has to come first to bring the
   // mouse to the point.
   MouseMoveEvent move;
   move.xPos = S32(std::atoi(argv[1]));
   move.yPos = S32(std::atoi(argv[2]));
   Canvas->processMouseMoveEvent(&move);
   for (const U8 action : {U8(SI_MAKE), U8(SI_BREAK)})
   {
      InputEvent event;
      event.deviceType = MouseDeviceType;
      event.objType = SI_BUTTON;
      event.objInst = KEY_BUTTON0;
      event.action = action;
      Canvas->processInputEvent(&event);
   }
}

ConsoleFunction(benchPress, void, 3, 3, "(x, y) The mouse moves to the canvas point and its left button goes down.")
{
   if (Canvas == nullptr)
   {
      benchFail("benchPress without a canvas");
   }
   MouseMoveEvent move;
   move.xPos = S32(std::atoi(argv[1]));
   move.yPos = S32(std::atoi(argv[2]));
   Canvas->processMouseMoveEvent(&move);
   InputEvent event;
   event.deviceType = MouseDeviceType;
   event.objType = SI_BUTTON;
   event.objInst = KEY_BUTTON0;
   event.action = SI_MAKE;
   Canvas->processInputEvent(&event);
}

ConsoleFunction(benchMove, void, 3, 3, "(x, y) The mouse moved to the canvas point.")
{
   if (Canvas == nullptr)
   {
      benchFail("benchMove without a canvas");
   }
   MouseMoveEvent move;
   move.xPos = S32(std::atoi(argv[1]));
   move.yPos = S32(std::atoi(argv[2]));
   Canvas->processMouseMoveEvent(&move);
}

int runBenchGame(const std::filesystem::path& game)
{
   ConsoleDeclare(benchStart);
   ConsoleDeclare(benchLap);
   ConsoleDeclare(benchClick);
   ConsoleDeclare(benchMove);
   ConsoleDeclare(benchPress);
   Host::keepFreedMemoryForReuse();
   // Must outlive winMain, since argv points into it.
   const std::string folder = game.string();
   const char* argv[] = {"orbrix", "-project", folder.c_str()};
   return Platform::winMain(3, argv);
}

void compareLaps(const std::vector<std::string>& game, const std::vector<std::string>& plain,
                 const std::vector<std::string>& environment, const std::filesystem::path& root,
                 const std::vector<std::string>& steps, int runs, double target)
{
   // One program's command and its figures. The vectors gain one entry per run, and the maps are
   // keyed by step.
   struct Side
   {
      const char* name;
      const std::vector<std::string>* command;
      std::filesystem::path output;
      std::vector<double> whole;
      std::map<std::string, std::vector<double>> wall;
      std::map<std::string, std::vector<double>> cpu;
   };
   Side sides[] = {{"engine", &game, root / "engine-output.txt", {}, {}, {}},
                   {"plain", &plain, root / "plain-output.txt", {}, {}, {}}};
   for (int run = 0; run < runs; ++run)
   {
      // The two programs alternate within a run, so a slow change in the machine's load falls on
      // both. An output is parsed straight after its process, because the next run uses the same
      // path.
      for (Side& side : sides)
      {
         side.whole.push_back(runProcess(*side.command, environment, side.output).seconds);
         const std::map<std::string, LapTimes> laps = readLaps(side.output);
         for (const std::string& step : steps)
         {
            const auto lap = laps.find(step);
            if (lap == laps.end())
            {
               benchFail("no figure for " + step + " in " + side.output.string());
            }
            side.wall[step].push_back(lap->second.wall);
            side.cpu[step].push_back(lap->second.cpu);
         }
      }
   }
   std::printf("%d runs, medians in ms (cpu: processor time of all the process's threads)\n", runs);
   std::printf("%-8s %10s", "", "whole");
   for (const std::string& step : steps)
   {
      std::printf(" %12s %12s", (step + " wall").c_str(), (step + " cpu").c_str());
   }
   std::printf("\n");
   for (Side& side : sides)
   {
      std::printf("%-8s %10.1f", side.name, median(side.whole) * 1000);
      for (const std::string& step : steps)
      {
         std::printf(" %12.2f %12.2f", median(side.wall[step]) * 1000, median(side.cpu[step]) * 1000);
      }
      std::printf("\n");
   }
   // The ratio is of the medians: 12 ms against 10 ms gives 1.20, which is SLOW for a target of
   // 1.10. Only the wall ratio decides the verdict; the processor ratio is printed for
   // information.
   for (const std::string& step : steps)
   {
      const double wall = median(sides[0].wall[step]) / median(sides[1].wall[step]);
      const double cpu = median(sides[0].cpu[step]) / median(sides[1].cpu[step]);
      std::printf("%s engine/plain: wall %.2f, cpu %.2f (target <= %.2f) %s\n", step.c_str(), wall, cpu, target,
                  wall <= target ? "ok" : "SLOW");
   }
}

int benchGameMain(int argc, char** argv, const char* folder, void (*writeGame)(const std::filesystem::path& game),
                  int (*runPlain)(), const std::string& heading, const std::vector<std::string>& steps,
                  double target)
{
   // The child forms are tested before startBench reads the arguments as a run count.
   if (argc == 3 && std::strcmp(argv[1], "--game") == 0)
   {
      return runBenchGame(argv[2]);
   }
   if (argc == 2 && std::strcmp(argv[1], "--plain") == 0)
   {
      return runPlain();
   }
   const auto [runs, root, environment, self] = startBench(argc, argv, folder, 5);
   writeGame(root / "game");

   std::printf("%s\n", heading.c_str());
   compareLaps({self, "--game", (root / "game").string()}, {self, "--plain"}, environment, root, steps, runs, target);
   return 0;
}
