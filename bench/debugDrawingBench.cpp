// Times the debug overlays of 5,000 scene objects in view, showing their bounds (mode 1) and
// their collision bounds (mode 5), drawn by the canvas's scene window against a plain SDL2 and
// OpenGL program that makes the same immediate-mode calls for the same line loops and vertex
// marks, both as whole processes on the current X display (Xvfb in the benchmarks):
//
//    build-release/bench/bench_debug_drawing [runs] [frames]
//
// Each side runs runs times (5 by default) drawing frames frames (100 by default) and again
// drawing none, in turn; a frame's time is the difference of the medians divided by frames, so
// start-up and shutdown drop out of it. Target: at most 1.3 times the plain program.
//
//    build-release/bench/bench_debug_drawing --plain frames
//
// is the plain program itself. The game folders stay in debug-drawing-bench/ beside the
// benchmark, for profiling the engine's side alone.

#include "frameTimeRuns.h"
#include "plainGlText.h"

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
   constexpr int Objects = 5000;
   constexpr int Columns = 100;
   constexpr int Size = 8;
   constexpr float Mark = 0.4f;

   // The centre of object i on the screen.
   float objectX(int i)
   {
      return float((i % Columns) * 10 + 12);
   }

   float objectY(int i)
   {
      return float((i / Columns) * 14 + 12);
   }

   // ---- The plain program ---------------------------------------------------------------------

   void loop(float left, float top, float right, float bottom)
   {
      glBegin(GL_LINE_LOOP);
      glVertex2f(left, top);
      glVertex2f(right, top);
      glVertex2f(right, bottom);
      glVertex2f(left, bottom);
      glEnd();
   }

   int runPlain(int frames)
   {
      PlainWindow window = openPlainWindow(Width, Height);
      const float half = Size / 2.0f;
      for (int frame = 0; frame < frames; ++frame)
      {
         beginPlainFrame(Width, Height);
         glClearColor(0, 0, 0, 0);
         glClear(GL_COLOR_BUFFER_BIT);
         glDisable(GL_TEXTURE_2D);
         for (int i = 0; i < Objects; ++i)
         {
            const float x = objectX(i);
            const float y = objectY(i);
            glDisable(GL_BLEND);
            // The bounds, then the clip box around them.
            glColor3ub(0, 255, 255);
            loop(x - half, y - half, x + half, y + half);
            glColor3ub(0, 128, 128);
            loop(x - half, y - half, x + half, y + half);
            // The collision polygon, then a filled and outlined mark at each vertex.
            glColor3ub(0, 255, 0);
            loop(x - half, y - half, x + half, y + half);
            const float corners[4][2] = {{x - half, y - half}, {x + half, y - half}, {x + half, y + half},
                                         {x - half, y + half}};
            for (const auto& corner : corners)
            {
               glColor3f(1, 1, 0);
               glBegin(GL_QUADS);
               glVertex2f(corner[0] - Mark, corner[1] - Mark);
               glVertex2f(corner[0] + Mark, corner[1] - Mark);
               glVertex2f(corner[0] + Mark, corner[1] + Mark);
               glVertex2f(corner[0] - Mark, corner[1] + Mark);
               glEnd();
               glColor3f(0, 1, 0);
               loop(corner[0] - Mark, corner[1] - Mark, corner[0] + Mark, corner[1] + Mark);
            }
         }
         SDL_GL_SwapWindow(window.window);
         glFinish();
      }
      closePlainWindow(window);
      return 0;
   }

   // ---- The driver ------------------------------------------------------------------------------

   // The game: plain scene objects in the background scene, which the window's camera shows one
   // world unit to a pixel, centred on the window.
   void writeGame(const fs::path& game, int frames)
   {
      const std::string size = std::to_string(Size);
      writeFile(game / "main.cs",
                frameGameScript(
                   "debug drawing",
                   "for (%i = 0; %i < " + std::to_string(Objects) +
                      "; %i++)\n"
                      "{\n"
                      "   %object = new o2dSceneObject() { scenegraph = BackgroundSceneGraph; size = \"" +
                      size + " " + size +
                      "\"; CollisionActiveReceive = true; };\n"
                      "   %object.position = (%i % " +
                      std::to_string(Columns) + ") * 10 + " + std::to_string(12 - Width / 2) +
                      " SPC mFloor(%i / " + std::to_string(Columns) + ") * 14 + " +
                      std::to_string(12 - Height / 2) +
                      ";\n"
                      "   %object.setDebugOn(1, 5);\n"
                      "}\n",
                   frames));
   }
}

int main(int argc, char** argv)
{
   if (argc == 3 && std::strcmp(argv[1], "--plain") == 0)
   {
      return runPlain(std::atoi(argv[2]));
   }
   const int frames = argc > 2 ? std::atoi(argv[2]) : 100;
   const auto [runs, root, environment, self] = startBench(argc, argv, "debug-drawing-bench", 5);
   if (frames < 1)
   {
      benchFail("frames must be at least 1");
   }
   fs::remove_all(root / "game");
   fs::remove_all(root / "game-empty");
   const fs::path full = root / "game";
   const fs::path empty = root / "game-empty";
   writeGame(full, frames);
   writeGame(empty, 0);

   const FrameBench bench{runs, frames, root, environment, self};
   FrameSide engine{"orbrix", {}, {}};
   FrameSide plain{"plain", {}, {}};
   for (int run = 0; run < runs; ++run)
   {
      bench.timeGame(engine, full, empty);
      bench.timePlain(plain);
   }
   std::printf("%d objects with debug modes 1 and 5, %d frames, medians of %d runs\n", Objects, frames, runs);
   printFrameTimes({&engine, &plain}, frames, "1.30");
   return 0;
}
