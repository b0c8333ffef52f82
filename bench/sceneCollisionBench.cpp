// Times the 2D scene's tick with colliding bodies against Box2D 2.4.1 stepping the same bodies,
// each as a whole process. N bodies, half boxes 2 x 2 and half circles of radius 1, start on a
// jittered grid inside four immovable walls, covering about a fifth of the floor, and move at 5 to
// 20 units a second in random directions (a fixed seed); no gravity, restitution 1, friction 0,
// density 1. The engine runs a game folder whose main.cs makes the bodies through their fields
// (RIGID response, the default iterations) and advances 30 warm-up ticks and then 300 more; the
// peer, this program started with "--box2d", steps dynamic bodies with 8 velocity and 3 position
// iterations. A tick is the difference between runs of 330 and of 30 ticks, divided by 300, so
// starting the process, making the bodies and the warm-up do not count.
//
// Contacts per tick come from one more, untimed run of each side: the engine's bodies then count
// their "onCollision" callbacks (one per collision answered, its two contacts already merged),
// Box2D its touching contacts after each step.
//
//    build/bench/bench_scene_collision [runs]
//
// Build with -DCMAKE_BUILD_TYPE=Release. Figures are medians of the runs.

#include "wholeProcessRuns.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{
   namespace fs = std::filesystem;

   constexpr int WarmUpTicks = 30;
   constexpr int Ticks = 300;
   constexpr float TickSeconds = 0.032f;
   constexpr float WallThickness = 10.0f;
   const int Counts[] = {1000, 10000};

   struct Body
   {
      bool circle;
      float x;
      float y;
      float vx;
      float vy;
   };

   struct Arena
   {
      float side;
      std::vector<Body> bodies;
   };

   // Even bodies are boxes, odd ones circles; a fifth of the floor is covered.
   Arena makeArena(int count)
   {
      const float meanArea = (4.0f + b2_pi) * 0.5f;
      Arena arena;
      arena.side = std::sqrt(meanArea * float(count) / 0.2f);
      const int columns = int(std::ceil(std::sqrt(double(count))));
      const float spacing = arena.side / float(columns);
      const float jitter = (spacing - 2.0f) * 0.5f - 0.05f;
      std::mt19937 random(20261217);
      std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
      std::uniform_real_distribution<float> speed(5.0f, 20.0f);
      std::uniform_real_distribution<float> angle(0.0f, 2.0f * b2_pi);
      for (int index = 0; index < count; index++)
      {
         Body body;
         body.circle = index % 2 == 1;
         body.x = (float(index % columns) + 0.5f) * spacing + unit(random) * jitter;
         body.y = (float(index / columns) + 0.5f) * spacing + unit(random) * jitter;
         const float s = speed(random);
         const float a = angle(random);
         body.vx = s * std::cos(a);
         body.vy = s * std::sin(a);
         arena.bodies.push_back(body);
      }
      return arena;
   }

   // The four walls: centre x, centre y, width, height.
   std::vector<std::vector<float>> walls(float side)
   {
      const float t = WallThickness;
      const float half = side * 0.5f;
      return {{-t * 0.5f, half, t, side + 2.0f * t},
              {side + t * 0.5f, half, t, side + 2.0f * t},
              {half, -t * 0.5f, side + 2.0f * t, t},
              {half, side + t * 0.5f, side + 2.0f * t, t}};
   }

   int runBox2D(int count, int ticks, bool countContacts)
   {
      const Arena arena = makeArena(count);
      b2World world(b2Vec2(0.0f, 0.0f));
      for (const std::vector<float>& wall : walls(arena.side))
      {
         b2BodyDef definition;
         definition.position.Set(wall[0], wall[1]);
         b2PolygonShape shape;
         shape.SetAsBox(wall[2] * 0.5f, wall[3] * 0.5f);
         world.CreateBody(&definition)->CreateFixture(&shape, 0.0f);
      }
      b2PolygonShape box;
      box.SetAsBox(1.0f, 1.0f);
      b2CircleShape circle;
      circle.m_radius = 1.0f;
      for (const Body& body : arena.bodies)
      {
         b2BodyDef definition;
         definition.type = b2_dynamicBody;
         definition.position.Set(body.x, body.y);
         definition.linearVelocity.Set(body.vx, body.vy);
         b2FixtureDef fixture;
         fixture.shape = body.circle ? static_cast<const b2Shape*>(&circle) : &box;
         fixture.density = 1.0f;
         fixture.friction = 0.0f;
         fixture.restitution = 1.0f;
         world.CreateBody(&definition)->CreateFixture(&fixture);
      }
      long contacts = 0;
      for (int tick = 0; tick < ticks; tick++)
      {
         world.Step(TickSeconds, 8, 3);
         if (countContacts && tick >= WarmUpTicks)
         {
            for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext())
            {
               contacts += contact->IsTouching() ? 1 : 0;
            }
         }
      }
      std::printf("contacts %ld\n", contacts);
      return 0;
   }

   void writeGame(const fs::path& game, int count, int ticks, bool countContacts)
   {
      const Arena arena = makeArena(count);
      fs::create_directories(game);
      std::ofstream out(game / "main.cs", std::ios::binary);
      out << "setLogMode(2);\n"
             "$pref::O2D::dualCollisionCallbacks = false;\n"
             "new o2dSceneGraph(BenchScene);\n"
             "function wall(%x, %y, %w, %h) { new o2dSceneObject() { scenegraph = BenchScene; Position = %x SPC %y;"
             " Size = %w SPC %h; Immovable = 1; CollisionActiveReceive = 1; }; }\n"
             "function body(%circle, %x, %y, %vx, %vy) { %b = new o2dSceneObject() { scenegraph = BenchScene;"
             " Size = \"2 2\"; CollisionCircleSuperscribed = 0; Density = 1; Restitution = 1; Friction = 0;"
             " CollisionResponseMode = RIGID; CollisionActiveSend = 1; CollisionActiveReceive = 1; };\n"
             "   if (%circle) %b.CollisionDetectionMode = CIRCLE;\n"
             "   %b.Position = %x SPC %y; %b.LinearVelocity = %vx SPC %vy;\n"
          << (countContacts ? "   %b.CollisionCallback = 1;\n" : "") << "}\n";
      if (countContacts)
      {
         out << "function o2dSceneObject::onCollision(%this) { if ($ticks >= " << WarmUpTicks
             << ") $contacts++; }\n";
      }
      char line[256];
      for (const std::vector<float>& wall : walls(arena.side))
      {
         std::snprintf(line, sizeof(line), "wall(%.4f, %.4f, %.4f, %.4f);\n", wall[0], wall[1], wall[2], wall[3]);
         out << line;
      }
      for (const Body& body : arena.bodies)
      {
         std::snprintf(line, sizeof(line), "body(%d, %.4f, %.4f, %.4f, %.4f);\n", body.circle ? 1 : 0, body.x,
                       body.y, body.vx, body.vy);
         out << line;
      }
      out << "function finish() { echo(\"contacts \" @ ($contacts + 0)); quit(); }\n"
             "function BenchScene::onUpdateSceneTick(%this) { $ticks = $ticks + 1; if ($ticks == "
          << ticks << ") finish(); }\n"
          << "$timeAdvance = " << 32 * ticks << ";\n";
      if (!out)
      {
         benchFail("cannot write " + game.string());
      }
   }

   long resultContacts(const fs::path& file)
   {
      std::ifstream in(file, std::ios::binary);
      std::string line;
      while (std::getline(in, line))
      {
         if (line.rfind("contacts ", 0) == 0)
         {
            return std::atol(line.c_str() + 9);
         }
      }
      benchFail("no contact count in " + file.string());
   }

   double medianSeconds(int runs, const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment, const fs::path& output)
   {
      std::vector<double> times;
      for (int run = 0; run < runs; run++)
      {
         times.push_back(runProcess(arguments, environment, output).seconds);
      }
      return median(times);
   }
}

