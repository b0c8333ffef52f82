// Times script programs as a user meets them: the executable starts on a game folder whose
// main.cs runs one program and quits, against lua5.4 running the same program; start-up and
// shutdown count in both.
//
//    build/bench/bench_processes [runs] [program]
//
// Each program runs runs times (5 by default), the engine and Lua in turn, and the table shows
// the best and the median wall-clock time of each, their ratios, and the peak memory (the
// largest resident size of any run). A program argument runs only the programs whose name
// contains it. The game folders and Lua files stay in bench-programs/ beside the benchmark, for
// profiling one program at a time (callgrind, perf, strace).
//
// Build with -DCMAKE_BUILD_TYPE=Release. Each program logs one checksum in both languages, and
// the two must agree. Counters stay below 2^24 and every number that becomes text below a
// million, so that the programs measure speed rather than the value rules.

#include "wholeProcessRuns.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
   namespace fs = std::filesystem;

   // One benchmark as a pair of sources that must compute the same value. The two halves are
   // driven differently: `script` only defines functions, and main() appends the lines that call
   // run() and log its result, while `lua` is a complete program that prints its own result.
   struct Program
   {
      // Serves as the row's label, as the text the program argument is matched against, and
      // through its first word as the name of the game folder and the Lua file. First words
      // therefore have to differ between entries, or a later program overwrites the files kept for
      // an earlier one.
      const char* name;
      // Defines run(), whose result is the checksum.
      const char* script;
      // Prints the checksum.
      const char* lua;
   };

   // The checksums are compared as text, so each pair has to match in its details. Lua's loop
   // bounds are inclusive: `%i < 3000000` becomes `0, 2999999`. The script's `^` is an exclusive
   // or, written `~` in Lua. Lua results must stay integers, hence `//` in the collatz program and
   // math.floor around floats, since a float would print as "5.0" instead of "5". Adjacent
   // literals are joined with nothing between them, so a Lua piece that is continued ends in a
   // space to keep its last word apart from the next.
   const Program Programs[] = {
      {"start-up (quits at once)", "function run() { return 0; }", "print(0)"},
      {"recursive calls (fib 27)",
       "function fib(%n) { if (%n < 2) return %n; return fib(%n - 1) + fib(%n - 2); }"
       "function run() { return fib(27); }",
       "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end "
       "print(fib(27))"},
      {"integer loop (3M)",
       "function run() { %s = 0; for (%i = 0; %i < 3000000; %i++) { %s = (%s + (%i ^ 5) % 1000) % 100003; }"
       "return %s; }",
       "local s = 0 for i = 0, 2999999 do s = (s + (i ~ 5) % 1000) % 100003 end print(s)"},
      {"float loop (3M)",
       "function run() { %x = 0.0; for (%i = 0; %i < 3000000; %i++) { %x = %x * 0.5 + 1.25 + %i * 0.0; }"
       "return mFloor(%x); }",
       "local x = 0.0 for i = 0, 2999999 do x = x * 0.5 + 1.25 + i * 0.0 end print(math.floor(x))"},
      {"string building (1M)",
       "function run() { for (%i = 0; %i < 999999; %i++) { %t = \"item\" @ %i @ \"_\" @ %i + 1; }"
       "return %t; }",
       "local t for i = 0, 999998 do t = \"item\" .. i .. \"_\" .. i + 1 end print(t)"},
      {"global arrays (500k)",
       "function run() { for (%i = 0; %i < 500000; %i++) { $arr[%i] = %i * 2; } %s = 0;"
       "for (%i = 0; %i < 500000; %i++) { %s = (%s + $arr[%i]) % 1000003; } return %s; }",
       "arr = {} for i = 0, 499999 do arr[i] = i * 2 end local s = 0 "
       "for i = 0, 499999 do s = (s + arr[i]) % 1000003 end print(s)"},
      {"method calls (1M)",
       "function Counter::step(%this, %i) { return (%i * 3 + %this.base) % 1000; }"
       "function run() { %o = new ScriptObject(Counter) { base = 1; }; %s = 0;"
       "for (%i = 0; %i < 1000000; %i++) { %s = (%s + %o.step(%i)) % 100003; } %o.delete(); return %s; }",
       "local Counter = {} Counter.__index = Counter "
       "function Counter:step(i) return (i * 3 + self.base) % 1000 end "
       "local o = setmetatable({base = 1}, Counter) local s = 0 "
       "for i = 0, 999999 do s = (s + o:step(i)) % 100003 end print(s)"},
      {"field reads and writes (1M)",
       "function run() { %o = new ScriptObject() { total = 0; }; for (%i = 0; %i < 1000000; %i++) {"
       "%o.total = (%o.total + %i) % 1000; %o.last = %i % 7; } %s = %o.total + %o.last; %o.delete(); return "
       "%s; }",
       "local o = {total = 0} for i = 0, 999999 do o.total = (o.total + i) % 1000 o.last = i % 7 end "
       "print(o.total + o.last)"},
      // Programs of other shapes, so that no statement form of the ones above is what runs fast.
      {"insertion sort (2k global array)",
       "function run() { %n = 2000; for (%i = 0; %i < %n; %i++) $a[%i] = (%i * 7919) % 10007;"
       "for (%i = 1; %i < %n; %i++) { %v = $a[%i]; %j = %i - 1;"
       "while (%j >= 0 && $a[%j] > %v) { $a[%j + 1] = $a[%j]; %j--; } $a[%j + 1] = %v; }"
       "%s = 0; for (%i = 0; %i < %n; %i++) %s = (%s + $a[%i] * (%i % 7)) % 100003; return %s; }",
       "a = {} local n = 2000 for i = 0, n - 1 do a[i] = (i * 7919) % 10007 end "
       "for i = 1, n - 1 do local v = a[i] local j = i - 1 "
       "while j >= 0 and a[j] > v do a[j + 1] = a[j] j = j - 1 end a[j + 1] = v end "
       "local s = 0 for i = 0, n - 1 do s = (s + a[i] * (i % 7)) % 100003 end print(s)"},
      {"nested if/else chains (1.5M)",
       "function run() { %s = 0; for (%i = 0; %i < 1500; %i++) for (%j = 0; %j < 1000; %j++) {"
       "%k = (%i + %j) % 10; if (%k < 3) %s = %s + 1; else if (%k < 6) %s = %s + 2;"
       "else if (%k == 6) %s = %s + %j % 5; else %s = %s - 1; if (%s > 100000) %s = %s - 100000; }"
       "return %s; }",
       "local s = 0 for i = 0, 1499 do for j = 0, 999 do local k = (i + j) % 10 "
       "if k < 3 then s = s + 1 elseif k < 6 then s = s + 2 elseif k == 6 then s = s + j % 5 "
       "else s = s - 1 end if s > 100000 then s = s - 100000 end end end print(s)"},
      {"simulation in floats (1M)",
       "function run() { %x = 0.0; %v = 0.0; %y = 0.0; for (%i = 0; %i < 1000000; %i++) {"
       "%v = %v * 0.9 + (5.2 - %x) * 0.1; %x = %x + %v * 0.1; %y = %y * 0.5 + %x * 0.25; }"
       "return mFloor(%x * 100 + 0.5) + mFloor(%y * 100 + 0.5); }",
       "local x, v, y = 0.0, 0.0, 0.0 for i = 0, 999999 do v = v * 0.9 + (5.2 - x) * 0.1 "
       "x = x + v * 0.1 y = y * 0.5 + x * 0.25 end "
       "print(math.floor(x * 100 + 0.5) + math.floor(y * 100 + 0.5))"},
      {"word splitting (300k)",
       "function run() { %line = \"alpha beta gamma delta epsilon zeta eta theta\"; %s = 0;"
       "for (%i = 0; %i < 300000; %i++) { %w = getWord(%line, %i % 8);"
       "%s = (%s + strlen(%w) * (%i % 3 + 1)) % 100003; } return %s; }",
       "local function getWord(s, n) local i = 0 for w in s:gmatch(\"%S+\") do "
       "if i == n then return w end i = i + 1 end return \"\" end "
       "local line = \"alpha beta gamma delta epsilon zeta eta theta\" local s = 0 "
       "for i = 0, 299999 do local w = getWord(line, i % 8) s = (s + #w * (i % 3 + 1)) % 100003 end "
       "print(s)"},
      {"calls of a method with expressions (500k)",
       "function Acc::add(%this, %a, %b) { %this.total = (%this.total + %a * 2 + %b) % 10007;"
       "return %this.total; }"
       "function run() { %o = new ScriptObject(Acc) { total = 0; }; %s = 0;"
       "for (%i = 0; %i < 500000; %i++) { %s = (%s + %o.add(%i % 13 + 1, (%i * 3) % 7)) % 100003; }"
       "%o.delete(); return %s; }",
       "local Acc = {} Acc.__index = Acc "
       "function Acc:add(a, b) self.total = (self.total + a * 2 + b) % 10007 return self.total end "
       "local o = setmetatable({total = 0}, Acc) local s = 0 "
       "for i = 0, 499999 do s = (s + o:add(i % 13 + 1, (i * 3) % 7)) % 100003 end print(s)"},
      {"objects made and deleted (100k)",
       "function Thing::grow(%this, %n) { return %this.size * %n; }"
       "function run() { %s = 0; for (%i = 0; %i < 100000; %i++) {"
       "%o = new ScriptObject(Thing) { size = %i % 10; }; %s = (%s + %o.grow(2)) % 100003;"
       "%o.delete(); } return %s; }",
       "local Thing = {} Thing.__index = Thing function Thing:grow(n) return self.size * n end "
       "local s = 0 for i = 0, 99999 do local o = setmetatable({size = i % 10}, Thing) "
       "s = (s + o:grow(2)) % 100003 end print(s)"},
      {"several classes of objects (50k)",
       "function Shape::base(%this) { return %this.e; }"
       "function Piece::weight(%this) { return %this.a + %this.b * 2; }"
       "function Crate::weight(%this) { return %this.a * 3 + %this.b; }"
       "function run() { %s = 0; for (%i = 0; %i < 50000; %i++) {"
       "%o = new ScriptObject() { class = Piece; superclass = Shape; a = %i % 5; b = %i % 3; c = 1; d = 2; e = 3; };"
       "%p = new ScriptGroup() { class = Crate; a = %i % 4; b = 1; };"
       "%s = (%s + %o.weight() + %p.weight() + %o.base()) % 100003; %o.delete(); %p.delete(); } return %s; }",
       "local Shape = {} Shape.__index = Shape function Shape:base() return self.e end "
       "local Piece = setmetatable({}, Shape) Piece.__index = Piece "
       "function Piece:weight() return self.a + self.b * 2 end "
       "local Crate = {} Crate.__index = Crate function Crate:weight() return self.a * 3 + self.b end "
       "local s = 0 for i = 0, 49999 do local o = setmetatable({a = i % 5, b = i % 3, c = 1, d = 2, e = 3}, Piece) "
       "local p = setmetatable({a = i % 4, b = 1}, Crate) s = (s + o:weight() + p:weight() + o:base()) % 100003 end "
       "print(s)"},
      {"named objects in a set (50k)",
       "function run() { %set = new SimSet(); %s = 0; for (%i = 0; %i < 50000; %i++) {"
       "%o = new ScriptObject(\"Named\" @ (%i % 64)) { v = %i % 9; }; %set.add(%o);"
       "if (%set.getCount() >= 32) { %f = %set.getObject(0); %s = (%s + %f.v) % 100003; %f.delete(); } }"
       "return (%s + %set.getCount()) % 100003; }",
       "local q = {} local first, last = 1, 0 local s = 0 for i = 0, 49999 do last = last + 1 q[last] = {v = i % 9} "
       "if last - first + 1 >= 32 then s = (s + q[first].v) % 100003 q[first] = nil first = first + 1 end end "
       "print((s + (last - first + 1)) % 100003)"},
      {"switch (1M)",
       "function run() { %s = 0; for (%i = 0; %i < 1000000; %i++) { switch (%i % 6) {"
       "case 0: %s = %s + 3; case 1 or 2: %s = %s + 1; case 3: %s = %s * 2 % 100003;"
       "default: %s = %s - 1; } } return %s; }",
       "local s = 0 for i = 0, 999999 do local k = i % 6 if k == 0 then s = s + 3 "
       "elseif k == 1 or k == 2 then s = s + 1 elseif k == 3 then s = s * 2 % 100003 "
       "else s = s - 1 end end print(s)"},
      {"two-call recursion (walk 29)",
       "function walk(%n, %acc) { if (%n < 2) return (%acc + %n) % 1000;"
       "return (walk(%n - 1, %acc + 1) + walk(%n - 2, %acc * 2 % 97)) % 100003; }"
       "function run() { return walk(29, 0); }",
       "local function walk(n, acc) if n < 2 then return (acc + n) % 1000 end "
       "return (walk(n - 1, acc + 1) + walk(n - 2, acc * 2 % 97)) % 100003 end print(walk(29, 0))"},
      {"computed array index (300k)",
       "function run() { for (%i = 0; %i < 300000; %i++) $g[(%i * 7) % 300000] = %i + 1000000; %s = 0;"
       "for (%i = 0; %i < 299999; %i += 3) %s = (%s + $g[%i + 1] - 1000000) % 100003; return %s; }",
       "g = {} for i = 0, 299999 do g[(i * 7) % 300000] = i + 1000000 end local s = 0 "
       "for i = 0, 299998, 3 do s = (s + g[i + 1] - 1000000) % 100003 end print(s)"},
      {"collatz branches (30k)",
       "function run() { %s = 0; for (%r = 0; %r < 30; %r++) for (%n = 1; %n < 1000; %n++) {"
       "%x = %n + %r; %c = 0; while (%x != 1) { if (%x % 2 == 0) %x = %x / 2; else %x = 3 * %x + 1;"
       "%c++; } %s = (%s + %c) % 100003; } return %s; }",
       "local s = 0 for r = 0, 29 do for n = 1, 999 do local x = n + r local c = 0 "
       "while x ~= 1 do if x % 2 == 0 then x = x // 2 else x = 3 * x + 1 end c = c + 1 end "
       "s = (s + c) % 100003 end end print(s)"},
   };

   // Returns the whole file as it stands. A file that cannot be opened gives an empty string
   // instead of an error, so a run that left no output shows up later as a checksum that does not
   // match.
   std::string readFile(const fs::path& path)
   {
      std::ifstream in(path, std::ios::binary);
      std::stringstream text;
      // With nothing to read, this insertion only sets the fail bit of `text`; no exception is
      // thrown, and str() still returns the empty string.
      text << in.rdbuf();
      return text.str();
   }

   // The checksum line of a console log: "result <value>".
   std::string engineResult(const fs::path& game)
   {
      // The log is the one in the game's own folder, not the captured output of the process. The
      // first line with the prefix wins, so a program must not echo a line of its own that starts
      // with "result ".
      std::istringstream log(readFile(game / "console.log"));
      std::string line;
      while (std::getline(log, line))
      {
         // getline removes only the "\n". With a CRLF log the "\r" would stay at the end of the
         // value and make equal checksums compare as different.
         if (!line.empty() && line.back() == '\r')
         {
            line.pop_back();
         }
         // rfind with position 0 tests only the start of the line, without searching further along
         // it. The prefix is 7 characters long, so "result 196418" yields "196418".
         if (line.rfind("result ", 0) == 0)
         {
            return line.substr(7);
         }
      }
      // Differs from the empty string that firstLine() gives for missing Lua output, so when both
      // sides fail to produce a result it still counts as a disagreement.
      return "(none)";
   }

   // The Lua programs print a single line, so the first one is the checksum. A missing or empty
   // file leaves `line` empty.
   std::string firstLine(const fs::path& file)
   {
      std::istringstream text(readFile(file));
      std::string line;
      std::getline(text, line);
      return line;
   }

   // The part of the name before its first space: "recursive calls (fib 27)" becomes "recursive".
   // Nothing is escaped, so that first word has to be usable as a file name.
   std::string slug(const char* name)
   {
      std::string out;
      for (const char* c = name; *c && *c != ' '; ++c)
      {
         out += *c;
      }
      return out;
   }

}

