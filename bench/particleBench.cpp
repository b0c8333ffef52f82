// Times one particle effect holding 10,000 live particles (5,000 a second living 2 s, a 16 x 16
// frame, colour, size and spin over their life), simulated and drawn each frame by the engine,
// against LÖVE's ParticleSystem with the same rate, life, sizes, spin and colours, and against a
// plain SDL2 and OpenGL program that moves 10,000 quads each frame and draws each with its own
// glBegin/glEnd and colour, all as whole processes on the current X display (Xvfb, 1024x768):
//
//    build-release/bench/bench_particles [runs] [frames]
//
// Each side runs runs times (5 by default) for frames frames (200 by default) and again for none,
// in turn, each after filling its 10,000 particles; a frame's time is the difference of the
// medians divided by frames, so start-up, the filling and shutdown drop out of it. A second
// figure is the engine's loadEffect of a file holding 10,000 live particles, timed in the game.
//
//    build-release/bench/bench_particles --plain frames
//
// is the plain program itself. The folders stay in particle-bench/ beside the benchmark.

#include "plainGlText.h"
#include "support/imageFiles.h"
#include "wholeProcessRuns.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
   namespace fs = std::filesystem;

   constexpr int Width = 1024;
   constexpr int Height = 768;
   constexpr int Particles = 10000;
   constexpr int Rate = 5000;
   constexpr float Life = 2.0f;
   constexpr int ParticleSize = 16;

   // A 16 x 16 white disc on transparent black.
   std::string discTexels()
   {
      std::string texels;
      for (int y = 0; y < ParticleSize; ++y)
      {
         for (int x = 0; x < ParticleSize; ++x)
         {
            const float dx = x + 0.5f - ParticleSize / 2.0f;
            const float dy = y + 0.5f - ParticleSize / 2.0f;
            const bool inside = dx * dx + dy * dy <= (ParticleSize / 2.0f) * (ParticleSize / 2.0f);
            texels += std::string(3, char(255));
            texels += char(inside ? 255 : 0);
         }
      }
      return texels;
   }

   // ---- The plain program ---------------------------------------------------------------------

   struct PlainParticle
   {
      float x, y, vx, vy, age, rotation;
   };

   int runPlain(int frames)
   {
      PlainWindow window = openPlainWindow(Width, Height);
      const std::string texels = discTexels();
      GLuint texture = 0;
      glGenTextures(1, &texture);
      glBindTexture(GL_TEXTURE_2D, texture);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, ParticleSize, ParticleSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   texels.data());
      std::vector<PlainParticle> particles(Particles);
      unsigned seed = 1;
      auto next = [&seed] {
         seed = seed * 1103515245u + 12345u;
         return float((seed >> 8) & 0xFFFF) / 65535.0f;
      };
      for (int i = 0; i < Particles; ++i)
      {
         const float angle = next() * 6.2831853f;
         particles[i] = {Width / 2.0f, Height / 2.0f, std::sin(angle) * 50.0f, -std::cos(angle) * 50.0f,
                         float(i) / Rate, 0.0f};
      }
      const float dt = 0.032f;
      for (int frame = 0; frame < frames; ++frame)
      {
         beginPlainFrame(Width, Height);
         glClearColor(0, 0, 0, 0);
         glClear(GL_COLOR_BUFFER_BIT);
         glEnable(GL_TEXTURE_2D);
         glEnable(GL_BLEND);
         glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
         for (PlainParticle& p : particles)
         {
            p.age += dt;
            if (p.age > Life)
            {
               p.age -= Life;
               p.x = Width / 2.0f;
               p.y = Height / 2.0f;
            }
            const float l = p.age / Life;
            p.x += p.vx * dt;
            p.y += p.vy * dt;
            p.rotation += 90.0f * dt;
            const float half = ParticleSize * (1.0f - 0.5f * l) * 0.5f;
            const float a = p.rotation * 3.14159265f / 180.0f;
            const float c = std::cos(a) * half;
            const float s = std::sin(a) * half;
            glColor4f(1.0f - l, 1.0f, 1.0f, 1.0f - l);
            glBegin(GL_QUADS);
            glTexCoord2f(0, 0);
            glVertex2f(p.x - c + s, p.y - s - c);
            glTexCoord2f(1, 0);
            glVertex2f(p.x + c + s, p.y + s - c);
            glTexCoord2f(1, 1);
            glVertex2f(p.x + c - s, p.y + s + c);
            glTexCoord2f(0, 1);
            glVertex2f(p.x - c - s, p.y - s + c);
            glEnd();
         }
         SDL_GL_SwapWindow(window.window);
         glFinish();
      }
      glDeleteTextures(1, &texture);
      closePlainWindow(window);
      return 0;
   }

   // ---- The driver ------------------------------------------------------------------------------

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

   // The effect, filled to its 10,000 particles by moveEffectTo, then one tick and one frame per
   // main-loop pass until frames have been drawn. With frames 0 it also times loadEffect of a copy
   // of itself, particles included.
   void writeGame(const fs::path& game, int frames)
   {
      writeFile(game / "disc.png", imageFiles::png(ParticleSize, ParticleSize, 6, discTexels()));
      std::string script =
         "setLogMode(2);\n"
         "function resetCanvas() {}\n"
         "createCanvas(\"particles\");\n"
         "Canvas.cursorOff();\n"
         "datablock o2dImageMapDatablock(Disc) { imageName = \"disc\"; imageMode = FULL; filterMode = NONE; };\n"
         "new o2dParticleEffect(Effect) { scenegraph = BackgroundSceneGraph; };\n"
         "$e = Effect.addEmitter();\n"
         "$e.setImageMap(Disc);\n"
         "$e.selectGraph(quantity_base); $e.addDataKey(0, " +
         std::to_string(Rate) +
         ");\n"
         "$e.selectGraph(particlelife_base); $e.addDataKey(0, 2);\n"
         "$e.selectGraph(sizex_base); $e.addDataKey(0, " +
         std::to_string(ParticleSize) +
         ");\n"
         "$e.selectGraph(sizex_life); $e.addDataKey(1, 0.5);\n"
         "$e.selectGraph(spin_base); $e.addDataKey(0, 90);\n"
         "$e.selectGraph(red_life); $e.addDataKey(1, 0);\n"
         "$e.selectGraph(visibility_life); $e.addDataKey(1, 0);\n"
         "$e.selectGraph(speed_base); $e.addDataKey(0, 1);\n"
         "Effect.selectGraph(emissionforce_base); Effect.addDataKey(0, 50);\n"
         "Effect.moveEffectTo(2, 0.032);\n"
         "function finish() { echo(\"result \" @ $loadMs); quit(); }\n";
      if (frames == 0)
      {
         script += "Effect.saveCopy(\"copies/live.eff\");\n"
                   "new o2dParticleEffect(Loaded) { scenegraph = BackgroundSceneGraph; };\n"
                   "%start = getRealTime();\n"
                   "Loaded.loadEffect(\"copies/live.eff\");\n"
                   "$loadMs = getRealTime() - %start;\n"
                   "echo(\"loaded \" @ Loaded.getEmitterCount() @ \" emitters\");\n"
                   "finish();\n";
      }
      else
      {
         script += "function BackgroundSceneGraph::onUpdateSceneTick(%this) { $ticks++; if ($ticks == " +
                   std::to_string(frames) + ") finish(); }\n$timeAdvance = 32;\n";
      }
      writeFile(game / "main.cs", script);
   }

   void writeLove(const fs::path& folder)
   {
      writeFile(folder / "disc.png", imageFiles::png(ParticleSize, ParticleSize, 6, discTexels()));
      writeFile(folder / "conf.lua", "function love.conf(t)\n"
                                     "   t.window.width = " +
                                        std::to_string(Width) +
                                        "\n   t.window.height = " + std::to_string(Height) +
                                        "\n"
                                        "   t.window.vsync = 0\n"
                                        "   t.modules.audio = false\n"
                                        "   t.modules.sound = false\n"
                                        "   t.modules.joystick = false\n"
                                        "   t.modules.physics = false\n"
                                        "end\n");
      writeFile(folder / "main.lua",
                "local frames, drawn, system = 0, 0, nil\n"
                "function love.load(args)\n"
                "   frames = tonumber(args[1])\n"
                "   local image = love.graphics.newImage(\"disc.png\")\n"
                "   system = love.graphics.newParticleSystem(image, " +
                   std::to_string(Particles + 100) +
                   ")\n"
                   "   system:setEmissionRate(" +
                   std::to_string(Rate) +
                   ")\n"
                   "   system:setParticleLifetime(2)\n"
                   "   system:setSizes(1, 0.5)\n"
                   "   system:setSpin(math.rad(90))\n"
                   "   system:setSpread(2 * math.pi)\n"
                   "   system:setSpeed(50)\n"
                   "   system:setColors(1, 1, 1, 1, 0, 1, 1, 0)\n"
                   "   system:setPosition(" +
                   std::to_string(Width / 2) + ", " + std::to_string(Height / 2) +
                   ")\n"
                   "   for i = 1, 63 do system:update(0.032) end\n"
                   "end\n"
                   "function love.update()\n"
                   "   if drawn >= frames then love.event.quit() end\n"
                   "   system:update(0.032)\n"
                   "end\n"
                   "function love.draw()\n"
                   "   love.graphics.draw(system)\n"
                   "   drawn = drawn + 1\n"
                   "end\n");
   }

   struct Side
   {
      const char* name;
      std::vector<double> full;
      std::vector<double> empty;
   };
}

