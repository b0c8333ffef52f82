// Times scene files of 10,000 objects, each side as a whole process, the file in the page cache.
//
// Save: a game puts N scene objects in a scene and saves it with saveScene, less a run that only
// makes the objects. Load: a game loads that file into a new scene with loadScene (which creates
// and adds every object), less a run that only makes the scene. The peer, this program started with
// "--plain", writes a file of as many bytes (less a run that writes none) and reads it back (less
// a run that reads none).
//
//    build/bench/bench_scene_files [runs]
//
// Build with -DCMAKE_BUILD_TYPE=Release. Every engine run logs how many objects its scene holds.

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
   constexpr double SaveLimit = 2.0;
   constexpr double LoadLimit = 40.0;

   // The peer: "write" puts size bytes into the file, "read" reads the whole file back; a size of
   // 0 does neither, so the run times only the process.
   int runPlain(const char* mode, const char* file, long size)
   {
      if (size == 0)
      {
         std::printf("result 0\n");
         return 0;
      }
      std::vector<char> bytes(size_t(size), 'x');
      if (std::strcmp(mode, "write") == 0)
      {
         FILE* out = std::fopen(file, "wb");
         if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0)
         {
            return 1;
         }
         std::printf("result %ld\n", size);
         return 0;
      }
      FILE* in = std::fopen(file, "rb");
      if (!in)
      {
         return 1;
      }
      const size_t read = std::fread(bytes.data(), 1, bytes.size(), in);
      std::fclose(in);
      std::printf("result %zu\n", read);
      return 0;
   }

   enum class Game
   {
      Objects,
      Save,
      Scene,
      Load,
   };

   // Each game writes and reads "bench.scene" in its own folder, where a game may write.
   void writeGame(const fs::path& game, Game kind)
   {
      fs::create_directories(game);
      std::ofstream out(game / "main.cs", std::ios::binary);
      out << "setLogMode(2);\nnew o2dSceneGraph(BenchScene);\n";
      if (kind == Game::Objects || kind == Game::Save)
      {
         out << "for (%i = 0; %i < " << Count << "; %i++)\n"
             << "   new o2dSceneObject() { scenegraph = BenchScene; Position = (%i % 100) SPC mFloor(%i / 100); "
                "Size = \"2 2\"; Layer = %i % 8; LinearVelocity = \"1 2\"; };\n";
      }
      if (kind == Game::Save)
      {
         out << "if (!BenchScene.saveScene(\"./bench.scene\")) echo(\"save failed\");\n";
      }
      if (kind == Game::Load)
      {
         out << "if (!BenchScene.loadScene(\"./bench.scene\")) echo(\"load failed\");\n";
      }
      out << "echo(\"result \" @ BenchScene.getSceneObjectCount());\nquit();\n";
      if (!out)
      {
         benchFail("cannot write " + game.string());
      }
   }

   double best(int runs, const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const fs::path& output)
   {
      std::vector<double> times;
      for (int run = 0; run < runs; run++)
      {
         times.push_back(runProcess(arguments, environment, output).seconds);
      }
      return *std::min_element(times.begin(), times.end());
   }

   double timeGame(int runs, const fs::path& root, const std::vector<std::string>& environment, const char* name,
                   Game kind, int expected)
   {
      const fs::path game = root / name;
      writeGame(game, kind);
      const double seconds =
         best(runs, {ORBRIX_EXECUTABLE, "-project", game.string()}, environment, root / "engine-output.txt");
      const std::string result = resultLine(game / "console.log");
      if (result != std::to_string(expected))
      {
         benchFail(std::string(name) + " reported " + result + " instead of " + std::to_string(expected));
      }
      return seconds;
   }

   double timePlain(int runs, const std::string& self, const std::vector<std::string>& environment,
                    const fs::path& root, const char* mode, const fs::path& file, long size)
   {
      const double seconds = best(runs, {self, "--plain", mode, file.string(), std::to_string(size)}, environment,
                                  root / "plain-output.txt");
      if (resultLine(root / "plain-output.txt") != std::to_string(size))
      {
         benchFail(std::string("the plain program did not ") + mode + " its bytes");
      }
      return seconds;
   }
}

int main(int argc, char** argv)
{
   if (argc == 5 && std::strcmp(argv[1], "--plain") == 0)
   {
      return runPlain(argv[2], argv[3], std::atol(argv[4]));
   }
   const BenchStart start = startBench(argc, argv, "bench-scene-files", 5);
   fs::remove_all(start.root);
   fs::create_directories(start.root);
   // The tile map of the scene is an object too.
   const int withTileMap = Count + 1;

   const double objects = timeGame(start.runs, start.root, start.environment, "objects", Game::Objects, withTileMap);
   const double save = timeGame(start.runs, start.root, start.environment, "save", Game::Save, withTileMap);
   const double scene = timeGame(start.runs, start.root, start.environment, "scene", Game::Scene, 1);
   const fs::path sceneFile = start.root / "load" / "bench.scene";
   fs::create_directories(sceneFile.parent_path());
   fs::copy_file(start.root / "save" / "bench.scene", sceneFile);
   const double load = timeGame(start.runs, start.root, start.environment, "load", Game::Load, withTileMap);

   const long size = long(fs::file_size(sceneFile));
   const fs::path plainFile = start.root / "plain.bin";
   const double plainNone = timePlain(start.runs, start.self, start.environment, start.root, "write", plainFile, 0);
   const double plainWrite =
      timePlain(start.runs, start.self, start.environment, start.root, "write", plainFile, size);
   const double plainRead = timePlain(start.runs, start.self, start.environment, start.root, "read", plainFile, size);

   const double saveUs = (save - objects) * 1e6 / Count;
   const double loadUs = (load - scene) * 1e6 / Count;
   const double writeUs = (plainWrite - plainNone) * 1e6 / Count;
   const double readUs = (plainRead - plainNone) * 1e6 / Count;
   std::printf("scene file of %d objects, %ld bytes\n", Count, size);
   std::printf("%-12s %14s %14s %8s %8s\n", "", "engine us/obj", "peer us/obj", "ratio", "limit");
   std::printf("%-12s %14.3f %14.3f %8.2f %8.1f\n", "saveScene", saveUs, writeUs, saveUs / writeUs, SaveLimit);
   std::printf("%-12s %14.3f %14.3f %8.2f %8.1f\n", "loadScene", loadUs, readUs, loadUs / readUs, LoadLimit);
   const bool within = saveUs / writeUs <= SaveLimit && loadUs / readUs <= LoadLimit;
   std::printf("%s\n", within ? "within the limits" : "OVER A LIMIT");
   return within ? 0 : 1;
}
