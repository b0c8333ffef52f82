// Times the engine drawing a scene against a plain SDL2 and OpenGL program drawing the same quads
// with the same GL calls, both as whole processes on the current X display (Xvfb, 1024x768):
//  - the engine: this program started with "--engine", the engine library's own start-up, canvas
//    and Background scene window, with one class of its own (BenchQuadObject) that draws one
//    blended coloured quad per object; 1,000 and 10,000 objects in view on one layer, sorted by
//    the default "Z Level" sort;
//  - the plain program: this program started with "--plain", the same quads in the same order
//    through the same projection. The software GL driver takes and frees megabytes each frame,
//    which the engine's heap keeps for reuse; the ratio compares with the plain program keeping
//    them too ("--plain-kept"), so it measures drawing rather than the C library's heap. The plain
//    program on the default heap is shown beside it.
//
//    build-release/bench/bench_scene_render [runs] [frames]
//
// Each program runs runs times (5 by default) drawing frames frames (200 by default) and again
// drawing none, in turn; a frame's time, wall and processor (the driver's threads included), is
// the difference of the medians divided by frames, so start-up, making the objects and shutdown
// drop out of it. The game folders stay in
// scene-render-bench/ beside the benchmark, for profiling the engine's side alone.

#include "plainGlText.h"
#include "sceneRenderEngine.h"
#include "wholeProcessRuns.h"

#include "host/hostMemory.h"

#include <algorithm>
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
   const int Counts[] = {1000, 10000};

   // Quad i of count: on a grid filling the camera's view (1024 by 768 units centred on 0 0, one
   // unit a pixel), three quarters of its cell wide and high, half transparent in one of eight
   // colours.
   struct Quad
   {
      float x, y, width, height;
      float red, green, blue, alpha;
   };

   Quad quad(int index, int count)
   {
      int columns = 1;
      while (columns * columns * Height < count * Width)
      {
         ++columns;
      }
      const int rows = (count + columns - 1) / columns;
      const float cellWidth = float(Width) / float(columns);
      const float cellHeight = float(Height) / float(rows);
      Quad result;
      result.width = cellWidth * 0.75f;
      result.height = cellHeight * 0.75f;
      result.x = -float(Width) / 2 + (float(index % columns) + 0.5f) * cellWidth;
      result.y = -float(Height) / 2 + (float(index / columns) + 0.5f) * cellHeight;
      result.red = float(index & 1);
      result.green = float((index >> 1) & 1);
      result.blue = float((index >> 2) & 1) * 0.5f + 0.5f;
      result.alpha = 0.5f;
      return result;
   }

   // The game: the objects in the Background scene, then, once the scene has ticked them, frames
   // drawn and swapped by the canvas.
   void writeGame(const fs::path& game, int count, int frames)
   {
      fs::create_directories(game);
      std::ofstream out(game / "main.cs", std::ios::binary);
      out << "function onExit() {}\n"
             "function resetCanvas() {}\n"
             "$pref::Video::windowedRes = \""
          << Width << " " << Height
          << " 32\";\n"
             "$pref::Video::fullScreen = false;\n"
             "createCanvas(\"scene\");\n"
             "Canvas.cursorOff();\n";
      char line[256];
      for (int index = 0; index < count; ++index)
      {
         const Quad q = quad(index, count);
         std::snprintf(line, sizeof(line),
                       "new BenchQuadObject() { scenegraph = BackgroundSceneGraph; Position = \"%g %g\";"
                       " Size = \"%g %g\"; BlendColor = \"%g %g %g %g\"; };\n",
                       q.x, q.y, q.width, q.height, q.red, q.green, q.blue, q.alpha);
         out << line;
      }
      out << "function drawFrames()\n"
             "{\n"
             "   for (%f = 0; %f < "
          << frames
          << "; %f++)\n"
             "      Canvas.repaint();\n"
             "   quit();\n"
             "}\n"
             "function BackgroundSceneGraph::onUpdateSceneTick(%this)\n"
             "{\n"
             "   if (!$drawing)\n"
             "      $drawing = schedule(0, 0, drawFrames);\n"
             "}\n";
      if (!out)
      {
         benchFail("cannot write " + (game / "main.cs").string());
      }
   }

   // ---- The plain program ---------------------------------------------------------------------

   int runPlain(int count, int frames)
   {
      PlainWindow window = openPlainWindow(Width, Height);
      std::vector<Quad> quads;
      for (int index = 0; index < count; ++index)
      {
         quads.push_back(quad(index, count));
      }
      for (int frame = 0; frame < frames; ++frame)
      {
         beginPlainFrame(Width, Height);
         glClearColor(0, 0, 0, 0);
         glClear(GL_COLOR_BUFFER_BIT);
         glDisable(GL_BLEND);
         glColor4ub(0, 0, 0, 255);
         glRecti(0, 0, Width, Height);
         // The camera's view, y down, as the scene window projects it.
         glMatrixMode(GL_PROJECTION);
         glLoadIdentity();
         glOrtho(-Width / 2, Width / 2, Height / 2, -Height / 2, 0, 32);
         glMatrixMode(GL_MODELVIEW);
         glEnable(GL_ALPHA_TEST);
         glAlphaFunc(GL_GREATER, 0.0f);
         for (const Quad& q : quads)
         {
            glDisable(GL_TEXTURE_2D);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glColor4f(q.red, q.green, q.blue, q.alpha);
            const float left = q.x - q.width / 2;
            const float top = q.y - q.height / 2;
            glBegin(GL_QUADS);
            glVertex2f(left, top);
            glVertex2f(left + q.width, top);
            glVertex2f(left + q.width, top + q.height);
            glVertex2f(left, top + q.height);
            glEnd();
         }
         glDisable(GL_BLEND);
         glDisable(GL_ALPHA_TEST);
         SDL_GL_SwapWindow(window.window);
         glFinish();
      }
      closePlainWindow(window);
      return 0;
   }
}

