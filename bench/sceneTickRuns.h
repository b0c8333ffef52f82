#pragma once
// What the benchmarks that time the scene's tick against a peer share, each side a whole process:
// the lines that end a game after its ticks, the runs of both sides with and without ticks, and
// the check that their results agree.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The script's last line: with no ticks the game finishes at once, otherwise one frame advances
// the clock by all the ticks (32 ms each).
std::string startTicksLine(int ticks);
// A tick callback of the scene BenchScene that calls finish() after the ticks, then startTicksLine.
std::string finishAfterTicksScript(int ticks);

// What a run of ticks starts: the game folder the engine runs (its result in its console.log) and
// the peer's command line (its result in its output).
struct TickPrograms
{
   std::filesystem::path game;
   std::vector<std::string> peer;
};

struct TickFigures
{
   double engineMs;
   double peerMs;
   long enginePeakKilobytes;
   long peerPeakKilobytes;
   // The results of the runs with ticks.
   std::string engineResult;
   std::string peerResult;
};

// Runs the engine and the peer in turn, runs times each, with 0 ticks and with ticks, so both see
// the same state of the machine. A tick is the difference between pick (median or fastest) of the
// two, divided by ticks, in milliseconds: making the objects and starting the process do not
// count. The engine's output goes to engine-output.txt in root, the peer's to peerOutput.
TickFigures timeTicks(int runs, int ticks, const std::function<TickPrograms(int ticks)>& programs,
                      const std::vector<std::string>& environment, const std::filesystem::path& root,
                      const std::filesystem::path& peerOutput, double (*pick)(std::vector<double>));

// Whether both results hold count numbers and each pair is within tolerance.
bool resultsAgree(const std::string& engine, const std::string& peer, int count, float tolerance);
