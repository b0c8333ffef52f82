// Times script programs in the interpreter and the same programs in Lua 5.4 (the lua5.4 program,
// run as a child process), and prints each time and the ratio of the two.
//
//    build/bench/bench_interpreter [repeat] [program]
//
// Each program is timed repeat times (best of them counts); a program argument runs only the
// programs whose name contains it, for profiling one at a time. Every script run happens in a
// child process forked after start-up, as every Lua run starts afresh: a later run in one process
// would find the names and variables the runs before it made.
//
// Build with -DCMAKE_BUILD_TYPE=Release. Each program prints one checksum in both languages, and
// the two must agree.

#include "console/console.h"
#include "console/namespace.h"
#include "core/stringTable.h"
#include "sim/simManager.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
   struct Program
   {
      const char* name;
      const char* script;
      const char* lua;
   };

   const Program Programs[] = {
      {"recursive calls (fib 27)",
       "function fib(%n) { if (%n < 2) return %n; return fib(%n - 1) + fib(%n - 2); }"
       "return fib(27);",
       "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end "
       "print(fib(27))"},
      {"integer loop (3M)",
       "function run() { %s = 0; for (%i = 0; %i < 3000000; %i++) { %s = (%s + (%i ^ 5) % 1000) % 100003; }"
       "return %s; } return run();",
       "local s = 0 for i = 0, 2999999 do s = (s + (i ~ 5) % 1000) % 100003 end print(s)"},
      {"float loop (3M)",
       "function run() { %x = 0.0; for (%i = 0; %i < 3000000; %i++) { %x = %x * 0.5 + 1.25 + %i * 0.0; }"
       "return mFloor(%x); } return run();",
       "local x = 0.0 for i = 0, 2999999 do x = x * 0.5 + 1.25 + i * 0.0 end print(math.floor(x))"},
      {"string building (1M)",
       "function run() { for (%i = 0; %i < 999999; %i++) { %t = \"item\" @ %i @ \"_\" @ %i + 1; }"
       "return %t; } return run();",
       "local t for i = 0, 999998 do t = \"item\" .. i .. \"_\" .. i + 1 end print(t)"},
      {"global arrays (500k)",
       "function run() { for (%i = 0; %i < 500000; %i++) { $arr[%i] = %i * 2; } %s = 0;"
       "for (%i = 0; %i < 500000; %i++) { %s = (%s + $arr[%i]) % 1000003; } return %s; } return run();",
       "arr = {} for i = 0, 499999 do arr[i] = i * 2 end local s = 0 "
       "for i = 0, 499999 do s = (s + arr[i]) % 1000003 end print(s)"},
      {"method calls (1M)",
       "function Counter::step(%this, %i) { return (%i * 3 + %this.base) % 1000; }"
       "function run() { %o = new ScriptObject(Counter) { base = 1; }; %s = 0;"
       "for (%i = 0; %i < 1000000; %i++) { %s = (%s + %o.step(%i)) % 100003; } %o.delete(); return %s; }"
       "return run();",
       "local Counter = {} Counter.__index = Counter "
       "function Counter:step(i) return (i * 3 + self.base) % 1000 end "
       "local o = setmetatable({base = 1}, Counter) local s = 0 "
       "for i = 0, 999999 do s = (s + o:step(i)) % 100003 end print(s)"},
   };

   double seconds(std::chrono::steady_clock::time_point from)
   {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
   }

   // Runs the Lua text in a child lua5.4; returns its first output line.
   std::string runLua(const char* lua, double* elapsed)
   {
      char path[] = "/tmp/orbrix-bench-XXXXXX.lua";
      const int fd = mkstemps(path, 4);
      if (fd < 0 || write(fd, lua, strlen(lua)) < 0)
      {
         std::perror("bench_interpreter: temporary file");
         std::exit(1);
      }
      close(fd);
      const std::string command = std::string("lua5.4 ") + path;
      const auto start = std::chrono::steady_clock::now();
      FILE* child = popen(command.c_str(), "r");
      char line[256] = "";
      if (!child || !fgets(line, sizeof(line), child))
      {
         std::fprintf(stderr, "bench_interpreter: lua5.4 did not run\n");
         std::exit(1);
      }
      while (fgetc(child) != EOF)
      {
      }
      pclose(child);
      *elapsed = seconds(start);
      unlink(path);
      std::string result = line;
      while (!result.empty() && (result.back() == '\n' || result.back() == '\r'))
      {
         result.pop_back();
      }
      return result;
   }

   // Runs the script in a child process; returns its result and its time in elapsed.
   std::string runScript(const char* script, double* elapsed)
   {
      int channel[2];
      std::fflush(stdout);
      if (pipe(channel) != 0)
      {
         std::perror("bench_interpreter: pipe");
         std::exit(1);
      }
      const pid_t child = fork();
      if (child < 0)
      {
         std::perror("bench_interpreter: fork");
         std::exit(1);
      }
      if (child == 0)
      {
         close(channel[0]);
         const auto start = std::chrono::steady_clock::now();
         const std::string result = Con::evaluate(script, nullptr);
         const std::string report = std::to_string(seconds(start)) + " " + result;
         const bool written = write(channel[1], report.data(), report.size()) == ssize_t(report.size());
         std::fflush(stdout);
         _exit(written ? 0 : 1);
      }
      close(channel[1]);
      std::string report;
      char buffer[256];
      for (ssize_t got; (got = read(channel[0], buffer, sizeof(buffer))) > 0;)
      {
         report.append(buffer, size_t(got));
      }
      close(channel[0]);
      int status = 0;
      waitpid(child, &status, 0);
      const size_t blank = report.find(' ');
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || blank == std::string::npos)
      {
         std::fprintf(stderr, "bench_interpreter: the script run failed\n");
         std::exit(1);
      }
      *elapsed = std::strtod(report.c_str(), nullptr);
      return report.substr(blank + 1);
   }

   // Stands for the math function the float program prints its checksum with.
   const char* floorText(SimObject*, S32, const char** argv)
   {
      static char text[64];
      std::snprintf(text, sizeof(text), "%.0f", __builtin_floor(std::strtod(argv[1], nullptr)));
      return text;
   }
}