int main(int argc, char** argv)
{
   if (argc == 5 && std::strcmp(argv[1], "--box2d") == 0)
   {
      return runBox2D(std::atoi(argv[2]), std::atoi(argv[3]), std::strcmp(argv[4], "count") == 0);
   }
   const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
   const fs::path root = fs::absolute(fs::path(argv[0]).parent_path() / "bench-scene-collision");
   const std::vector<std::string> environment = gameEnvironment(root);
   const std::string self = fs::absolute(argv[0]).string();

   std::printf("%8s %14s %14s %8s %16s %16s\n", "bodies", "engine ms/tick", "box2d ms/tick", "ratio",
               "engine hits/tick", "box2d contacts");
   for (const int count : Counts)
   {
      double engine[2];
      double peer[2];
      const std::string bodies = std::to_string(count);
      for (const int ticks : {WarmUpTicks, WarmUpTicks + Ticks})
      {
         const int slot = ticks == WarmUpTicks ? 0 : 1;
         const fs::path game = root / ("scene" + bodies + "_" + std::to_string(ticks));
         writeGame(game, count, ticks, false);
         // Paired: each engine run is followed by its peer's, so drift touches both alike.
         std::vector<double> ours;
         std::vector<double> theirs;
         for (int run = 0; run < runs; run++)
         {
            ours.push_back(medianSeconds(1, {ORBRIX_EXECUTABLE, "-project", game.string()}, environment,
                                         root / "engine-output.txt"));
            theirs.push_back(medianSeconds(1, {self, "--box2d", bodies, std::to_string(ticks), "time"},
                                           environment, root / "box2d-output.txt"));
         }
         engine[slot] = median(ours);
         peer[slot] = median(theirs);
      }
      const fs::path counting = root / ("contacts" + bodies);
      writeGame(counting, count, WarmUpTicks + Ticks, true);
      runProcess({ORBRIX_EXECUTABLE, "-project", counting.string()}, environment, root / "engine-output.txt");
      runProcess({self, "--box2d", bodies, std::to_string(WarmUpTicks + Ticks), "count"}, environment,
                 root / "box2d-output.txt");
      const double engineContacts = double(resultContacts(counting / "console.log")) / Ticks;
      const double peerContacts = double(resultContacts(root / "box2d-output.txt")) / Ticks;

      const double engineTick = (engine[1] - engine[0]) / Ticks * 1000.0;
      const double peerTick = (peer[1] - peer[0]) / Ticks * 1000.0;
      std::printf("%8d %14.4f %14.4f %8.2f %16.1f %16.1f\n", count, engineTick, peerTick, engineTick / peerTick,
                  engineContacts, peerContacts);
      std::fflush(stdout);
   }
   return 0;
}
