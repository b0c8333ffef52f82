// Times 10,000 static sprites of 16 x 16 pixels, showing the 16 frames of one CELL image map,
// drawn by the canvas against LÖVE drawing the same quads of one image with love.graphics.draw
// and against a plain SDL2 and OpenGL program drawing them from one texture in one GL_QUADS run,
// all as whole processes on the current X display (Xvfb in the benchmarks):
//
//    build-release/bench/bench_sprites [runs] [frames]
//
// Each side runs runs times (5 by default) drawing frames frames (200 by default) and again
// drawing none, in turn; a frame's time is the difference of the medians divided by frames, so
// start-up and shutdown drop out of it.
//
//    build-release/bench/bench_sprites --plain frames
//
// is the plain program itself. The game and LÖVE folders stay in sprite-bench/ beside the
// benchmark, for profiling one side alone.

#include "frameTimeRuns.h"
#include "plainGlText.h"
#include "support/imageFiles.h"

#include <filesystem>
#include <string>

namespace
{
   namespace fs = std::filesystem;

   constexpr int Width = 1024;
   constexpr int Height = 768;
   constexpr int Sprites = 10000;
   constexpr int Columns = 100;
   constexpr int SpriteSize = 16;
   constexpr int SheetSize = 64;
   constexpr int CellsPerRow = SheetSize / SpriteSize;

   // The top-left corner of sprite i on the screen.
   int spriteX(int i)
   {
      return (i % Columns) * 10 + 12;
   }

   int spriteY(int i)
   {
      return (i / Columns) * 7 + 10;
   }

   // A 64 x 64 RGBA sheet of 16 cells, each a colour of its own.
   std::string sheetTexels()
   {
      std::string texels;
      for (int y = 0; y < SheetSize; ++y)
      {
         for (int x = 0; x < SheetSize; ++x)
         {
            const int cell = (y / SpriteSize) * CellsPerRow + x / SpriteSize;
            texels += char(cell * 16);
            texels += char(255 - cell * 16);
            texels += char((cell % 4) * 64);
            texels += char(255);
         }
      }
      return texels;
   }

   // ---- The plain program ---------------------------------------------------------------------

   int runPlain(int frames)
   {
      PlainWindow window = openPlainWindow(Width, Height);
      const GLuint texture = plainTexture(SheetSize, SheetSize, sheetTexels());
      const float cell = float(SpriteSize) / float(SheetSize);
      for (int frame = 0; frame < frames; ++frame)
      {
         beginPlainFrame(Width, Height);
         glClearColor(0, 0, 0, 0);
         glClear(GL_COLOR_BUFFER_BIT);
         glEnable(GL_TEXTURE_2D);
         glEnable(GL_BLEND);
         glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
         glColor4ub(255, 255, 255, 255);
         glBegin(GL_QUADS);
         for (int i = 0; i < Sprites; ++i)
         {
            const float u = float(i % 16 % CellsPerRow) * cell;
            const float v = float(i % 16 / CellsPerRow) * cell;
            const float x = float(spriteX(i));
            const float y = float(spriteY(i));
            glTexCoord2f(u, v);
            glVertex2f(x, y);
            glTexCoord2f(u + cell, v);
            glVertex2f(x + SpriteSize, y);
            glTexCoord2f(u + cell, v + cell);
            glVertex2f(x + SpriteSize, y + SpriteSize);
            glTexCoord2f(u, v + cell);
            glVertex2f(x, y + SpriteSize);
         }
         glEnd();
         SDL_GL_SwapWindow(window.window);
         glFinish();
      }
      glDeleteTextures(1, &texture);
      closePlainWindow(window);
      return 0;
   }

   // ---- The driver ------------------------------------------------------------------------------

   // The game: the sprites in the background scene, which the window's camera shows one world
   // unit to a pixel, centred on the window.
   void writeGame(const fs::path& game, int frames)
   {
      writeFile(game / "cells.png", imageFiles::png(SheetSize, SheetSize, 6, sheetTexels()));
      writeFile(game / "main.cs",
                frameGameScript(
                   "sprites",
                   "datablock o2dImageMapDatablock(Cells) { imageName = \"cells\"; cellWidth = " +
                      std::to_string(SpriteSize) + "; cellHeight = " + std::to_string(SpriteSize) +
                      "; filterMode = NONE; };\n"
                      "for (%i = 0; %i < " +
                      std::to_string(Sprites) +
                      "; %i++)\n"
                      "{\n"
                      "   %sprite = new o2dStaticSprite() { scenegraph = BackgroundSceneGraph; size = \"" +
                      std::to_string(SpriteSize) + " " + std::to_string(SpriteSize) +
                      "\"; };\n"
                      "   %sprite.position = (%i % " +
                      std::to_string(Columns) + ") * 10 + " +
                      std::to_string(12 + SpriteSize / 2 - Width / 2) + " SPC mFloor(%i / " +
                      std::to_string(Columns) + ") * 7 + " +
                      std::to_string(10 + SpriteSize / 2 - Height / 2) +
                      ";\n"
                      "   %sprite.setImageMap(Cells, %i % 16);\n"
                      "}\n",
                   frames));
   }

   // LÖVE: the same quads of one image, drawn one by one; frames comes on its command line.
   void writeLove(const fs::path& folder)
   {
      writeFile(folder / "cells.png", imageFiles::png(SheetSize, SheetSize, 6, sheetTexels()));
      writeFile(folder / "conf.lua", loveConf(Width, Height));
      writeFile(
         folder / "main.lua",
         "local frames, drawn, image, quads = 0, 0, nil, {}\n"
         "function love.load(args)\n"
         "   frames = tonumber(args[1])\n"
         "   image = love.graphics.newImage(\"cells.png\")\n"
         "   image:setFilter(\"nearest\", \"nearest\")\n"
         "   for i = 0, 15 do\n"
         "      quads[i] = love.graphics.newQuad((i % 4) * 16, math.floor(i / 4) * 16, 16, 16, 64, 64)\n"
         "   end\n"
         "end\n"
         "function love.update()\n"
         "   if drawn >= frames then love.event.quit() end\n"
         "end\n"
         "function love.draw()\n"
         "   for i = 0, " +
            std::to_string(Sprites - 1) +
            " do\n"
            "      love.graphics.draw(image, quads[i % 16], (i % 100) * 10 + 12, math.floor(i / 100) * 7 + "
            "10)\n"
            "   end\n"
            "   drawn = drawn + 1\n"
            "end\n");
   }
}

int main(int argc, char** argv)
{
   return runLoveFrameBench(
      argc, argv, {"sprite-bench", std::to_string(Sprites) + " sprites", writeGame, writeLove, runPlain});
}
