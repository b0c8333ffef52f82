// Times A* path searches on a tile layer in a game against a plain C++ A* on the same grid, each as
// whole processes: a 512 x 512 layer of 1 x 1 tiles whose custom data gives each cell a weight of
// 1 to 9, with one cell in five blocked ("10"), from a fixed seed; the game's path grid searches
// from the centre of the top-left tile to the centre of the bottom-right one, diagonals and
// corner cutting allowed, once to warm up and then Searches times, timed by the script
// (benchStart, benchLap). The plain program (this benchmark started with --plain) searches the
// same grid as many times with std::priority_queue: the same neighbour order, step costs (1 and
// 1.414214, plus the weight of the cell stepped onto, never the destination's), Euclidean
// heuristic in tile units and stop as soon as the destination is first seen as a neighbour; its
// cells are refilled from the weight array before each search. Both print the path's steps and
// length, which must agree.
//
//    build-release/bench/bench_path_search [runs]
//
// Build with -DCMAKE_BUILD_TYPE=Release. The game stays in path-search-bench/game/ beside the
// benchmark for profiling the engine's side alone (--game folder runs it).

#include "benchGame.h"
#include "support/imageFiles.h"
#include "wholeProcessRuns.h"

#include "host/hostMemory.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

namespace
{
   namespace fs = std::filesystem;

   constexpr int Size = 512;
   constexpr int Searches = 20;
   constexpr int Blocked = 10;
   constexpr double Target = 1.3;

   // The weight of every cell, row by row: 1 to 9, or Blocked for one cell in five; the corners
   // are free, so that the search has its two ends.
   std::vector<int> makeWeights()
   {
      std::vector<int> weights(size_t(Size) * Size);
      unsigned state = 20261217u;
      for (int& weight : weights)
      {
         state = state * 1664525u + 1013904223u;
         const unsigned value = state >> 8;
         weight = value % 5 == 0 ? Blocked : int(1 + (value / 5) % 9);
      }
      weights.front() = 1;
      weights.back() = 1;
      return weights;
   }

   // ---- The plain program ---------------------------------------------------------------------

   struct Cell
   {
      float g;
      int parent;
      int weight;
      bool open;
      bool passable;
   };

   struct Result
   {
      int steps;
      float distance;
   };

   constexpr int StepX[8] = {0, 1, 0, -1, 1, 1, -1, -1};
   constexpr int StepY[8] = {-1, 0, 1, 0, -1, 1, 1, -1};
   constexpr float StepCost[8] = {1.0f, 1.0f, 1.0f, 1.0f, 1.414214f, 1.414214f, 1.414214f, 1.414214f};

   Result search(const std::vector<int>& weights, std::vector<Cell>& cells, int start, int destination)
   {
      for (size_t index = 0; index < cells.size(); ++index)
      {
         const int weight = weights[index];
         cells[index] = {0.0f, -1, weight == Blocked ? 0 : weight, true, weight != Blocked};
      }
      using Entry = std::pair<float, int>;
      std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
      const int endX = destination % Size;
      const int endY = destination / Size;
      open.push({0.0f, start});
      bool found = false;
      while (!open.empty() && !found)
      {
         const int current = open.top().second;
         open.pop();
         cells[size_t(current)].open = false;
         const float g = cells[size_t(current)].g;
         const int x = current % Size;
         const int y = current / Size;
         for (int k = 0; k < 8; ++k)
         {
            const int nx = x + StepX[k];
            const int ny = y + StepY[k];
            if (nx == endX && ny == endY)
            {
               cells[size_t(destination)].g = g + StepCost[k];
               cells[size_t(destination)].parent = current;
               found = true;
               break;
            }
            if (nx < 0 || ny < 0 || nx >= Size || ny >= Size)
            {
               continue;
            }
            Cell& next = cells[size_t(nx + ny * Size)];
            if (!next.passable || !next.open)
            {
               continue;
            }
            const float nextG = g + StepCost[k] + float(next.weight);
            if (next.parent == -1 || nextG < next.g)
            {
               const float dx = float(nx - endX);
               const float dy = float(ny - endY);
               open.push({nextG + std::sqrt(dx * dx + dy * dy), nx + ny * Size});
               next.g = nextG;
               next.parent = current;
               next.open = true;
            }
         }
      }
      if (!found)
      {
         return {0, 0.0f};
      }
      // From the destination back to the start tile's centre, over the centres of the route.
      Result result{0, 0.0f};
      int cell = destination;
      while (cell != start)
      {
         const int parent = cells[size_t(cell)].parent;
         const float dx = float(cell % Size - parent % Size);
         const float dy = float(cell / Size - parent / Size);
         result.distance += std::sqrt(dx * dx + dy * dy);
         result.steps++;
         cell = parent;
      }
      return result;
   }

