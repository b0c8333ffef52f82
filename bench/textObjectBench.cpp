// Times 1,000 text objects of 16 characters in DejaVu Sans at 16 pixels, drawn by the canvas,
// against LÖVE printing the same texts with love.graphics.print in the same font file and size,
// and against a plain SDL2 and OpenGL program drawing the same glyph quads from one FreeType
// atlas, all as whole processes on the current X display (Xvfb in the benchmarks):
//
//    build-release/bench/bench_text_objects [runs] [frames]
//
// Each side runs runs times (5 by default) drawing frames frames (200 by default) and again
// drawing none, in turn; a frame's time is the difference of the medians divided by frames, so
// start-up, the objects' one layout and shutdown drop out of it.
//
//    build-release/bench/bench_text_objects --plain frames
//
// is the plain program itself. The game and LÖVE folders stay in text-object-bench/ beside the
// benchmark, for profiling one side alone.

#include "frameTimeRuns.h"
#include "plainGlText.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
   namespace fs = std::filesystem;

   constexpr int Width = 1024;
   constexpr int Height = 768;
   constexpr int Texts = 1000;
   constexpr int Columns = 8;
   constexpr int FontPixels = 16;
   const char* const Face = "DejaVu Sans";
   const char* const FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

   // The top-left corner of text i on the screen.
   int textX(int i)
   {
      return (i % Columns) * 126 + 8;
   }

   int textY(int i)
   {
      return (i / Columns) * 6;
   }

   // Sixteen characters: "Text object " and the number in four digits.
   std::string textOf(int i)
   {
      char text[32];
      std::snprintf(text, sizeof(text), "Text object %04d", i);
      return text;
   }

   // ---- The plain program ---------------------------------------------------------------------

   int runPlain(int frames)
   {
      PlainWindow window = openPlainWindow(Width, Height);
      PlainFont font = loadPlainFont(Face, FontPixels);
      const unsigned char white[4] = {255, 255, 255, 255};
      for (int frame = 0; frame < frames; ++frame)
      {
         beginPlainFrame(Width, Height);
         glClearColor(0, 0, 0, 0);
         glClear(GL_COLOR_BUFFER_BIT);
         glEnable(GL_TEXTURE_2D);
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
         glEnable(GL_BLEND);
         glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
         glBindTexture(GL_TEXTURE_2D, font.texture);
         glColor4ubv(white);
         // One quad run per text, as the engine draws one per object.
         for (int i = 0; i < Texts; ++i)
         {
            std::vector<PlainTextVertex> quads;
            addPlainText(font, textOf(i), textX(i), textY(i), white, quads);
            glBegin(GL_QUADS);
            for (const PlainTextVertex& vertex : quads)
            {
               glTexCoord2f(vertex.u, vertex.v);
               glVertex2f(vertex.x, vertex.y);
            }
            glEnd();
         }
         SDL_GL_SwapWindow(window.window);
         glFinish();
      }
      releasePlainFont(font);
      closePlainWindow(window);
      return 0;
   }

   // ---- The driver ------------------------------------------------------------------------------

   // The game: the texts in the background scene, which the window's camera shows one world unit
   // to a pixel, centred on the window. Each text fits its object, keeping its left edge and top.
   void writeGame(const fs::path& game, int frames)
   {
      writeFile(
         game / "main.cs",
         frameGameScript(
            "texts",
            "for (%i = 0; %i < " + std::to_string(Texts) +
               "; %i++)\n"
               "{\n"
               "   %text = new o2dTextObject() { size = \"1 " +
               std::to_string(FontPixels) + "\"; lineHeight = " + std::to_string(FontPixels) +
               "; aspectRatio = 1; font = \"" + Face + "\"; fontSizes = " + std::to_string(FontPixels) +
               "; };\n"
               "   %text.position = (%i % " +
               std::to_string(Columns) + ") * 126 + " + std::to_string(8 - Width / 2) + " SPC mFloor(%i / " +
               std::to_string(Columns) + ") * 6 + " + std::to_string(FontPixels / 2 - Height / 2) +
               ";\n"
               "   %text.text = \"Text object \" @ getSubStr(10000 + %i, 1, 4);\n"
               "   %text.scenegraph = BackgroundSceneGraph;\n"
               "}\n",
            frames));
   }

   // LÖVE: the same texts printed one by one; frames comes on its command line. LÖVE reads files
   // only inside its game folder, so the font file is copied there.
   void writeLove(const fs::path& folder)
   {
      fs::create_directories(folder);
      fs::copy_file(FontFile, folder / "DejaVuSans.ttf", fs::copy_options::overwrite_existing);
      writeFile(folder / "conf.lua", loveConf(Width, Height));
      writeFile(folder / "main.lua",
                "local frames, drawn, texts = 0, 0, {}\n"
                "function love.load(args)\n"
                "   frames = tonumber(args[1])\n"
                "   love.graphics.setFont(love.graphics.newFont(\"DejaVuSans.ttf\", " + std::to_string(FontPixels) +
                   "))\n"
                   "   for i = 0, " +
                   std::to_string(Texts - 1) +
                   " do texts[i] = string.format(\"Text object %04d\", i) end\n"
                   "end\n"
                   "function love.update()\n"
                   "   if drawn >= frames then love.event.quit() end\n"
                   "end\n"
                   "function love.draw()\n"
                   "   for i = 0, " +
                   std::to_string(Texts - 1) +
                   " do\n"
                   "      love.graphics.print(texts[i], (i % " +
                   std::to_string(Columns) + ") * 126 + 8, math.floor(i / " + std::to_string(Columns) +
                   ") * 6)\n"
                   "   end\n"
                   "   drawn = drawn + 1\n"
                   "end\n");
   }
}

int main(int argc, char** argv)
{
   return runLoveFrameBench(argc, argv,
                            {"text-object-bench", std::to_string(Texts) + " texts of 16 characters", writeGame,
                             writeLove, runPlain});
}
