#include "benchGame.h"

#include "wholeProcessRuns.h"

#include "console/consoleRegistration.h"
#include "gui/core/guiCanvas.h"
#include "host/hostMemory.h"
#include "platform/event.h"
#include "platform/keyCodes.h"
#include "platform/platform.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace
{
   std::chrono::steady_clock::time_point sLapStart = std::chrono::steady_clock::now();
}

ConsoleFunction(benchStart, void, 1, 1, "() Starts the benchmark's clock.")
{
   sLapStart = std::chrono::steady_clock::now();
}

ConsoleFunction(benchLap, void, 2, 2, "(name) Prints the name and the seconds since the clock started.")
{
   const auto now = std::chrono::steady_clock::now();
   printBenchLap(argv[1], std::chrono::duration<double>(now - sLapStart).count());
   sLapStart = std::chrono::steady_clock::now();
}

ConsoleFunction(benchClick, void, 3, 3, "(x, y) A left click at the canvas point.")
{
   if (Canvas == nullptr)
   {
      benchFail("benchClick without a canvas");
   }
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

int runBenchGame(const std::filesystem::path& game)
{
   ConsoleDeclare(benchStart);
   ConsoleDeclare(benchLap);
   ConsoleDeclare(benchClick);
   Host::keepFreedMemoryForReuse();
   const std::string folder = game.string();
   const char* argv[] = {"orbrix", "-project", folder.c_str()};
   return Platform::winMain(3, argv);
}

std::map<std::string, double> readBenchLaps(const std::filesystem::path& output)
{
   std::map<std::string, double> laps;
   std::ifstream in(output);
   std::string line;
   while (std::getline(in, line))
   {
      std::istringstream fields(line);
      std::string tag;
      std::string name;
      double seconds = 0;
      if (fields >> tag >> name >> seconds && tag == "lap:" && !laps.emplace(name, seconds).second)
      {
         benchFail("the lap " + name + " appears twice in " + output.string());
      }
   }
   return laps;
}

void printBenchLap(const char* name, double seconds)
{
   std::printf("lap: %s %.9f\n", name, seconds);
   std::fflush(stdout);
}
