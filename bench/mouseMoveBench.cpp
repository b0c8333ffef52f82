// Times one mouse move over a scene window showing 10,000 objects that take mouse events, in a
// game run by this program as a whole process, the moves handed to the canvas as the platform
// hands them:
//
//    build-release/bench/bench_mouse_move [runs] [moves]
//
// The window is the canvas's content, its camera one world unit to the pixel, with object mouse
// events on. Each move goes from the centre of one object to the centre of another, so it picks
// the point, leaves the old object, enters the new one and gives it "onMouseMove"; each of those
// is a script callback counting itself. The same number of moves over empty scene (the pick finds
// nothing) is the step's floor, and the three callbacks called straight from script with the
// same arguments show what the window and the pick add to them. The game runs runs times (5 by
// default) making moves moves (2,000 by default) of each kind; the figures are the medians, in
// microseconds per move.
//
//    build-release/bench/bench_mouse_move --game folder
//
// runs the game alone, for profiling; it stays in mouse-move-bench/ beside the benchmark.

#include "benchGame.h"
#include "wholeProcessRuns.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
   namespace fs = std::filesystem;

   constexpr int Width = 1024;
   constexpr int Height = 768;
   constexpr int Objects = 10000;
   constexpr int Columns = 100;

   void writeGame(const fs::path& game, int moves)
   {
      fs::create_directories(game);
      std::ofstream out(game / "main.cs", std::ios::binary);
      // Object i is 8 by 6 pixels, centred at ((i % 100) * 10 + 12, (i / 100) * 7 + 12); move k
      // goes to the centre of object (k * 37) % 10000, never the one the move before went to.
      // Below row 100 the scene is empty.
      out << "setLogMode(2);\n"
             "function onExit() {}\n"
             "function resetCanvas() {}\n"
             "new GuiControlProfile(SceneProfile) { modal = true; opaque = false; };\n"
             "if (!createCanvas(\"mouse moves\")) { echo(\"no canvas\"); quit(); }\n"
             "new o2dSceneGraph(Scene);\n"
             "new o2dSceneWindow(View) { profile = SceneProfile; position = \"0 0\"; extent = \""
          << Width << " " << Height
          << "\"; useObjectMouseEvents = true; };\n"
             "Canvas.setContent(View);\n"
             "View.setSceneGraph(Scene);\n"
             "View.setCurrentCameraArea(0, 0, "
          << Width << ", " << Height
          << ");\n"
             "for (%i = 0; %i < "
          << Objects
          << "; %i++)\n"
             "{\n"
             "   %object = new o2dSceneObject() { class = \"Box\"; };\n"
             "   %object.setSize(8, 6);\n"
             "   %object.setPosition((%i % "
          << Columns << ") * 10 + 12, mFloor(%i / " << Columns
          << ") * 7 + 12);\n"
             "   %object.setUseMouseEvents(true);\n"
             "   %object.addToScene(Scene);\n"
             "}\n"
             "function Box::onMouseEnter(%this, %modifier, %point, %clicks) { $entered++; }\n"
             "function Box::onMouseLeave(%this, %modifier, %point, %clicks) { $left++; }\n"
             "function Box::onMouseMove(%this, %modifier, %point, %clicks) { $moved++; }\n"
             "Canvas.repaint();\n"
             "benchStart();\n"
             "for (%k = 0; %k < "
          << moves
          << "; %k++)\n"
             "{\n"
             "   %i = (%k * 37) % "
          << Objects
          << ";\n"
             "   benchMove((%i % "
          << Columns << ") * 10 + 12, mFloor(%i / " << Columns
          << ") * 7 + 12);\n"
             "}\n"
             "benchLap(\"objects\");\n"
             "echo(\"result \" @ $entered SPC $left SPC $moved);\n"
             "for (%k = 0; %k < "
          << moves
          << "; %k++)\n"
             "   benchMove(%k % 2 * 10 + 12, 740);\n"
             "benchLap(\"empty\");\n"
             // The three callbacks called straight from script with the same arguments, for
             // what the window and the pick add to them.
             "for (%k = 0; %k < "
          << moves
          << "; %k++)\n"
             "{\n"
             "   %i = (%k * 37) % "
          << Objects
          << ";\n"
             "   %point = (%i % "
          << Columns << ") * 10 + 12 SPC mFloor(%i / " << Columns
          << ") * 7 + 12;\n"
             "   Box::onMouseLeave(0, 0, %point, 1);\n"
             "   Box::onMouseEnter(0, 0, %point, 1);\n"
             "   Box::onMouseMove(0, 0, %point, 1);\n"
             "}\n"
             "benchLap(\"callbacks\");\n"
             "quit();\n";
      if (!out)
      {
         benchFail("cannot write " + (game / "main.cs").string());
      }
   }

   // The wall seconds of the game's laps.
   std::map<std::string, double> readLaps(const fs::path& output)
   {
      std::map<std::string, double> laps;
      std::ifstream in(output);
      std::string line;
      while (std::getline(in, line))
      {
         std::istringstream fields(line);
         std::string tag;
         std::string name;
         double wall = 0;
         if (fields >> tag >> name >> wall && tag == "lap:")
         {
            laps[name] = wall;
         }
      }
      return laps;
   }
}

int main(int argc, char** argv)
{
   if (argc == 3 && std::strcmp(argv[1], "--game") == 0)
   {
      return runBenchGame(argv[2]);
   }
   const int moves = argc > 2 ? std::atoi(argv[2]) : 2000;
   const auto [runs, root, environment, self] = startBench(argc, argv, "mouse-move-bench", 5);
   if (moves < 2)
   {
      benchFail("moves must be at least 2");
   }
   const fs::path game = root / "game";
   writeGame(game, moves);

   // Every move but the first leaves one object; every move enters one and moves over it.
   const std::string expected = std::to_string(moves) + " " + std::to_string(moves - 1) + " " + std::to_string(moves);
   const fs::path output = root / "game-output.txt";
   std::vector<double> objects;
   std::vector<double> empty;
   std::vector<double> callbacks;
   for (int run = 0; run < runs; ++run)
   {
      fs::remove(game / "console.log");
      runProcess({self, "--game", game.string()}, environment, output);
      const std::map<std::string, double> laps = readLaps(output);
      if (!laps.count("objects") || !laps.count("empty") || !laps.count("callbacks"))
      {
         benchFail("the game printed no laps; see " + output.string());
      }
      // The game's echo lands in its console log.
      const std::string result = resultLine(game / "console.log");
      if (result != expected)
      {
         benchFail("callbacks entered, left, moved: " + result + ", expected " + expected);
      }
      objects.push_back(laps.at("objects"));
      empty.push_back(laps.at("empty"));
      callbacks.push_back(laps.at("callbacks"));
   }
   std::printf("%d mouse moves over a scene window of %d objects, medians of %d runs\n", moves, Objects, runs);
   std::printf("%-38s %10s\n", "", "us/move");
   std::printf("%-38s %10.2f\n", "object to object (leave, enter, move)", median(objects) * 1e6 / moves);
   std::printf("%-38s %10.2f\n", "over empty scene", median(empty) * 1e6 / moves);
   std::printf("%-38s %10.2f\n", "the three callbacks called by script", median(callbacks) * 1e6 / moves);
   return 0;
}