int main(int argc, char** argv)
{
   if (argc == 3 && std::strcmp(argv[1], "--engine") == 0)
   {
      return runSceneRenderEngine(argv[0], argv[2]);
   }
   const bool keptHeap = argc == 4 && std::strcmp(argv[1], "--plain-kept") == 0;
   if (keptHeap || (argc == 4 && std::strcmp(argv[1], "--plain") == 0))
   {
      if (keptHeap)
      {
         Host::keepFreedMemoryForReuse();
      }
      return runPlain(std::atoi(argv[2]), std::atoi(argv[3]));
   }
   const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
   const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
   const fs::path root = fs::absolute(fs::path(argv[0]).parent_path() / "scene-render-bench");
   const std::vector<std::string> environment = gameEnvironment(root);
   const std::string self = fs::absolute(argv[0]).string();

   std::printf("%d frames, %d runs (medians); a frame = (whole run - run without frames) / frames\n", frames, runs);
   std::printf("%8s | %-29s | %-29s | %s\n", "", "wall ms a frame", "processor ms a frame", "wall ms");
   std::printf("%8s | %9s %9s %9s | %9s %9s %9s | %s\n", "objects", "engine", "plain", "ratio", "engine", "plain",
               "ratio", "plain, default heap");
   for (const int count : Counts)
   {
      const fs::path drawn = root / ("frames" + std::to_string(count));
      const fs::path undrawn = root / ("empty" + std::to_string(count));
      writeGame(drawn, count, frames);
      writeGame(undrawn, count, 0);
      const std::string objects = std::to_string(count);
      // Whole runs with and without frames, in turn with the other programs'.
      struct Side
      {
         std::vector<std::string> drawn;
         std::vector<std::string> undrawn;
         std::vector<double> whole[2];
         std::vector<double> empty[2];
         // Wall (0) or processor (1) seconds of the frames.
         double drawing(int kind) const { return median(whole[kind]) - median(empty[kind]); }
      };
      Side sides[] = {
         {{self, "--engine", drawn.string()}, {self, "--engine", undrawn.string()}, {}, {}},
         {{self, "--plain-kept", objects, std::to_string(frames)}, {self, "--plain-kept", objects, "0"}, {}, {}},
         {{self, "--plain", objects, std::to_string(frames)}, {self, "--plain", objects, "0"}, {}, {}},
      };
      for (int i = 0; i < runs; ++i)
      {
         for (Side& side : sides)
         {
            const ProcessRun whole = runProcess(side.drawn, environment, root / "output.txt");
            const ProcessRun empty = runProcess(side.undrawn, environment, root / "output.txt");
            side.whole[0].push_back(whole.seconds);
            side.whole[1].push_back(whole.cpuSeconds);
            side.empty[0].push_back(empty.seconds);
            side.empty[1].push_back(empty.cpuSeconds);
         }
      }
      const double perFrame = 1000.0 / frames;
      std::printf("%8d | %9.3f %9.3f %9.2f | %9.3f %9.3f %9.2f | %.3f\n", count, sides[0].drawing(0) * perFrame,
                  sides[1].drawing(0) * perFrame, sides[0].drawing(0) / sides[1].drawing(0),
                  sides[0].drawing(1) * perFrame, sides[1].drawing(1) * perFrame,
                  sides[0].drawing(1) / sides[1].drawing(1), sides[2].drawing(0) * perFrame);
      std::fflush(stdout);
   }
   return 0;
}
