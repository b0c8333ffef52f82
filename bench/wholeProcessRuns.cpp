/*
 * Spawns programs, waits for them and turns what the kernel reports into elapsed time, processor
 * time and peak memory. startProcess puts the start time in the StartedProcess it returns, and
 * finishProcess subtracts that from the same clock once the child is reaped, so each started
 * process is to be finished once. The child's output goes to a file, which resultLine can search
 * afterwards. Failures end the whole benchmark through benchFail, so callers get no error values
 * to check.
 */
#include "wholeProcessRuns.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace fs = std::filesystem;

namespace
{
   // Seconds on a clock that setting the system's date does not move; only differences between two
   // readings mean anything.
   double now()
   {
      timespec time;
      clock_gettime(CLOCK_MONOTONIC, &time);
      return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
   }
}

void benchFail(const std::string& message)
{
   std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
   std::exit(1);
}

void writeFile(const fs::path& file, const std::string& contents)
{
   fs::create_directories(file.parent_path());
   std::ofstream out(file, std::ios::binary);
   out << contents;
   if (!out)
   {
      benchFail("cannot write " + file.string());
   }
}

StartedProcess startProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                            const fs::path& outputFile)
{
   // The pointers borrow the strings' own storage, so both vectors of strings must stay unchanged
   // until the spawn returns. Each array ends with a null pointer, which is how the spawn finds
   // its end.
   std::vector<char*> argv;
   for (const std::string& argument : arguments)
   {
      argv.push_back(const_cast<char*>(argument.c_str()));
   }
   argv.push_back(nullptr);
   std::vector<char*> envp;
   for (const std::string& entry : environment)
   {
      envp.push_back(const_cast<char*>(entry.c_str()));
   }
   envp.push_back(nullptr);

   posix_spawn_file_actions_t actions;
   posix_spawn_file_actions_init(&actions);
   posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
   // Runs after the open above, so errors join normal output in one file and share its write
   // position instead of overwriting each other.
   posix_spawn_file_actions_adddup2(&actions, 1, 2);
   const double start = now();
   pid_t child;
   const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
   posix_spawn_file_actions_destroy(&actions);
   // The spawn returns its error number directly, so that value, not errno, gives the message.
   if (spawned != 0)
   {
      benchFail(arguments[0] + " did not start: " + std::strerror(spawned));
   }
   return {child, start, arguments[0], outputFile};
}

ProcessRun finishProcess(const StartedProcess& process)
{
   int status = 0;
   rusage usage{};
   // A signal can interrupt the wait before the child ends; only that case tries again.
   while (wait4(process.pid, &status, 0, &usage) < 0)
   {
      if (errno != EINTR)
      {
         benchFail("wait4 failed");
      }
   }
   // Read when the wait returns: a child that ended while another was being waited for is timed up
   // to here.
   const double elapsed = now() - process.start;
   if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
   {
      benchFail(process.name + " failed; its output is in " + process.outputFile.string());
   }
   const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
   return {elapsed, usage.ru_maxrss, cpu};
}

ProcessRun runProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                      const fs::path& outputFile)
{
   return finishProcess(startProcess(arguments, environment, outputFile));
}

// Sorts its own copy and needs at least one value. An even count averages the middle two: 1, 2, 4,
// 10 gives (2 + 4) / 2 = 3.
double median(std::vector<double> values)
{
   std::sort(values.begin(), values.end());
   const size_t middle = values.size() / 2;
   return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double fastest(std::vector<double> values)
{
   return *std::min_element(values.begin(), values.end());
}

std::string resultLine(const fs::path& file)
{
   std::ifstream in(file, std::ios::binary);
   std::string line;
   while (std::getline(in, line))
   {
      if (!line.empty() && line.back() == '\r')
      {
         line.pop_back();
      }
      if (line.rfind("result ", 0) == 0)
      {
         return line.substr(7);
      }
   }
   return "(none)";
}

std::vector<std::string> gameEnvironment(const fs::path& root)
{
   std::vector<std::string> environment;
   for (char** entry = environ; *entry; ++entry)
   {
      const std::string text = *entry;
      // The inherited entries are left out so that each of these names appears once, with the
      // value added below.
      if (text.rfind("HOME=", 0) != 0 && text.rfind("XDG_DATA_HOME=", 0) != 0 &&
          text.rfind("XDG_RUNTIME_DIR=", 0) != 0)
      {
         environment.push_back(text);
      }
   }
   for (const char* folder : {"home", "data", "runtime"})
   {
      fs::create_directories(root / folder);
   }
   environment.push_back("HOME=" + (root / "home").string());
   environment.push_back("XDG_DATA_HOME=" + (root / "data").string());
   environment.push_back("XDG_RUNTIME_DIR=" + (root / "runtime").string());
   return environment;
}

BenchStart startBench(int argc, char** argv, const char* folder, int defaultRuns)
{
   const fs::path root = fs::absolute(fs::path(argv[0]).parent_path() / folder);
   // Text that is not a number reads as 0 and so gives one run, as does a negative count.
   return {argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultRuns, root, gameEnvironment(root),
           fs::absolute(argv[0]).string()};
}
