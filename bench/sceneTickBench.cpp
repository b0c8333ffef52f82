// Times the 2D scene's tick against Box2D 2.4.1 stepping the same bodies, each as a whole process:
// a game folder makes N scene objects through their fields (a linear and an angular velocity, no
// collision sending) and runs 300 ticks back to back (one frame with $timeAdvance = 300 ticks);
// the peer, this program started with "--box2d", steps N dynamic bodies with one box fixture each
// that collides with nothing, no gravity, the same velocities and a step of 0.032 s. A tick is the
// difference between runs of 300 ticks and of 0 ticks, divided by 300, so making the objects and
// starting the process do not count.
//
//    build/bench/bench_scene_tick [runs]
//
// Build with -DCMAKE_BUILD_TYPE=Release. Each run of both logs the place of its first body after
// the last tick, and the two must agree.

#include "sceneTickRuns.h"
#include "wholeProcessRuns.h"

#include <box2d/box2d.h>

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

   constexpr int Ticks = 300;
   constexpr float TickSeconds = 0.032f;
   const int Counts[] = {1000, 10000, 100000};

   // Body i starts on a grid (so no two boxes overlap at first), moves at (i mod 7, 3) units and
   // turns at 10 + i mod 5 degrees a second.
   constexpr int GridColumns = 316;
   constexpr int GridSpacing = 20;
   float linearX(int index)
   {
      return float(index % 7);
   }
   float angularDegrees(int index)
   {
      return float(10 + index % 5);
   }

   int runBox2D(int count, int ticks)
   {
      b2World world(b2Vec2(0.0f, 0.0f));
      b2PolygonShape box;
      box.SetAsBox(5.0f, 5.0f);
      b2FixtureDef fixture;
      fixture.shape = &box;
      fixture.density = 0.01f;
      fixture.filter.maskBits = 0;
      std::vector<b2Body*> bodies;
      for (int index = 0; index < count; index++)
      {
         b2BodyDef definition;
         definition.type = b2_dynamicBody;
         definition.allowSleep = false;
         definition.position.Set(float(index % GridColumns * GridSpacing),
                                 float(index / GridColumns * GridSpacing));
         definition.linearVelocity.Set(linearX(index), 3.0f);
         definition.angularVelocity = angularDegrees(index) * b2_pi / 180.0f;
         b2Body* body = world.CreateBody(&definition);
         body->CreateFixture(&fixture);
         bodies.push_back(body);
      }
      for (int tick = 0; tick < ticks; tick++)
      {
         world.Step(TickSeconds, 8, 3);
      }
      const b2Vec2 place = bodies.empty() ? b2Vec2(0.0f, 0.0f) : bodies[0]->GetPosition();
      std::printf("result %.2f %.2f\n", place.x, place.y);
      return 0;
   }

   void writeGame(const fs::path& game, int count, int ticks)
   {
      fs::create_directories(game);
      std::ofstream out(game / "main.cs", std::ios::binary);
      out << "setLogMode(2);\n"
             "new o2dSceneGraph(BenchScene);\n"
             "for (%i = 0; %i < "
          << count << "; %i++)\n"
          << "   new o2dSceneObject() { scenegraph = BenchScene;"
             " Position = (%i % "
          << GridColumns << ") * " << GridSpacing << " SPC mFloor(%i / " << GridColumns << ") * "
          << GridSpacing
          << ";\n"
             "      LinearVelocity = (%i % 7) SPC 3; AngularVelocity = 10 + %i % 5; };\n"
             "$first = BenchScene.getObject(1);\n"
             "function finish() { echo(\"result \" @ $first.Position); quit(); }\n"
          << finishAfterTicksScript(ticks);
      if (!out)
      {
         benchFail("cannot write " + game.string());
      }
   }
}

int main(int argc, char** argv)
{
   if (argc == 4 && std::strcmp(argv[1], "--box2d") == 0)
   {
      return runBox2D(std::atoi(argv[2]), std::atoi(argv[3]));
   }
   const auto [runs, root, environment, self] = startBench(argc, argv, "bench-scene", 3);

   std::printf("%8s %14s %14s %8s %12s %12s\n", "objects", "engine ms/tick", "box2d ms/tick", "ratio",
               "engine MB", "box2d MB");
   bool agreed = true;
   for (const int count : Counts)
   {
      const TickFigures figures = timeTicks(
         runs, Ticks,
         [&](int ticks) {
            const fs::path game = root / ("scene" + std::to_string(count) + "_" + std::to_string(ticks));
            writeGame(game, count, ticks);
            return TickPrograms{game, {self, "--box2d", std::to_string(count), std::to_string(ticks)}};
         },
         environment, root, root / "box2d-output.txt", fastest);
      std::printf("%8d %14.4f %14.4f %8.2f %12.1f %12.1f\n", count, figures.engineMs, figures.peerMs,
                  figures.engineMs / figures.peerMs, figures.enginePeakKilobytes / 1024.0,
                  figures.peerPeakKilobytes / 1024.0);
      // Positions agree to a hundredth; the engine prints three decimals.
      if (!resultsAgree(figures.engineResult, figures.peerResult, 2, 0.02f))
      {
         std::printf("   first body: engine %s, box2d %s\n", figures.engineResult.c_str(), figures.peerResult.c_str());
         agreed = false;
      }
      std::fflush(stdout);
   }
   return agreed ? 0 : 1;
}