int main(int argc, char** argv)
{
   if (argc == 3 && std::strcmp(argv[1], "--plain") == 0)
   {
      return runPlain(std::atoi(argv[2]));
   }
   const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
   const int frames = argc > 2 ? std::atoi(argv[2]) : 200;
   if (runs < 1 || frames < 1)
   {
      benchFail("runs and frames must be at least 1");
   }
   const fs::path root = fs::absolute("particle-bench");
   fs::remove_all(root);
   const fs::path full = root / "game";
   const fs::path empty = root / "game-empty";
   const fs::path love = root / "love";
   writeGame(full, frames);
   writeGame(empty, 0);
   writeLove(love);
   const std::vector<std::string> environment = gameEnvironment(root);
   const std::string self = fs::canonical("/proc/self/exe").string();

   Side engine{"orbrix", {}, {}};
   Side peer{"love", {}, {}};
   Side plain{"plain", {}, {}};
   std::vector<double> loadMs;
   for (int run = 0; run < runs; ++run)
   {
      fs::current_path(full);
      engine.full.push_back(runProcess({ORBRIX_EXECUTABLE}, environment, root / "game-output.txt").seconds);
      fs::current_path(empty);
      engine.empty.push_back(runProcess({ORBRIX_EXECUTABLE}, environment, root / "game-output.txt").seconds);
      loadMs.push_back(std::atof(resultLine(empty / "console.log").c_str()));
      fs::current_path(root);
      peer.full.push_back(
         runProcess({"love", love.string(), std::to_string(frames)}, environment, root / "love-output.txt")
            .seconds);
      peer.empty.push_back(
         runProcess({"love", love.string(), "0"}, environment, root / "love-output.txt").seconds);
      plain.full.push_back(
         runProcess({self, "--plain", std::to_string(frames)}, environment, root / "plain-output.txt")
            .seconds);
      plain.empty.push_back(
         runProcess({self, "--plain", "0"}, environment, root / "plain-output.txt").seconds);
   }
   std::printf("%d particles, %d frames, medians of %d runs\n", Particles, frames, runs);
   std::printf("%-8s %12s %12s %14s\n", "", "run (s)", "empty (s)", "frame (ms)");
   double frameTimes[3] = {};
   Side* sides[3] = {&engine, &peer, &plain};
   for (int i = 0; i < 3; ++i)
   {
      const Side& side = *sides[i];
      frameTimes[i] = (median(side.full) - median(side.empty)) / frames;
      std::printf("%-8s %12.3f %12.3f %14.3f\n", side.name, median(side.full), median(side.empty),
                  frameTimes[i] * 1000);
   }
   std::printf("frame time ratio orbrix/love: %.2f (target <= 1.30), orbrix/plain: %.2f (target <= 1.30)\n",
               frameTimes[0] / frameTimes[1], frameTimes[0] / frameTimes[2]);
   const double load = median(loadMs);
   std::printf("loadEffect of 10,000 live particles: %.1f ms, %.2f us a particle\n", load,
               load * 1000.0 / Particles);
   return 0;
}
