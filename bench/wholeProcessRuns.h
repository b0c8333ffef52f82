#pragma once
// What the benchmarks that time whole processes share: starting a program and timing it to its
// end, the median of the runs, and an environment that keeps a game's files in a folder of its
// own.

#include <filesystem>
#include <string>
#include <vector>

struct ProcessRun
{
   double seconds;
   long peakKilobytes;
   // Processor time, user and system, of the program and the children it waited for.
   double cpuSeconds;
};

// Prints the message after the benchmark's name and ends it.
[[noreturn]] void benchFail(const std::string& message);

// Writes the file, making its folder; a file that cannot be written ends the benchmark.
void writeFile(const std::filesystem::path& file, const std::string& contents);

// Runs the program with its output into outputFile and waits for it; the time runs from the
// spawn to the end of the wait, and the peak memory is the child's largest resident size. A
// program that cannot start or does not end with status 0 ends the benchmark.
ProcessRun runProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                      const std::filesystem::path& outputFile);

// A program started and not yet waited for, so that several run at once.
struct StartedProcess
{
   int pid;
   double start;
   std::string name;
   std::filesystem::path outputFile;
};

// runProcess in two halves: start the program, then wait for it with finishProcess.
StartedProcess startProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                            const std::filesystem::path& outputFile);
ProcessRun finishProcess(const StartedProcess& process);

double median(std::vector<double> values);
double fastest(std::vector<double> values);

// What follows "result " on the first line of the file that starts so, or "(none)".
std::string resultLine(const std::filesystem::path& file);

// This process's environment with the folders a game may write to moved under root.
std::vector<std::string> gameEnvironment(const std::filesystem::path& root);

// What a benchmark that starts whole processes begins with: its runs (its first argument, at
// least 1, or defaultRuns), its folder beside it, the environment of games in that folder, and
// this program's own path, for starting it again as the peer.
struct BenchStart
{
   int runs;
   std::filesystem::path root;
   std::vector<std::string> environment;
   std::string self;
};
BenchStart startBench(int argc, char** argv, const char* folder, int defaultRuns);
