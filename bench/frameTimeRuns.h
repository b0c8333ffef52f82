#pragma once
// What the benchmarks that time a game's frames against LÖVE and a plain program share: each side
// runs as whole processes drawing the frames and again drawing none, in turn, and a frame's time
// is the difference of the medians divided by the frames, so start-up and shutdown drop out of it.

#include "wholeProcessRuns.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// LÖVE's conf.lua: a window of the size that swaps without waiting, without the modules the
// benchmarks leave out.
std::string loveConf(int width, int height);

// A game's main.cs: a canvas of the name with the cursor hidden, the scene's script, then the
// frames repainted one after the other, and quit.
std::string frameGameScript(const std::string& canvas, const std::string& scene, int frames);

// One side's seconds: its runs doing the timed work and its runs doing none.
struct FrameSide
{
   const char* name;
   std::vector<double> full;
   std::vector<double> empty;

   // The difference of the medians divided by units.
   double secondsEach(double units) const;
};

// A frame-time benchmark: its runs and frames, its folder, the environment of games in that
// folder, and this program's own path, for starting it again as the plain program (--plain
// frames). The programs' output goes to files in the folder.
struct FrameBench
{
   int runs;
   int frames;
   std::filesystem::path root;
   std::vector<std::string> environment;
   std::string self;

   // One run each of the executable in the game's folder and in the folder of its game of no frames.
   void timeGame(FrameSide& side, const std::filesystem::path& full,
                 const std::filesystem::path& empty) const;
   // One run each of LÖVE on the folder given the frames and given 0.
   void timeLove(FrameSide& side, const std::filesystem::path& love) const;
   // One run each of the plain program given the frames and given 0.
   void timePlain(FrameSide& side) const;
};

// Starts a benchmark from its command line, [runs] [frames] (5 and defaultFrames when left out,
// both at least 1), in the folder of that name under the current one, emptied.
FrameBench startFrameBench(int argc, char** argv, const char* folder, int defaultFrames);

// Prints the table of the sides' medians and frame times, the engine's side first, then the ratio
// of the engine's frame time to each other side's, each followed by the target when one is given.
void printFrameTimes(const std::vector<const FrameSide*>& sides, int frames, const char* target = nullptr);

// A benchmark of a game against LÖVE and the plain program, in full: started with --plain frames
// it is the plain program; otherwise it writes the game (with the frames and with none) and the
// LÖVE folder, times the three sides in turn and prints what it drew (e.g. "10000 sprites") over
// the table.
struct LoveFrameBench
{
   const char* folder;
   std::string drawn;
   std::function<void(const std::filesystem::path& game, int frames)> writeGame;
   std::function<void(const std::filesystem::path& folder)> writeLove;
   std::function<int(int frames)> runPlain;
};
int runLoveFrameBench(int argc, char** argv, const LoveFrameBench& bench);
