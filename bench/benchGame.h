#pragma once
// The engine's side of the GUI benchmarks that time one step of a game from inside it: the
// benchmark's own executable runs the engine on a game folder, as the game's executable does,
// with three more script functions:
//    benchStart()        starts the clock;
//    benchLap(name)      prints "lap: name seconds" (the time since the clock last started
//                        or lapped) on a line of its own, and starts the clock again;
//    benchClick(x, y)    a left click at the canvas point, handed to the canvas as the platform
//                        hands it a click (the mouse moves there, then the button goes down
//                        and up).
// The plain programs compared with it print their steps in the same form.

#include <filesystem>
#include <map>
#include <string>

// Runs the game and returns its exit status.
int runBenchGame(const std::filesystem::path& game);

// The seconds of the "lap: name seconds" lines of a program's output, by name; a name must
// appear once.
std::map<std::string, double> readBenchLaps(const std::filesystem::path& output);

// Prints "lap: name seconds", from a plain program.
void printBenchLap(const char* name, double seconds);
