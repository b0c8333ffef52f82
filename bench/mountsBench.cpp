// Times mounted children following their parents against a plain C++ loop, each as a whole
// process: a game folder makes 1,000 moving, turning parents with 10 rigid and 10 elastic
// (force 5) children each, on link points along their top and bottom edges, and runs 300 scene
// ticks; the peer, this program started with "--plain", moves the same parents, turns the same
// link points into the world and moves the children onto them, rigidly or closing force x tick of
// the distance. A tick is the difference between runs of 300 ticks and of 0 ticks, divided by 300,
// so making the objects and starting the process do not count.
//
//    build/bench/bench_mounts [runs]
//
// Build with -DCMAKE_BUILD_TYPE=Release. Each run of both logs the places of the first parent's
// first rigid and first elastic child after the last tick, and the two must agree.

#include "sceneTickRuns.h"
#include "wholeProcessRuns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
   namespace fs = std::filesystem;

   constexpr int Ticks = 300;
   constexpr float TickSeconds = 0.032f;
   constexpr int Parents = 1000;
   constexpr int ChildrenOfAKind = 10;
   constexpr float ElasticForce = 5.0f;
   constexpr int GridColumns = 32;
   constexpr float GridSpacing = 40.0f;
   constexpr float ParentSize = 10.0f;
   constexpr float VelocityX = 3.0f;
   constexpr float VelocityY = 1.0f;
   constexpr float TurnDegrees = 20.0f;

   float linkX(int child)
   {
      return (float(child) - 4.5f) / 5.0f;
   }

   // ---- The peer -------------------------------------------------------------------------------

   struct Parent
   {
      float x;
      float y;
      float rotation;
   };

   struct Child
   {
      float x;
      float y;
      float rotation;
      int parent;
      float linkX;
      float linkY;
      float force;
   };

   void linkPointWorld(const Parent& parent, const Child& child, float& x, float& y)
   {
      const float a = parent.rotation * float(M_PI) / 180.0f;
      const float c = std::cos(a);
      const float s = std::sin(a);
      const float half = ParentSize * 0.5f;
      const float lx = child.linkX * half;
      const float ly = child.linkY * half;
      x = c * lx - s * ly + parent.x;
      y = s * lx + c * ly + parent.y;
   }

   void follow(const Parent& parent, Child& child)
   {
      float tx;
      float ty;
      linkPointWorld(parent, child, tx, ty);
      const float dx = tx - child.x;
      const float dy = ty - child.y;
      if (std::fabs(child.force) < 0.0001f || dx * dx + dy * dy < 0.0001f)
      {
         child.x = tx;
         child.y = ty;
      }
      else
      {
         const float distance = std::sqrt(dx * dx + dy * dy);
         const float step = distance * child.force * TickSeconds;
         if (step >= distance)
         {
            child.x = tx;
            child.y = ty;
         }
         else
         {
            child.x += dx / distance * step;
            child.y += dy / distance * step;
         }
      }
      child.rotation = parent.rotation;
   }

   int runPlain(int parentCount, int ticks)
   {
      std::vector<Parent> parents;
      std::vector<Child> children;
      for (int index = 0; index < parentCount; index++)
      {
         parents.push_back(
            Parent{float(index % GridColumns) * GridSpacing, float(index / GridColumns) * GridSpacing, 0.0f});
         for (int child = 0; child < ChildrenOfAKind; child++)
         {
            for (const float force : {0.0f, ElasticForce})
            {
               Child record{0.0f, 0.0f, 0.0f, index, linkX(child), force == 0.0f ? -1.0f : 1.0f, force};
               linkPointWorld(parents.back(), record, record.x, record.y);
               children.push_back(record);
            }
         }
      }
      const int perParent = 2 * ChildrenOfAKind;
      for (int tick = 0; tick < ticks; tick++)
      {
         for (size_t index = 0; index < parents.size(); index++)
         {
            Parent& parent = parents[index];
            parent.x += VelocityX * TickSeconds;
            parent.y += VelocityY * TickSeconds;
            parent.rotation = std::fmod(parent.rotation + TurnDegrees * TickSeconds, 360.0f);
            for (int child = 0; child < perParent; child++)
            {
               follow(parent, children[index * perParent + size_t(child)]);
            }
         }
      }
      std::printf("result %f %f %f %f\n", children[0].x, children[0].y, children[1].x, children[1].y);
      return 0;
   }

   // ---- The engine's game ---------------------------------------------------------------------

   void writeGame(const fs::path& game, int parentCount, int ticks)
   {
      fs::create_directories(game);
      std::ofstream out(game / "main.cs", std::ios::binary);
      out << "setLogMode(2);\n"
             "new o2dSceneGraph(BenchScene);\n"
             "for (%p = 0; %p < "
          << parentCount
          << "; %p++)\n"
             "{\n"
             "   %parent = new o2dSceneObject() { scenegraph = BenchScene; Size = \""
          << ParentSize << " " << ParentSize
          << "\"; };\n"
             "   %parent.setPosition((%p % "
          << GridColumns << ") * " << GridSpacing << ", mFloor(%p / " << GridColumns << ") * " << GridSpacing
          << ");\n"
             "   %parent.setLinearVelocity("
          << VelocityX << ", " << VelocityY
          << ");\n"
             "   %parent.setAngularVelocity("
          << TurnDegrees
          << ");\n"
             "   for (%c = 0; %c < "
          << ChildrenOfAKind
          << "; %c++)\n"
             "   {\n"
             "      %rigid = new o2dSceneObject() { scenegraph = BenchScene; Size = \"1 1\"; };\n"
             "      %rigid.mount(%parent, (%c - 4.5) / 5, -1);\n"
             "      %elastic = new o2dSceneObject() { scenegraph = BenchScene; Size = \"1 1\"; };\n"
             "      %elastic.mount(%parent, (%c - 4.5) / 5, 1, "
          << ElasticForce
          << ");\n"
             "      if (%p == 0 && %c == 0) { $rigid = %rigid; $elastic = %elastic; }\n"
             "   }\n"
             "}\n"
             "function finish() { echo(\"result \" @ $rigid.getPosition() SPC $elastic.getPosition()); quit(); }\n"
          << finishAfterTicksScript(ticks);
      if (!out)
      {
         benchFail("cannot write " + game.string());
      }
   }
}

int main(int argc, char** argv)
{
   if (argc == 4 && std::strcmp(argv[1], "--plain") == 0)
   {
      return runPlain(std::atoi(argv[2]), std::atoi(argv[3]));
   }
   const auto [runs, root, environment, self] = startBench(argc, argv, "bench-mounts", 5);

   const TickFigures figures = timeTicks(
      runs, Ticks,
      [&](int ticks) {
         const fs::path game = root / ("mounts_" + std::to_string(ticks));
         writeGame(game, Parents, ticks);
         return TickPrograms{game, {self, "--plain", std::to_string(Parents), std::to_string(ticks)}};
      },
      environment, root, root / "plain-output.txt", median);
   std::printf("%8s %10s %14s %14s %8s\n", "parents", "children", "engine ms/tick", "plain ms/tick", "ratio");
   std::printf("%8d %10d %14.4f %14.4f %8.2f\n", Parents, Parents * 2 * ChildrenOfAKind, figures.engineMs,
               figures.peerMs, figures.engineMs / figures.peerMs);
   if (!resultsAgree(figures.engineResult, figures.peerResult, 4, 0.01f))
   {
      std::printf("   first children: engine %s, plain %s\n", figures.engineResult.c_str(), figures.peerResult.c_str());
      return 1;
   }
   return 0;
}
