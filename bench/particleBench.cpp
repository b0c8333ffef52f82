// Times one particle effect holding 10,000 live particles (5,000 a second living 2 s, a 16 x 16
// frame, colour, size and spin over their life), simulated and drawn each frame by the engine,
// against LÖVE's ParticleSystem with the same rate, life, sizes, spin and colours, and against a
// plain SDL2 and OpenGL program that moves 10,000 quads each frame and draws each with its own
// glBegin/glEnd and colour, all as whole processes in 1024x768 windows on the current X display
// (Xvfb):
//
//    build-release/bench/bench_particles [runs] [frames]
//
// Each side runs runs times (5 by default) for frames frames (200 by default) and again for none,
// in turn, each after filling its 10,000 particles; a frame's time is the difference of the
// medians divided by frames, so start-up, the filling and shutdown drop out of it. The run of no
// frames does exactly what the full run does before its first frame. A second figure is the
// engine's loadEffect of a file holding 10,000 live particles, timed in a game of its own.
//
//    build-release/bench/bench_particles --shots
//
// saves each side's tenth frame as particle-bench/shots/<side>.png, to see that all three draw
// the same cloud, and
//
//    build-release/bench/bench_particles --plain frames [png]
//
// is the plain program itself, saving its last frame as png when one is named. The folders stay
// in particle-bench/ beside the benchmark.

#include "frameTimeRuns.h"
#include "plainGlText.h"
#include "support/imageFiles.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

   // The window's last drawn frame as a PNG, top row first.
   void savePlainFrame(const fs::path& file)
   {
      std::string texels(size_t(Width) * Height * 4, '\0');
      glReadBuffer(GL_BACK);
      glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
      std::string flipped;
      flipped.reserve(texels.size());
      for (int y = Height - 1; y >= 0; --y)
      {
         flipped.append(texels, size_t(y) * Width * 4, size_t(Width) * 4);
      }
      writeFile(file, imageFiles::png(Width, Height, 6, flipped));
   }

   int runPlain(int frames, const char* shot)
   {
      PlainWindow window = openPlainWindow(Width, Height);
      const GLuint texture = plainTexture(ParticleSize, ParticleSize, discTexels());
      std::vector<PlainParticle> particles(Particles);
      unsigned seed = 1;
      auto next = [&seed] {
         seed = seed * 1103515245u + 12345u;
         return float((seed >> 8) & 0xFFFF) / 65535.0f;
      };
      for (int i = 0; i < Particles; ++i)
      {
         // Born i / Rate seconds ago and moving since, as in a cloud that has been filling for a
         // whole life.
         const float angle = next() * 6.2831853f;
         const float vx = std::sin(angle) * 50.0f;
         const float vy = -std::cos(angle) * 50.0f;
         const float age = float(i) / Rate;
         particles[i] = {Width / 2.0f + vx * age, Height / 2.0f + vy * age, vx, vy, age, 90.0f * age};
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
               p.x = Width / 2.0f + p.vx * p.age;
               p.y = Height / 2.0f + p.vy * p.age;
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
         if (shot != nullptr && frame == frames - 1)
         {
            savePlainFrame(shot);
         }
         SDL_GL_SwapWindow(window.window);
         glFinish();
      }
      glDeleteTextures(1, &texture);
      closePlainWindow(window);
      return 0;
   }

   // ---- The driver ------------------------------------------------------------------------------

   // How a game ends once its effect holds its 10,000 particles.
   enum class Ending
   {
      AfterFrames, // one tick and one frame a main-loop pass until frames have been drawn
      AtOnce,      // before its first frame
      AfterLoad,   // after timing loadEffect of a copy of its effect, particles included
      AfterShot,   // after saving its tenth frame as shots/shot.png
   };

   // The effect in the background scene, which the window's camera shows one world unit to a
   // pixel, centred on the window, filled to its 10,000 particles by moveEffectTo.
   void writeGame(const fs::path& game, Ending ending, int frames)
   {
      writeFile(game / "disc.png", imageFiles::png(ParticleSize, ParticleSize, 6, discTexels()));
      std::string script =
         "setLogMode(2);\n"
         "function resetCanvas() {}\n"
         "$pref::Video::windowedRes = \"" +
         std::to_string(Width) + " " + std::to_string(Height) +
         " 32\";\n"
         "$pref::Video::fullScreen = false;\n"
         "createCanvas(\"particles\");\n"
         "Canvas.cursorOff();\n"
         "datablock o2dImageMapDatablock(Disc) { imageName = \"disc\"; imageMode = FULL; filterMode = NONE; };\n"
         "new o2dParticleEffect(Effect) { scenegraph = BackgroundSceneGraph; };\n"
         // An emitter's rate stops at 1,000 a second: five emitters make the effect's Rate.
         "for (%i = 0; %i < " +
         std::to_string(Rate / 1000) +
         "; %i++)\n"
         "{\n"
         "   %e = Effect.addEmitter();\n"
         "   %e.setImageMap(Disc);\n"
         "   %e.selectGraph(quantity_base); %e.addDataKey(0, 1000);\n"
         "   %e.selectGraph(particlelife_base); %e.addDataKey(0, 2);\n"
         "   %e.selectGraph(sizex_base); %e.addDataKey(0, " +
         std::to_string(ParticleSize) +
         ");\n"
         "   %e.selectGraph(sizex_life); %e.addDataKey(1, 0.5);\n"
         "   %e.selectGraph(spin_base); %e.addDataKey(0, 90);\n"
         "   %e.selectGraph(red_life); %e.addDataKey(1, 0);\n"
         "   %e.selectGraph(visibility_life); %e.addDataKey(1, 0);\n"
         "   %e.selectGraph(speed_base); %e.addDataKey(0, 1);\n"
         "}\n"
         "Effect.selectGraph(emissionforce_base); Effect.addDataKey(0, 50);\n"
         "$result = getWord(Effect.moveEffectTo(2, 0.032), 1);\n"
         "function finish() { echo(\"result \" @ $result); quit(); }\n";
      switch (ending)
      {
      case Ending::AfterFrames:
         script += "function BackgroundSceneGraph::onUpdateSceneTick(%this) { $ticks++; if ($ticks == " +
                   std::to_string(frames) + ") finish(); }\n$timeAdvance = 32;\n";
         break;
      case Ending::AtOnce:
         script += "finish();\n";
         break;
      case Ending::AfterLoad:
         script += "Effect.saveCopy(\"copies/live.eff\");\n"
                   "new o2dParticleEffect(Loaded) { scenegraph = BackgroundSceneGraph; };\n"
                   "%start = getRealTime();\n"
                   "Loaded.loadEffect(\"copies/live.eff\");\n"
                   "$result = getRealTime() - %start;\n"
                   "echo(\"loaded \" @ Loaded.getEmitterCount() @ \" emitters\");\n"
                   "finish();\n";
         break;
      case Ending::AfterShot:
         // A tick's script runs before that pass's frame: the eleventh shows the tenth frame.
         script += "function BackgroundSceneGraph::onUpdateSceneTick(%this) { $ticks++; if ($ticks == 11) "
                   "{ screenShot(\"shots/shot.png\", \"PNG\"); finish(); } }\n$timeAdvance = 32;\n";
         break;
      }
      writeFile(game / "main.cs", script);
   }

   void writeLove(const fs::path& folder)
   {
      writeFile(folder / "disc.png", imageFiles::png(ParticleSize, ParticleSize, 6, discTexels()));
      writeFile(folder / "conf.lua", loveConf(Width, Height));
      writeFile(folder / "main.lua",
                "local frames, drawn, shot, system = 0, 0, nil, nil\n"
                "function love.load(args)\n"
                "   frames = tonumber(args[1])\n"
                "   shot = args[2]\n"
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
                   "   if shot and drawn == 10 then love.graphics.captureScreenshot(shot) end\n"
                   "end\n");
   }

   // Saves each side's tenth frame in particle-bench/shots/.
   void saveShots()
   {
      const fs::path root = fs::absolute("particle-bench");
      fs::remove_all(root);
      const fs::path love = root / "love";
      writeLove(love);
      const std::vector<std::string> environment = gameEnvironment(root);
      const fs::path shots = root / "shots";
      const fs::path game = root / "game-shot";
      writeGame(game, Ending::AfterShot, 0);
      fs::current_path(game);
      runProcess({ORBRIX_EXECUTABLE}, environment, root / "game-output.txt");
      fs::create_directories(shots);
      fs::copy_file(game / "shots" / "shot.png", shots / "orbrix.png");
      fs::current_path(root);
      // LÖVE keeps what it saves in its save folder, named after the game's folder.
      runProcess({"love", love.string(), "12", "shot.png"}, environment, root / "love-output.txt");
      fs::copy_file(root / "data" / "love" / "love" / "shot.png", shots / "love.png");
      runProcess({fs::canonical("/proc/self/exe").string(), "--plain", "10", (shots / "plain.png").string()},
                 environment, root / "plain-output.txt");
      std::printf("tenth frames in %s: orbrix.png, love.png, plain.png\n", shots.c_str());
   }
}

