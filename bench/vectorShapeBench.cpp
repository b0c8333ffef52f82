// Times 2,000 octagons 20 pixels wide, each filled and outlined, drawn by the canvas as vector
// shapes against LÖVE drawing the same polygons with love.graphics.polygon (fill, then line) and
// against a plain SDL2 and OpenGL program drawing a GL_POLYGON and a line loop per shape, all as
// whole processes on the current X display (Xvfb in the benchmarks):
//
//    build-release/bench/bench_vector_shapes [runs] [frames]
//
// Each side runs runs times (5 by default) drawing frames frames (200 by default) and again
// drawing none, in turn; a frame's time is the difference of the medians divided by frames, so
// start-up and shutdown drop out of it.
//
//    build-release/bench/bench_vector_shapes --plain frames
//
// is the plain program itself. The game and LÖVE folders stay in vector-shape-bench/ beside the
// benchmark, for profiling one side alone.

#include "frameTimeRuns.h"
#include "plainGlText.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
   namespace fs = std::filesystem;

   constexpr int Width = 1024;
   constexpr int Height = 768;
   constexpr int Shapes = 2000;
   constexpr int Columns = 50;
   constexpr int ShapeSize = 20;
   constexpr int Corners = 8;

   // The centre of shape i on the screen.
   int shapeX(int i)
   {
      return (i % Columns) * 20 + 22;
   }

   int shapeY(int i)
   {
      return (i / Columns) * 19 + 14;
   }

   // The octagon's corners around its centre, as the engine's regular polygon places them.
   std::vector<float> octagon()
   {
      std::vector<float> points;
      float angle = float(M_PI) / Corners;
      const float step = 2.0f * float(M_PI) / Corners;
      for (int i = 0; i < Corners; ++i)
      {
         angle += step;
         points.push_back(std::cos(angle) * ShapeSize / 2);
         points.push_back(std::sin(angle) * ShapeSize / 2);
      }
      return points;
   }

   // ---- The plain program ---------------------------------------------------------------------

   int runPlain(int frames)
   {
      PlainWindow window = openPlainWindow(Width, Height);
      const std::vector<float> corners = octagon();
      for (int frame = 0; frame < frames; ++frame)
      {
         beginPlainFrame(Width, Height);
         glClearColor(0, 0, 0, 0);
         glClear(GL_COLOR_BUFFER_BIT);
         glDisable(GL_TEXTURE_2D);
         glEnable(GL_BLEND);
         glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
         for (int i = 0; i < Shapes; ++i)
         {
            const float x = float(shapeX(i));
            const float y = float(shapeY(i));
            glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
            glBegin(GL_POLYGON);
            for (int c = 0; c < Corners; ++c)
            {
               glVertex2f(x + corners[2 * c], y + corners[2 * c + 1]);
            }
            glEnd();
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            glBegin(GL_LINE_LOOP);
            for (int c = 0; c < Corners; ++c)
            {
               glVertex2f(x + corners[2 * c], y + corners[2 * c + 1]);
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

   // The game: the shapes in the background scene, which the window's camera shows one world
   // unit to a pixel, centred on the window.
   void writeGame(const fs::path& game, int frames)
   {
      writeFile(game / "main.cs",
                frameGameScript(
                   "shapes",
                   "for (%i = 0; %i < " + std::to_string(Shapes) +
                      "; %i++)\n"
                      "{\n"
                      "   %shape = new o2dShapeVector() { scenegraph = BackgroundSceneGraph; size = \"" +
                      std::to_string(ShapeSize) + " " + std::to_string(ShapeSize) +
                      "\"; };\n"
                      "   %shape.position = (%i % " +
                      std::to_string(Columns) + ") * 20 + " + std::to_string(22 - Width / 2) +
                      " SPC mFloor(%i / " + std::to_string(Columns) + ") * 19 + " +
                      std::to_string(14 - Height / 2) +
                      ";\n"
                      "   %shape.setPolyPrimitive(" +
                      std::to_string(Corners) +
                      ");\n"
                      "   %shape.setFillMode(true);\n"
                      "}\n",
                   frames));
   }

   // LÖVE: the same polygons, each filled then outlined; frames comes on its command line.
   void writeLove(const fs::path& folder)
   {
      writeFile(folder / "conf.lua", loveConf(Width, Height));
      writeFile(folder / "main.lua",
                "local frames, drawn, shapes = 0, 0, {}\n"
                "function love.load(args)\n"
                "   frames = tonumber(args[1])\n"
                "   for i = 0, " +
                   std::to_string(Shapes - 1) +
                   " do\n"
                   "      local x, y = (i % 50) * 20 + 22, math.floor(i / 50) * 19 + 14\n"
                   "      local points, angle, step = {}, math.pi / 8, 2 * math.pi / 8\n"
                   "      for c = 1, 8 do\n"
                   "         angle = angle + step\n"
                   "         points[#points + 1] = x + math.cos(angle) * 10\n"
                   "         points[#points + 1] = y + math.sin(angle) * 10\n"
                   "      end\n"
                   "      shapes[i + 1] = points\n"
                   "   end\n"
                   "end\n"
                   "function love.update()\n"
                   "   if drawn >= frames then love.event.quit() end\n"
                   "end\n"
                   "function love.draw()\n"
                   "   for i = 1, #shapes do\n"
                   "      love.graphics.setColor(0.5, 0.5, 0.5, 1)\n"
                   "      love.graphics.polygon(\"fill\", shapes[i])\n"
                   "      love.graphics.setColor(1, 1, 1, 1)\n"
                   "      love.graphics.polygon(\"line\", shapes[i])\n"
                   "   end\n"
                   "   drawn = drawn + 1\n"
                   "end\n");
   }
}

int main(int argc, char** argv)
{
   return runLoveFrameBench(
      argc, argv,
      {"vector-shape-bench", std::to_string(Shapes) + " octagons", writeGame, writeLove, runPlain});
}
