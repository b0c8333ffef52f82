/*
 * Builds the script text that ends a game after a set number of ticks, runs engine and peer as
 * whole processes, and compares what they report. The caller's programs callback prepares each
 * side for a tick count, timeTicks turns the run times into a cost per tick, and resultsAgree
 * checks the two result lines it collected.
 */
#include "sceneTickRuns.h"

#include "wholeProcessRuns.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace fs = std::filesystem;

std::string startTicksLine(int ticks)
{
   return ticks == 0 ? "finish();\n" : "$timeAdvance = " + std::to_string(32 * ticks) + ";\n";
}

std::string finishAfterTicksScript(int ticks)
{
   // The count rises before the test, so it never equals 0; that is why startTicksLine calls
   // finish() itself for 0 ticks. The script must define finish() ahead of this text.
   return "function BenchScene::onUpdateSceneTick(%this) { $ticks = $ticks + 1; if ($ticks == " +
          std::to_string(ticks) + ") finish(); }\n" + startTicksLine(ticks);
}

TickFigures timeTicks(int runs, int ticks, const std::function<TickPrograms(int ticks)>& programs,
                      const std::vector<std::string>& environment, const fs::path& root, const fs::path& peerOutput,
                      double (*pick)(std::vector<double>))
{
   // Peaks start at 0 and keep the largest run of either slot.
   TickFigures figures{0.0, 0.0, 0, 0, {}, {}};
   double engine[2];
   double peer[2];
   // Slot 0 is the baseline without ticks, slot 1 the run with them.
   for (const int slot : {0, 1})
   {
      const TickPrograms started = programs(slot == 0 ? 0 : ticks);
      std::vector<double> engineTimes;
      std::vector<double> peerTimes;
      for (int run = 0; run < runs; run++)
      {
         const ProcessRun engineRun =
            runProcess({ORBRIX_EXECUTABLE, "-project", started.game.string()}, environment, root / "engine-output.txt");
         const ProcessRun peerRun = runProcess(started.peer, environment, peerOutput);
         engineTimes.push_back(engineRun.seconds);
         peerTimes.push_back(peerRun.seconds);
         figures.enginePeakKilobytes = std::max(figures.enginePeakKilobytes, engineRun.peakKilobytes);
         figures.peerPeakKilobytes = std::max(figures.peerPeakKilobytes, peerRun.peakKilobytes);
      }
      engine[slot] = pick(engineTimes);
      peer[slot] = pick(peerTimes);
      // Slot 1 overwrites slot 0's results, leaving those with ticks.
      figures.engineResult = resultLine(started.game / "console.log");
      figures.peerResult = resultLine(peerOutput);
   }
   // With 300 ticks, 0.5 s against 0.2 s gives 1 ms; ticks must not be 0.
   figures.engineMs = (engine[1] - engine[0]) / ticks * 1000.0;
   figures.peerMs = (peer[1] - peer[0]) / ticks * 1000.0;
   return figures;
}

bool resultsAgree(const std::string& engine, const std::string& peer, int count, float tolerance)
{
   std::istringstream engineValues(engine);
   std::istringstream peerValues(peer);
   for (int index = 0; index < count; index++)
   {
      float engineValue = 0.0f;
      float peerValue = 0.0f;
      // A missing or unreadable number counts as disagreement; text after the first count numbers
      // is ignored.
      if (!(engineValues >> engineValue) || !(peerValues >> peerValue) ||
          std::fabs(engineValue - peerValue) > tolerance)
      {
         return false;
      }
   }
   return true;
}