// Handles one program at a time: writes both sources, runs the two sides in turn, then reads the
// checksums and prints the row before going on to the next.
int main(int argc, char** argv)
{
   // The first argument is read as the number of runs, so a program filter needs a count before
   // it. atoi gives 0 for text that is no number, which is raised to 1; at least one run is needed
   // because the minimum of an empty list of times could not be dereferenced below.
   const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
   const char* only = argc > 2 ? argv[2] : "";
   // Made absolute so that the paths handed to the child processes do not depend on their working
   // directory. If argv[0] has no directory part, the folder lands in the current directory.
   const fs::path root = fs::absolute(fs::path(argv[0]).parent_path() / "bench-programs");
   const std::vector<std::string> environment = gameEnvironment(root);

   // Each group heading spans the two columns below it and the space between them: 17 = 8 + 1 + 8
   // for the times, 13 = 6 + 1 + 6 for the ratios, 15 = 7 + 1 + 7 for the memory.
   std::printf("%-30s %17s %17s %13s %15s\n", "", "engine s", "lua s", "ratio", "peak MB");
   std::printf("%-30s %8s %8s %8s %8s %6s %6s %7s %7s\n", "program", "best", "median", "best", "median",
               "best", "median", "engine", "lua");
   // Cleared by the first mismatch and never set again, while the remaining programs still run. It
   // also stays true when the filter selects no program.
   bool agreed = true;
   for (const Program& program : Programs)
   {
      // A case-sensitive substring match: "loop" selects the integer and the float loop, "calls"
      // all three programs with that word in their names.
      if (!std::strstr(program.name, only))
      {
         continue;
      }
      const fs::path game = root / slug(program.name);
      // Creates `root` too if it is not there yet, which the Lua file and both output files need.
      // A folder left by an earlier benchmark is reused.
      fs::create_directories(game);
      // The order matters: the log mode is set before anything is echoed, the program's functions
      // are defined before run() is called, and quit() comes last so that the process ends and its
      // time can be taken. The "result " prefix is what engineResult() looks for.
      writeFile(game / "main.cs",
                std::string("setLogMode(2);\n") + program.script + "\necho(\"result \" @ run());\nquit();\n");
      const fs::path lua = root / (slug(program.name) + ".lua");
      writeFile(lua, std::string(program.lua) + "\n");

      std::vector<double> engineTimes;
      std::vector<double> luaTimes;
      long enginePeak = 0;
      long luaPeak = 0;
      // Alternating the two sides lets a slow change in the machine's load fall on both instead of
      // on whichever would have run last.
      for (int i = 0; i < runs; ++i)
      {
         const ProcessRun engine = runProcess({ORBRIX_EXECUTABLE, "-project", game.string()}, environment,
                                       root / "engine-output.txt");
         // The programs use the integer operators `~` and `//`, which Lua has only from 5.3 on, so
         // an older interpreter cannot stand in here.
         const ProcessRun reference = runProcess({"lua5.4", lua.string()}, environment, root / "lua-output.txt");
         engineTimes.push_back(engine.seconds);
         luaTimes.push_back(reference.seconds);
         enginePeak = std::max(enginePeak, engine.peakKilobytes);
         luaPeak = std::max(luaPeak, reference.peakKilobytes);
      }
      // Read after the timed loop, once per program. The Lua output file is shared by all
      // programs, so it has to be read before the next one runs.
      const std::string engineChecksum = engineResult(game);
      const std::string luaChecksum = firstLine(root / "lua-output.txt");
      // The best time is the run least disturbed by other work on the machine; the median beside
      // it shows how typical that is.
      const double engineBest = *std::min_element(engineTimes.begin(), engineTimes.end());
      const double luaBest = *std::min_element(luaTimes.begin(), luaTimes.end());
      const double engineMedian = median(engineTimes);
      const double luaMedian = median(luaTimes);
      // Ratios are engine over Lua, so above 1 the engine is slower: 0.6 s against 0.4 s shows as
      // 1.50. Peaks are converted from kilobytes, 51200 becoming 50.0. On a mismatch the row is
      // still printed, with a note at its end.
      std::printf("%-30s %8.3f %8.3f %8.3f %8.3f %6.2f %6.2f %7.1f %7.1f%s\n", program.name, engineBest,
                  engineMedian, luaBest, luaMedian, engineBest / luaBest, engineMedian / luaMedian,
                  enginePeak / 1024.0, luaPeak / 1024.0,
                  engineChecksum == luaChecksum ? "" : "  (results differ)");
      // Output sent to a pipe or file is buffered in blocks; flushing shows each row as soon as
      // its program is done.
      std::fflush(stdout);
      if (engineChecksum != luaChecksum)
      {
         std::printf("   engine %s, lua %s\n", engineChecksum.c_str(), luaChecksum.c_str());
         agreed = false;
      }
   }
   // Only the checksums decide the exit status; no time or ratio makes the benchmark fail.
   return agreed ? 0 : 1;
}
