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

#include <GL/gl.h>
#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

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

   struct Glyph
   {
      float u0, v0, u1, v1;
      int width, height, left, top, advance;
   };

   struct TextVertex
   {
      float x, y, u, v;
      unsigned char color[4];
   };

   // The printable ASCII glyphs of the face fontconfig gives for "Arial", in one alpha texture.
   struct Font
   {
      GLuint texture = 0;
      Glyph glyphs[128] = {};
      int ascent = 0;
      int height = 0;
   };

   Font loadFont()
   {
      FcInit();
      FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Arial"));
      FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result;
      FcPattern* match = FcFontMatch(nullptr, pattern, &result);
      FcChar8* file = nullptr;
      if (match == nullptr || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch)
      {
         benchFail("no font for Arial");
      }
      FT_Library library;
      FT_Face face;
      if (FT_Init_FreeType(&library) != 0 ||
          FT_New_Face(library, reinterpret_cast<const char*>(file), 0, &face) != 0)
      {
         benchFail("cannot open the font");
      }
      FT_Set_Pixel_Sizes(face, 0, FontPixels);

      constexpr int Sheet = 256;
      std::vector<unsigned char> pixels(Sheet * Sheet * 2, 0);
      Font font;
      font.ascent = int(face->size->metrics.ascender >> 6);
      font.height = int(face->size->metrics.height >> 6);
      int x = 0;
      int y = 0;
      int rowHeight = 0;
      for (int code = 32; code < 127; ++code)
      {
         if (FT_Load_Char(face, FT_ULong(code), FT_LOAD_RENDER) != 0)
         {
            continue;
         }
         const FT_Bitmap& bitmap = face->glyph->bitmap;
         if (x + int(bitmap.width) + 1 > Sheet)
         {
            x = 0;
            y += rowHeight + 1;
            rowHeight = 0;
         }
         for (unsigned row = 0; row < bitmap.rows; ++row)
         {
            for (unsigned column = 0; column < bitmap.width; ++column)
            {
               unsigned char* texel = &pixels[((y + int(row)) * Sheet + x + int(column)) * 2];
               texel[0] = 255;
               texel[1] = bitmap.buffer[row * unsigned(bitmap.pitch) + column];
            }
         }
         Glyph& glyph = font.glyphs[code];
         glyph = {float(x) / Sheet, float(y) / Sheet, float(x + int(bitmap.width)) / Sheet,
                  float(y + int(bitmap.rows)) / Sheet, int(bitmap.width), int(bitmap.rows),
                  face->glyph->bitmap_left, face->glyph->bitmap_top, int(face->glyph->advance.x >> 6)};
         x += int(bitmap.width) + 1;
         rowHeight = std::max(rowHeight, int(bitmap.rows));
      }
      FT_Done_Face(face);
      FT_Done_FreeType(library);
      FcPatternDestroy(match);
      FcPatternDestroy(pattern);

      glGenTextures(1, &font.texture);
      glBindTexture(GL_TEXTURE_2D, font.texture);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, Sheet, Sheet, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                   pixels.data());
      return font;
   }

   int textWidth(const Font& font, const std::string& text)
   {
      int width = 0;
      for (char c : text)
      {
         width += font.glyphs[int(c)].advance;
      }
      return width;
   }

   void blendedUntextured(unsigned char red, unsigned char green, unsigned char blue)
   {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDisable(GL_TEXTURE_2D);
      glColor4ub(red, green, blue, 255);
   }

   void drawText(const Font& font, const std::string& text, int x, int y, std::vector<TextVertex>& vertices)
   {
      vertices.clear();
      float pen = float(x);
      for (char c : text)
      {
         const Glyph& glyph = font.glyphs[int(c)];
         const float left = pen + float(glyph.left);
         const float top = float(y + font.ascent - glyph.top);
         const float right = left + float(glyph.width);
         const float bottom = top + float(glyph.height);
         vertices.push_back({left, top, glyph.u0, glyph.v0, {255, 255, 255, 255}});
         vertices.push_back({right, top, glyph.u1, glyph.v0, {255, 255, 255, 255}});
         vertices.push_back({right, bottom, glyph.u1, glyph.v1, {255, 255, 255, 255}});
         vertices.push_back({left, bottom, glyph.u0, glyph.v1, {255, 255, 255, 255}});
         pen += float(glyph.advance);
      }
      glDisable(GL_LIGHTING);
      glEnable(GL_TEXTURE_2D);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glEnableClientState(GL_VERTEX_ARRAY);
      glVertexPointer(2, GL_FLOAT, sizeof(TextVertex), &vertices[0].x);
      glEnableClientState(GL_COLOR_ARRAY);
      glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(TextVertex), &vertices[0].color);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(2, GL_FLOAT, sizeof(TextVertex), &vertices[0].u);
      glBindTexture(GL_TEXTURE_2D, font.texture);
      glDrawArrays(GL_QUADS, 0, GLsizei(vertices.size()));
      glDisableClientState(GL_VERTEX_ARRAY);
      glDisableClientState(GL_COLOR_ARRAY);
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      glDisable(GL_BLEND);
      glDisable(GL_TEXTURE_2D);
   }

   int runPlain(int frames)
   {
      if (SDL_Init(SDL_INIT_VIDEO) != 0)
      {
         benchFail(SDL_GetError());
      }
      SDL_Window* window = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width, Height,
                                            SDL_WINDOW_OPENGL);
      SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
      if (context == nullptr)
      {
         benchFail(SDL_GetError());
      }
      SDL_GL_SetSwapInterval(0);
      const Font font = loadFont();
      std::vector<std::string> captions;
      for (int i = 0; i < Rows * Columns; ++i)
      {
         std::string caption = "B";
         caption += std::to_string(i);
         captions.push_back(caption);
      }
      std::vector<TextVertex> vertices;
      for (int frame = 0; frame < frames; ++frame)
      {
         SDL_Event event;
         while (SDL_PollEvent(&event))
         {
         }
         glViewport(0, 0, Width, Height);
         glMatrixMode(GL_PROJECTION);
         glLoadIdentity();
         glOrtho(0, Width, Height, 0, 0, 1);
         glMatrixMode(GL_MODELVIEW);
         glLoadIdentity();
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
            drawText(font, captions[size_t(i)], x + (ButtonWidth - textWidth(font, captions[size_t(i)])) / 2,
                     y + (ButtonHeight - font.height) / 2, vertices);
         }
         SDL_GL_SwapWindow(window);
         glFinish();
      }
      glDeleteTextures(1, &font.texture);
      SDL_GL_DeleteContext(context);
      SDL_DestroyWindow(window);
      SDL_Quit();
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