int main(int argc, char** argv)
{
   if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--plain") == 0)
   {
      return runPlain(std::atoi(argv[2]), argc == 4 ? argv[3] : nullptr);
   }
   if (argc == 2 && std::strcmp(argv[1], "--shots") == 0)
   {
      saveShots();
      return 0;
   }
   const FrameBench bench = startFrameBench(argc, argv, "particle-bench", 200);
   const fs::path love = bench.root / "love";
   const fs::path full = bench.root / "game";
   const fs::path empty = bench.root / "game-empty";
   const fs::path load = bench.root / "game-load";
   writeLove(love);
   writeGame(full, Ending::AfterFrames, bench.frames);
   writeGame(empty, Ending::AtOnce, 0);
   writeGame(load, Ending::AfterLoad, 0);

   FrameSide engine{"orbrix", {}, {}};
   FrameSide peer{"love", {}, {}};
   FrameSide plain{"plain", {}, {}};
   std::vector<double> loadMs;
   for (int run = 0; run < bench.runs; ++run)
   {
      bench.timeGame(engine, full, empty);
      const int live = std::atoi(resultLine(empty / "console.log").c_str());
      if (live < Particles * 99 / 100)
      {
         benchFail("the effect holds " + std::to_string(live) + " particles, not about " + std::to_string(Particles));
      }
      fs::current_path(load);
      runProcess({ORBRIX_EXECUTABLE}, bench.environment, bench.root / "game-output.txt");
      loadMs.push_back(std::atof(resultLine(load / "console.log").c_str()));
      bench.timeLove(peer, love);
      bench.timePlain(plain);
   }
   std::printf("%d particles, %d frames, medians of %d runs\n", Particles, bench.frames, bench.runs);
   printFrameTimes({&engine, &peer, &plain}, bench.frames, "1.30");
   const double loadTime = median(loadMs);
   std::printf("loadEffect of 10,000 live particles: %.1f ms, %.2f us a particle\n", loadTime,
               loadTime * 1000.0 / Particles);
   return 0;
}
