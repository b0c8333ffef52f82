// Times copy files and clones of scene objects, each as a whole process.
//
// Copy files: a game folder puts N scene objects in a scene, saves each to a copy file of its own
// and loads each back; the peer, this program started with "--plain", writes the same N files with
// the same bytes (those of a copy file the engine wrote) and reads each back. The copies are the
// difference between a run with them and a run that only makes the objects (the peer: a run that
// writes nothing), so starting the process and making the objects do not count.
//
// Clones: in the same run, a game clones one object N times, against a game that makes N objects
// with "new" and puts them in the scene by field; each less a run that makes one object.
//
//    build/bench/bench_scene_copies [runs]
//
// Build with -DCMAKE_BUILD_TYPE=Release. Every engine run logs how many objects it copied or made,
// which must be N.

#include "wholeProcessRuns.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
   namespace fs = std::filesystem;

   constexpr int Count = 10000;
   constexpr double Limit = 1.3;

   // The peer: writes count files named <folder>/<i>.bin with the bytes of sample, then reads each.
   int runPlain(const char* sample, const char* folder, int count)
   {
      char bytes[4096];
      FILE* in = std::fopen(sample, "rb");
      if (!in)
      {
         return 1;
      }
      const size_t size = std::fread(bytes, 1, sizeof(bytes), in);
      std::fclose(in);
      char name[1024];
      for (int index = 0; index < count; index++)
      {
         std::snprintf(name, sizeof(name), "%s/%d.bin", folder, index);
         FILE* out = std::fopen(name, "wb");
         if (!out || std::fwrite(bytes, 1, size, out) != size || std::fclose(out) != 0)
         {
            return 1;
         }
      }
      int loaded = 0;
      char back[4096];
      for (int index = 0; index < count; index++)
      {
         std::snprintf(name, sizeof(name), "%s/%d.bin", folder, index);
         FILE* file = std::fopen(name, "rb");
         if (file && std::fread(back, 1, sizeof(back), file) == size && std::memcmp(back, bytes, size) == 0)
         {
            loaded++;
         }
         if (file)
         {
            std::fclose(file);
         }
      }
      std::printf("result %d\n", loaded);
      return 0;
   }

   enum class Game
   {
      Objects,
      CopyFiles,
      Clones,
      NewObjects,
   };

   void writeGame(const fs::path& game, Game kind, int count)
   {
      fs::create_directories(game / "copies");
      std::ofstream out(game / "main.cs", std::ios::binary);
      out << "setLogMode(2);\n"
             "new o2dSceneGraph(BenchScene);\n"
             "$count = 0;\n";
      const std::string objectFields = "scenegraph = BenchScene; Position = %i SPC 5; Layer = 3; "
                                       "LinearVelocity = \"1 2\"; BlendColor = \"1 0.5 0.5 1\";";
      switch (kind)
      {
         case Game::Objects:
         case Game::CopyFiles:
            out << "for (%i = 0; %i < " << count << "; %i++)\n"
                << "   $object[%i] = new o2dSceneObject() { " << objectFields << " };\n";
            if (kind == Game::CopyFiles)
            {
               out << "for (%i = 0; %i < " << count << "; %i++)\n"
                      "   $object[%i].saveCopy(\"copies/\" @ %i @ \".bin\");\n"
                      "for (%i = 0; %i < "
                   << count
                   << "; %i++)\n"
                      "   $count += $object[%i].loadCopy(\"copies/\" @ %i @ \".bin\");\n";
            }
            else
            {
               out << "$count = " << count << ";\n";
            }
            break;
         case Game::Clones:
            out << "%i = 0;\n"
                << "%source = new o2dSceneObject() { " << objectFields << " };\n"
                << "for (%i = 0; %i < " << count << "; %i++)\n"
                << "   $count += %source.clone() != 0;\n";
            break;
         case Game::NewObjects:
            out << "for (%i = 0; %i < " << count << "; %i++)\n"
                << "   $count += new o2dSceneObject() { " << objectFields << " } != 0;\n";
            break;
      }
      out << "echo(\"result \" @ $count);\nquit();\n";
      if (!out)
      {
         benchFail("cannot write " + game.string());
      }
   }

   // The best time of the runs. Each starts with the folder it writes into (when given) empty,
   // as the first run does, so that no run meets the files of the one before.
   double best(int runs, const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const fs::path& output, const fs::path& emptied = {})
   {
      std::vector<double> times;
      for (int run = 0; run < runs; run++)
      {
         if (!emptied.empty())
         {
            fs::remove_all(emptied);
            fs::create_directories(emptied);
         }
         times.push_back(runProcess(arguments, environment, output).seconds);
      }
      return *std::min_element(times.begin(), times.end());
   }

   // The best time of the game, checking that it reports the count it should.
   double timeGame(int runs, const fs::path& root, const std::vector<std::string>& environment, const char* name,
                   Game kind, int count, int expected)
   {
      const fs::path game = root / name;
      writeGame(game, kind, count);
      const double seconds = best(runs, {ORBRIX_EXECUTABLE, "-project", game.string()}, environment,
                                  root / "engine-output.txt", game / "copies");
      const std::string result = resultLine(game / "console.log");
      if (result != std::to_string(expected))
      {
         benchFail(std::string(name) + " reported " + result + " instead of " + std::to_string(expected));
      }
      return seconds;
   }
}

