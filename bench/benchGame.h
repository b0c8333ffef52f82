#pragma once
// The GUI benchmarks that time steps inside a game. The benchmark's own executable runs the
// engine on a game folder, as the game's executable does, with five more script functions:
//    benchStart()        starts the clock;
//    benchLap(name)      prints "lap: name wall cpu" (the seconds since the clock last started
//                        or lapped, on the wall and in processor time of all the process's
//                        threads, the GL driver's included) and starts the clock again;
//    benchClick(x, y)    a left click at the canvas point, handed to the canvas as the platform
//                        hands it a click (the mouse moves there, then the button goes down
//                        and up);
//    benchMove(x, y)     the mouse moving to the canvas point, handed to the canvas as the
//                        platform hands it a move.
//    benchPress(x, y)    the mouse moving to the canvas point and its left button going down
//                        there (later moves drag).
// The plain programs compared with it print their steps in the same form, through BenchLap.

#include <filesystem>
#include <string>
#include <vector>

class BenchLap
{
public:
   BenchLap() { restart(); }
   void restart();
   // Prints the step's line and starts the clock again.
   void print(const char* name);

private:
   double mWall = 0;
   double mCpu = 0;
};

// Runs the game folder and returns its exit status.
int runBenchGame(const std::filesystem::path& game);

// Runs the game and the plain program runs times in turn, as whole processes with their output
// in root, and prints each step's medians, wall and processor time, for both with their ratio
// against the target, and the whole runs' medians. A step missing from an output ends the
// benchmark.
void compareLaps(const std::vector<std::string>& game, const std::vector<std::string>& plain,
                 const std::vector<std::string>& environment, const std::filesystem::path& root,
                 const std::vector<std::string>& steps, int runs, double target);

// The main of such a benchmark: "--game folder" runs the engine on the game folder and "--plain"
// the plain program; otherwise it takes [runs] (5 by default), writes the game into game/ of the
// folder named beside the benchmark, prints the heading line and compares the two's steps.
int benchGameMain(int argc, char** argv, const char* folder, void (*writeGame)(const std::filesystem::path& game),
                  int (*runPlain)(), const std::string& heading, const std::vector<std::string>& steps,
                  double target);