int main(int argc, char** argv)
{
   const int repeat = argc > 1 ? std::atoi(argv[1]) : 1;
   const char* only = argc > 2 ? argv[2] : "";
   StringTable::create();
   Con::init();
   // The method-call program creates its object in the simulation.
   Sim::init();
   Namespace::global()->addCommand(StringTable::insert("mFloor"), floorText, "(x)", 2, 2);

   std::printf("%-28s %10s %10s %8s\n", "program", "script s", "lua s", "ratio");
   bool agreed = true;
   double worst = 0;
   for (const Program& program : Programs)
   {
      if (!std::strstr(program.name, only))
      {
         continue;
      }
      double bestScript = 1e9;
      double bestLua = 1e9;
      std::string scriptResult;
      std::string luaResult;
      for (int i = 0; i < repeat; i++)
      {
         double scriptTime;
         scriptResult = runScript(program.script, &scriptTime);
         double luaTime;
         luaResult = runLua(program.lua, &luaTime);
         bestScript = scriptTime < bestScript ? scriptTime : bestScript;
         bestLua = luaTime < bestLua ? luaTime : bestLua;
      }
      const double ratio = bestScript / bestLua;
      worst = ratio > worst ? ratio : worst;
      std::printf("%-28s %10.3f %10.3f %8.2f%s\n", program.name, bestScript, bestLua, ratio,
                  scriptResult == luaResult ? "" : "  (results differ)");
      if (scriptResult != luaResult)
      {
         std::printf("   script %s, lua %s\n", scriptResult.c_str(), luaResult.c_str());
         agreed = false;
      }
   }
   Sim::shutdown();
   std::printf("worst ratio %.2f\n", worst);
   return agreed ? 0 : 1;
}
