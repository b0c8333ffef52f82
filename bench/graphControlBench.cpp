// Times the graph control drawing six polyline plots of 200 samples each in a game against a plain
// SDL2 and OpenGL program that makes the same immediate-mode calls (the frame, the blended wash
// and six line strips), both as whole processes on the current X display (Xvfb in the
// benchmarks):
//
//    build-release/bench/bench_graph_control [runs] [frames]
//
// Each side runs runs times (5 by default) drawing frames frames (300 by default) and again
// drawing none, in turn; a frame's time is the difference of the medians divided by frames, so
// start-up and shutdown drop out of it. Target: at most 1.3 times the plain program.
//
//    build-release/bench/bench_graph_control --plain frames
//
// is the plain program itself. The game folders stay in graph-control-bench/ beside the
// benchmark, for profiling the engine's side alone.

#include "frameTimeRuns.h"
#include "plainGlText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
   namespace fs = std::filesystem;

   constexpr int Width = 1024;
   constexpr int Height = 768;
   constexpr int Plots = 6;
   constexpr int Samples = 200;
   constexpr int GraphX = 100;
   constexpr int GraphY = 100;
   constexpr int GraphWidth = 800;
   constexpr int GraphHeight = 500;

   // Sample s of plot p (0 the newest), as the game's script adds them: whole numbers below 50.
   int sample(int plot, int s)
   {
      const int added = Samples - 1 - s;
      return (added * 7 + plot * 13) % 50;
   }

   const float PlotColors[Plots][3] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}, {0, 0, 0}};

   // ---- The plain program ---------------------------------------------------------------------

   int runPlain(int frames)
   {
      PlainWindow window = openPlainWindow(Width, Height);
      // Every plot reaches 49, so each is scaled to the same maximum.
      const float scale = float(GraphHeight) / (49.0f * 1.05f);
      const float step = float(GraphWidth) / float(Samples);
      for (int frame = 0; frame < frames; ++frame)
      {
         beginPlainFrame(Width, Height);
         glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
         glClear(GL_COLOR_BUFFER_BIT);
         glDisable(GL_TEXTURE_2D);
         glDisable(GL_BLEND);
         glColor3ub(255, 255, 0);
         glBegin(GL_LINE_LOOP);
         glVertex2f(GraphX + 0.5f, GraphY + 0.5f);
         glVertex2f(GraphX + GraphWidth - 0.5f, GraphY + 0.5f);
         glVertex2f(GraphX + GraphWidth - 0.5f, GraphY + GraphHeight - 0.5f);
         glVertex2f(GraphX + 0.5f, GraphY + GraphHeight - 0.5f);
         glEnd();
         glEnable(GL_BLEND);
         glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
         glColor4f(1, 1, 1, 0.5f);
         glRecti(GraphX, GraphY, GraphX + GraphWidth, GraphY + GraphHeight);
         glDisable(GL_BLEND);
         glBlendFunc(GL_ONE, GL_ZERO);
         for (int plot = 0; plot < Plots; ++plot)
         {
            glColor4f(PlotColors[plot][0], PlotColors[plot][1], PlotColors[plot][2], 1);
            glBegin(GL_LINE_STRIP);
            for (int s = 0; s < Samples; ++s)
            {
               glVertex2i(GraphX + int(step * float(s)), GraphY + GraphHeight - int(float(sample(plot, s)) * scale));
            }
            glEnd();
         }
         SDL_GL_SwapWindow(window.window);
         glFinish();
      }
      closePlainWindow(window);
      return 0;
   }

   // ---- The driver ------------------------------------------------------------------------------

   void writeGame(const fs::path& game, int frames)
   {
      writeFile(game / "main.cs",
                frameGameScript(
                   "graph control",
                   "setClearLayerColor(25, 51, 76);\n"
                   "new GuiControlProfile(ScreenProfile);\n"
                   "new GuiControlProfile(GraphProfile) { border = 1; borderColor = \"255 255 0\"; };\n"
                   "new GuiControl(Screen) { profile = ScreenProfile; extent = \"" +
                      std::to_string(Width) + " " + std::to_string(Height) +
                      "\"; };\n"
                      "new GuiGraphCtrl(Graph) { profile = GraphProfile; position = \"" +
                      std::to_string(GraphX) + " " + std::to_string(GraphY) + "\"; extent = \"" +
                      std::to_string(GraphWidth) + " " + std::to_string(GraphHeight) +
                      "\"; };\n"
                      "Screen.add(Graph);\n"
                      "Canvas.setContent(Screen);\n"
                      "for (%p = 0; %p < " +
                      std::to_string(Plots) +
                      "; %p++)\n"
                      "   for (%i = 0; %i < " +
                      std::to_string(Samples) +
                      "; %i++)\n"
                      "      Graph.addDatum(%p, (%i * 7 + %p * 13) % 50);\n",
                   frames));
   }
}

int main(int argc, char** argv)
{
   if (argc == 3 && std::strcmp(argv[1], "--plain") == 0)
   {
      return runPlain(std::atoi(argv[2]));
   }
   const FrameBench bench = startFrameBench(argc, argv, "graph-control-bench", 300);
   const fs::path full = bench.root / "game";
   const fs::path empty = bench.root / "game-empty";
   writeGame(full, bench.frames);
   writeGame(empty, 0);

   FrameSide engine{"orbrix", {}, {}};
   FrameSide plain{"plain", {}, {}};
   for (int run = 0; run < bench.runs; ++run)
   {
      bench.timeGame(engine, full, empty);
      bench.timePlain(plain);
   }
   std::printf("a graph of %d polyline plots of %d samples, %d frames, medians of %d runs\n", Plots, Samples,
               bench.frames, bench.runs);
   printFrameTimes({&engine, &plain}, bench.frames, "1.30");
   return 0;
}