   int runPlain()
   {
      Host::keepFreedMemoryForReuse();
      const std::vector<int> weights = makeWeights();
      std::vector<Cell> cells(weights.size());
      const int destination = Size * Size - 1;
      Result result = search(weights, cells, 0, destination);
      BenchLap lap;
      for (int run = 0; run < Searches; ++run)
      {
         result = search(weights, cells, 0, destination);
      }
      lap.print("search");
      std::printf("result %d %.3f\n", result.steps, double(result.distance));
      return 0;
   }

   // ---- The game --------------------------------------------------------------------------------

   void writeGame(const fs::path& game)
   {
      const std::vector<int> weights = makeWeights();
      std::string rows;
      for (int y = 0; y < Size; ++y)
      {
         for (int x = 0; x < Size; ++x)
         {
            const int weight = weights[size_t(x + y * Size)];
            rows += weight == Blocked ? '#' : char('0' + weight);
         }
         rows += '\n';
      }
      writeFile(game / "data" / "weights.txt", rows);
      writeFile(game / "tile.png", imageFiles::png(1, 1, 6, std::string(4, '\xFF')));
      const std::string size = std::to_string(Size);
      const std::string end = std::to_string(Size - 1) + ".5";
      writeFile(game / "main.cs",
                "setLogMode(2);\n"
                "$pref::O2D::imageMapFixedMaxTextureSize = 1024;\n"
                "datablock o2dImageMapDatablock(TileImage) { imageName = \"tile\"; imageMode = FULL; };\n"
                "new o2dSceneGraph(BenchScene);\n"
                "function build()\n"
                "{\n"
                "   %layer = BenchScene.getGlobalTileMap().createTileLayer(" + size + ", " + size + ", 1, 1);\n"
                "   %layer.setArea(\"0 0 " + size + " " + size + "\");\n"
                "   %file = new FileObject();\n"
                "   %file.openForRead(\"data/weights.txt\");\n"
                "   for (%y = 0; %y < " + size + "; %y++)\n"
                "   {\n"
                "      %row = %file.readLine();\n"
                "      for (%x = 0; %x < " + size + "; %x++)\n"
                "      {\n"
                "         %c = getSubStr(%row, %x, 1);\n"
                "         %layer.setStaticTile(%x, %y, TileImage);\n"
                "         %layer.setTileCustomData(%x, %y, %c $= \"#\" ? 10 : %c);\n"
                "      }\n"
                "   }\n"
                "   %file.delete();\n"
                "   return %layer;\n"
                "}\n"
                "$layer = build();\n"
                "function runSearches()\n"
                "{\n"
                "   new pathGrid2d(Grid);\n"
                "   BenchScene.addToScene(Grid);\n"
                "   Grid.setTileLayer($layer);\n"
                "   Grid.createPath(\"0.5 0.5\", \"" + end + " " + end + "\", true, false);\n"
                "   Grid.deleteAllPaths();\n"
                "   benchStart();\n"
                "   for (%i = 0; %i < " + std::to_string(Searches) + "; %i++)\n"
                "      %path = Grid.createPath(\"0.5 0.5\", \"" + end + " " + end + "\", true, false);\n"
                "   benchLap(\"search\");\n"
                "   echo(\"result \" @ %path.getSteps() SPC %path.getDistance());\n"
                "   quit();\n"
                "}\n"
                // The layer's corners, which its picking reads, follow its place at the next tick.
                "schedule(500, 0, runSearches);\n");
   }

   bool parseResult(const std::string& text, int& steps, double& distance)
   {
      std::istringstream in(text);
      return static_cast<bool>(in >> steps >> distance);
   }
}

int main(int argc, char** argv)
{
   if (argc == 3 && std::strcmp(argv[1], "--game") == 0)
   {
      return runBenchGame(argv[2]);
   }
   if (argc == 2 && std::strcmp(argv[1], "--plain") == 0)
   {
      return runPlain();
   }
   const auto [runs, root, environment, self] = startBench(argc, argv, "path-search-bench", 5);
   const fs::path game = root / "game";
   writeGame(game);
   std::printf("A* corner to corner on a %d x %d layer, %d searches a run (the lap)\n", Size, Size, Searches);
   compareLaps({self, "--game", game.string()}, {self, "--plain"}, environment, root, {"search"}, runs, Target);

   const std::string engine = resultLine(game / "console.log");
   const std::string plain = resultLine(root / "plain-output.txt");
   int engineSteps = 0;
   int plainSteps = 0;
   double engineDistance = 0;
   double plainDistance = 0;
   std::printf("path: engine %s, plain %s\n", engine.c_str(), plain.c_str());
   if (!parseResult(engine, engineSteps, engineDistance) || !parseResult(plain, plainSteps, plainDistance) ||
       engineSteps != plainSteps || std::fabs(engineDistance - plainDistance) > 0.05)
   {
      std::printf("the two paths disagree\n");
      return 1;
   }
   return 0;
}
