// Times the canvas drawing a screen of 500 push buttons with captions (20 rows of 25) against a
// plain SDL2 and OpenGL program that draws the same rectangles, outlines and text quads with the
// same GL calls, both as whole processes on the current X display (Xvfb in the benchmarks):
//
//    build-release/bench/bench_canvas [runs] [frames]
//
// Each side runs runs times (5 by default) drawing frames frames (300 by default) and again
// drawing none, in turn; a frame's time is the difference of the medians divided by frames, so
// start-up and shutdown drop out of it. The table also gives the whole runs' medians.
//
//    build-release/bench/bench_canvas --plain frames
//
// is the plain program itself. The game folder stays in canvas-bench/ beside the benchmark, for
// profiling the engine's side alone.

#include "plainGlText.h"
#include "wholeProcessRuns.h"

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
   constexpr int Rows = 20;
   constexpr int Columns = 25;
   constexpr int CellWidth = 40;
   constexpr int CellHeight = 38;
   constexpr int ButtonWidth = 38;
   constexpr int ButtonHeight = 30;
   constexpr int FontPixels = 14;

   // ---- The plain program ---------------------------------------------------------------------

   void blendedUntextured(unsigned char red, unsigned char green, unsigned char blue)
   {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDisable(GL_TEXTURE_2D);
      glColor4ub(red, green, blue, 255);
   }

   int runPlain(int frames)
   {
      PlainWindow window = openPlainWindow(Width, Height);
      PlainFont font = loadPlainFont("Arial", FontPixels);
      std::vector<std::string> captions;
      for (int i = 0; i < Rows * Columns; ++i)
      {
         std::string caption = "B";
         caption += std::to_string(i);
         captions.push_back(caption);
      }
      const unsigned char white[4] = {255, 255, 255, 255};
      std::vector<PlainTextVertex> vertices;
      for (int frame = 0; frame < frames; ++frame)
      {
         beginPlainFrame(Width, Height);
         glClearColor(0, 0, 0, 0);
         glClear(GL_COLOR_BUFFER_BIT);
         blendedUntextured(20, 40, 60);
         glRecti(0, 0, Width, Height);
         for (int i = 0; i < Rows * Columns; ++i)
         {
            const int x = (i % Columns) * CellWidth + 12;
            const int y = (i / Columns) * CellHeight + 4;
            blendedUntextured(0, 0, 200);
            glRecti(x, y, x + ButtonWidth, y + ButtonHeight);
            blendedUntextured(255, 255, 0);
            glBegin(GL_LINE_LOOP);
            glVertex2f(float(x) + 0.5f, float(y) + 0.5f);
            glVertex2f(float(x + ButtonWidth - 1) + 0.5f, float(y) + 0.5f);
            glVertex2f(float(x + ButtonWidth - 1) + 0.5f, float(y + ButtonHeight - 1) + 0.5f);
            glVertex2f(float(x) + 0.5f, float(y + ButtonHeight - 1) + 0.5f);
            glEnd();
            const std::string& caption = captions[size_t(i)];
            vertices.clear();
            addPlainText(font, caption, x + (ButtonWidth - plainTextWidth(font, caption)) / 2,
                         y + (ButtonHeight - font.height) / 2, white, vertices);
            drawPlainText(font, vertices);
         }
         SDL_GL_SwapWindow(window.window);
         glFinish();
      }
      releasePlainFont(font);
      closePlainWindow(window);
      return 0;
   }

   // ---- The driver ------------------------------------------------------------------------------

   // The game: the same screen as the plain program, frames drawn and swapped by the canvas.
   void writeGame(const fs::path& game, int frames)
   {
      fs::create_directories(game);
      std::ofstream out(game / "main.cs", std::ios::binary);
      out << "function resetCanvas() {}\n"
             "new GuiControlProfile(ScreenProfile) { opaque = false; fontType = \"Arial\"; fontSize = "
          << FontPixels
          << "; };\n"
             "new GuiControlProfile(ButtonProfile) { opaque = true; border = 1; fillColor = \"0 0 200\";"
             " borderColor = \"255 255 0\"; fontType = \"Arial\"; fontSize = "
          << FontPixels
          << "; fontColor = \"255 255 255\"; justify = \"center\"; };\n"
             "createCanvas(\"canvas\");\n"
             "setClearLayerColor(20, 40, 60);\n"
             "Canvas.cursorOff();\n"
             "%screen = new GuiControl() { profile = ScreenProfile; };\n"
             "for (%i = 0; %i < "
          << Rows * Columns
          << "; %i++)\n"
             "   %screen.add(new GuiButtonCtrl() { profile = ButtonProfile; text = \"B\" @ %i;\n"
             "      position = (%i % "
          << Columns << ") * " << CellWidth << " + 12 SPC mFloor(%i / " << Columns << ") * " << CellHeight
          << " + 4;\n"
             "      extent = \""
          << ButtonWidth << " " << ButtonHeight
          << "\"; });\n"
             "Canvas.setContent(%screen);\n"
             "for (%f = 0; %f < "
          << frames
          << "; %f++)\n"
             "   Canvas.repaint();\n"
             "quit();\n";
      if (!out)
      {
         benchFail("cannot write " + (game / "main.cs").string());
      }
   }
}

int main(int argc, char** argv)
{
   if (argc == 3 && std::strcmp(argv[1], "--plain") == 0)
   {
      return runPlain(std::atoi(argv[2]));
   }
   const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
   const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;
   const fs::path root = fs::absolute(fs::path(argv[0]).parent_path() / "canvas-bench");
   const std::vector<std::string> environment = gameEnvironment(root);
   const std::string self = fs::absolute(argv[0]).string();
   writeGame(root / "frames", frames);
   writeGame(root / "empty", 0);

   std::vector<double> engine;
   std::vector<double> engineEmpty;
   std::vector<double> plain;
   std::vector<double> plainEmpty;
   for (int i = 0; i < runs; ++i)
   {
      engine.push_back(runProcess({ORBRIX_EXECUTABLE, "-project", (root / "frames").string()}, environment,
                                  root / "engine-output.txt").seconds);
      plain.push_back(runProcess({self, "--plain", std::to_string(frames)}, environment, root / "plain-output.txt").seconds);
      engineEmpty.push_back(runProcess({ORBRIX_EXECUTABLE, "-project", (root / "empty").string()}, environment,
                                       root / "engine-output.txt").seconds);
      plainEmpty.push_back(runProcess({self, "--plain", "0"}, environment, root / "plain-output.txt").seconds);
   }
   const double engineFrame = (median(engine) - median(engineEmpty)) / frames;
   const double plainFrame = (median(plain) - median(plainEmpty)) / frames;
   std::printf("%d buttons, %d frames, %d runs (medians)\n", Rows * Columns, frames, runs);
   std::printf("%-8s %12s %12s %12s\n", "", "whole s", "no frames s", "frame ms");
   std::printf("%-8s %12.3f %12.3f %12.3f\n", "canvas", median(engine), median(engineEmpty), engineFrame * 1000);
   std::printf("%-8s %12.3f %12.3f %12.3f\n", "plain", median(plain), median(plainEmpty), plainFrame * 1000);
   std::printf("frame time ratio canvas/plain: %.2f (whole runs %.2f)\n", engineFrame / plainFrame,
               median(engine) / median(plain));
   return 0;
}