int main(int argc, char** argv)
{
   if (argc == 5 && std::strcmp(argv[1], "--plain") == 0)
   {
      return runPlain(argv[2], argv[3], std::atoi(argv[4]));
   }
   const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
   const fs::path root = fs::absolute(fs::path(argv[0]).parent_path() / "bench-scene-copies");
   fs::remove_all(root);
   const std::vector<std::string> environment = gameEnvironment(root);
   const std::string self = fs::absolute(argv[0]).string();

   const double objects = timeGame(runs, root, environment, "objects", Game::Objects, Count, Count);
   const double copyFiles = timeGame(runs, root, environment, "copyFiles", Game::CopyFiles, Count, Count);
   const fs::path sample = root / "copyFiles" / "copies" / "0.bin";
   fs::create_directories(root / "plain");
   const double plainNone = best(runs, {self, "--plain", sample.string(), (root / "plain").string(), "0"},
                                 environment, root / "plain-output.txt");
   const double plain = best(runs, {self, "--plain", sample.string(), (root / "plain").string(),
                                    std::to_string(Count)},
                             environment, root / "plain-output.txt", root / "plain");
   if (resultLine(root / "plain-output.txt") != std::to_string(Count))
   {
      benchFail("the plain program did not read its files back");
   }

   const double oneObject = timeGame(runs, root, environment, "oneObject", Game::NewObjects, 1, 1);
   const double clones = timeGame(runs, root, environment, "clones", Game::Clones, Count, Count);
   const double newObjects = timeGame(runs, root, environment, "newObjects", Game::NewObjects, Count, Count);

   const double copyMs = (copyFiles - objects) * 1000.0;
   const double plainMs = (plain - plainNone) * 1000.0;
   const double cloneMs = (clones - oneObject) * 1000.0;
   const double newMs = (newObjects - oneObject) * 1000.0;
   std::printf("%-34s %10s %10s %8s\n", "10,000 objects", "engine ms", "peer ms", "ratio");
   std::printf("%-34s %10.1f %10.1f %8.2f\n", "copy files saved and loaded", copyMs, plainMs, copyMs / plainMs);
   std::printf("%-34s %10.1f %10.1f %8.2f\n", "clone() against new by field", cloneMs, newMs, cloneMs / newMs);
   const bool within = copyMs / plainMs <= Limit && cloneMs / newMs <= Limit;
   std::printf("%s (limit %.1fx)\n", within ? "within the limits" : "OVER A LIMIT", Limit);
   return within ? 0 : 1;
}
