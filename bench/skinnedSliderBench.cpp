// Times the canvas drawing 200 of the game's bitmap sliders (20 rows of 10, each a stretched
// centre, two end caps, a fill and a knob) against a plain SDL2 and OpenGL program that draws
// the same textured quads, both as whole processes on the current X display (Xvfb in the
// benchmarks). Target: a frame at most 1.5 times the plain program's.
//
//    build-release/bench/bench_skinned_slider [runs] [frames]
//
// Each side runs runs times (5 by default) drawing frames frames (300 by default) and again
// drawing none, in turn; a frame's time is the difference of the medians divided by frames, so
// start-up and shutdown drop out of it.
//
//    build-release/bench/bench_skinned_slider --plain frames
//
// is the plain program itself. The game folder stays in slider-bench/ beside the benchmark.

#include <GL/gl.h>
#include <SDL.h>

#include "wholeProcessRuns.h"

#include <algorithm>
#include <array>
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

   // The grid has to fit this window: the last slider starts at x 912, y 726 and its right cap
   // ends at x 993, y 746.
   constexpr int Width = 1024;
   constexpr int Height = 768;
   constexpr int Rows = 20;
   constexpr int Columns = 10;
   constexpr int CellWidth = 100;
   constexpr int CellHeight = 38;
   constexpr int SliderWidth = 80;
   constexpr int SliderHeight = 20;

   // One solid-coloured texture for both sides: the plain program uploads it from memory, the game
   // loads it from a bitmap file.
   struct Image
   {
      // Becomes the bitmap's file name, without extension. The game script spells the same names
      // out, so a rename has to reach it too.
      const char* name;
      int width;
      int height;
      std::array<unsigned char, 3> color;
   };

   constexpr Image LeftEnd = {"left", 6, 20, {200, 0, 0}};
   constexpr Image RightEnd = {"right", 6, 20, {0, 200, 0}};
   constexpr Image Centre = {"centre", 4, 4, {0, 0, 200}};
   constexpr Image Fill = {"fill", 2, 6, {200, 200, 0}};
   constexpr Image Knob = {"knob", 10, 16, {255, 255, 255}};

   // ---- The plain program ---------------------------------------------------------------------

   GLuint upload(const Image& image)
   {
      std::vector<unsigned char> texels;
      for (int i = 0; i < image.width * image.height; ++i)
      {
         // Four bytes a texel keep each row a multiple of four bytes, as GL's default unpack
         // alignment expects.
         texels.insert(texels.end(), {image.color[0], image.color[1], image.color[2], 255});
      }
      GLuint name = 0;
      glGenTextures(1, &name);
      glBindTexture(GL_TEXTURE_2D, name);
      // GL's default minifying filter wants mipmaps; with the single level uploaded here the
      // texture would be incomplete.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   texels.data());
      return name;
   }

   // Stretches one texture over a pixel rectangle whose y grows downwards, as runPlain's
   // projection sets it up. Each call binds its texture and issues its own fan, so 200 sliders
   // make 1000 of them a frame.
   void quad(GLuint texture, int x, int y, int width, int height)
   {
      if (width <= 0 || height <= 0)
      {
         return;
      }
      glBindTexture(GL_TEXTURE_2D, texture);
      glColor4ub(255, 255, 255, 255);
      glBegin(GL_TRIANGLE_FAN);
      glTexCoord2f(0, 1);
      glVertex2f(float(x), float(y + height));
      glTexCoord2f(1, 1);
      glVertex2f(float(x + width), float(y + height));
      glTexCoord2f(1, 0);
      glVertex2f(float(x + width), float(y));
      glTexCoord2f(0, 0);
      glVertex2f(float(x), float(y));
      glEnd();
   }

   // With frames at 0 this still opens the window, uploads the textures and cleans up, which is
   // the baseline the driver subtracts.
   int runPlain(int frames)
   {
      if (SDL_Init(SDL_INIT_VIDEO) != 0)
      {
         benchFail(SDL_GetError());
      }
      SDL_Window* window = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width,
                                            Height, SDL_WINDOW_OPENGL);
      SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
      if (context == nullptr)
      {
         benchFail(SDL_GetError());
      }
      // Otherwise a swap could wait for the display's refresh, and the frame time would measure
      // that wait instead of the drawing.
      SDL_GL_SetSwapInterval(0);
      const GLuint left = upload(LeftEnd);
      const GLuint right = upload(RightEnd);
      const GLuint centre = upload(Centre);
      const GLuint fill = upload(Fill);
      const GLuint knob = upload(Knob);
      // The thumb as the slider places it at 0.5: a knob-wide thumb, shifted by half its width.
      const int inset = Knob.width / 2;
      // (80 - 10) / 2 is 35, less half a knob gives 30. With the inset added and half a knob taken
      // off below, the knob covers x + 30 to x + 40.
      const int thumbX = (SliderWidth - Knob.width) / 2 - Knob.width / 2;
      const int thumbY = SliderHeight / 2 - Knob.height / 2;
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
         // Texturing is switched off at the end of each frame, so it has to be enabled again here.
         glEnable(GL_TEXTURE_2D);
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
         glEnable(GL_BLEND);
         glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
         for (int i = 0; i < Rows * Columns; ++i)
         {
            // Slider 23, for example, is in column 3 of row 2, at x 312 and y 80. The 12 and the 4
            // are literals in writeGame's script as well and must change in both places.
            const int x = (i % Columns) * CellWidth + 12;
            const int y = (i / Columns) * CellHeight + 4;
            // The texels are opaque, so the order decides what shows: the fill covers the centre,
            // and the knob, drawn last, covers the fill's end.
            quad(centre, x, y, SliderWidth - Knob.width / 2, SliderHeight);
            quad(left, x - LeftEnd.width, y, LeftEnd.width, SliderHeight);
            quad(right, x + SliderWidth - Knob.width / 2, y, RightEnd.width, SliderHeight);
            // 5 + 30 + 5 makes the fill 40 wide, half the slider, ending at the knob's right edge.
            quad(fill, x, y + SliderHeight / 2 - Fill.height / 2, inset + thumbX + Knob.width / 2,
                 Fill.height);
            quad(knob, x + inset + thumbX - Knob.width / 2, y + thumbY, Knob.width, Knob.height);
         }
         glDisable(GL_TEXTURE_2D);
         SDL_GL_SwapWindow(window);
         // Waits until GL has completed the frame, so that its cost is not left queued behind the
         // loop.
         glFinish();
      }
      const GLuint textures[] = {left, right, centre, fill, knob};
      // Needs the context still current, so it comes before the context and window are destroyed.
      // The 5 must match the array.
      glDeleteTextures(5, textures);
      SDL_GL_DeleteContext(context);
      SDL_DestroyWindow(window);
      SDL_Quit();
      return 0;
   }

   // ---- The driver ------------------------------------------------------------------------------

   void putLE(std::ofstream& out, unsigned value, int bytes)
   {
      // Lowest byte first, whatever the machine's own order: 54 in 4 bytes comes out as 54, 0, 0,
      // 0. With a 32-bit unsigned, bytes must not exceed 4, or the shift is undefined.
      for (int i = 0; i < bytes; ++i)
      {
         out.put(char((value >> (8 * i)) & 0xFF));
      }
   }

   // A 24-bit BMP of the image's colour.
   void writeBitmap(const fs::path& file, const Image& image)
   {
      // BMP rows are padded to a multiple of four bytes: 6 pixels take 18 bytes, rounded up to 20,
      // while 4 pixels take 12 and need no padding.
      const unsigned rowBytes = unsigned(image.width * 3 + 3) & ~3u;
      const unsigned pixelBytes = rowBytes * unsigned(image.height);
      std::ofstream out(file, std::ios::binary);
      out.write("BM", 2);
      putLE(out, 54 + pixelBytes, 4);
      putLE(out, 0, 4);
      putLE(out, 54, 4);
      putLE(out, 40, 4);
      putLE(out, unsigned(image.width), 4);
      putLE(out, unsigned(image.height), 4);
      putLE(out, 1, 2);
      putLE(out, 24, 2);
      putLE(out, 0, 4);
      putLE(out, pixelBytes, 4);
      putLE(out, 2835, 4);
      putLE(out, 2835, 4);
      putLE(out, 0, 4);
      putLE(out, 0, 4);
      for (int y = 0; y < image.height; ++y)
      {
         unsigned written = 0;
         for (int x = 0; x < image.width; ++x, written += 3)
         {
            // BMP stores blue first, so the colour goes out in reverse.
            out.put(char(image.color[2])).put(char(image.color[1])).put(char(image.color[0]));
         }
         for (; written < rowBytes; ++written)
         {
            out.put('\0');
         }
      }
      if (!out)
      {
         benchFail("cannot write " + file.string());
      }
   }

   // The game: the same screen as the plain program, frames drawn and swapped by the canvas.
   void writeGame(const fs::path& game, int frames)
   {
      // Must come first, because opening a file stream does not create missing folders.
      fs::create_directories(game / "looks");
      for (const Image& image : {LeftEnd, RightEnd, Centre, Fill, Knob})
      {
         writeBitmap(game / "looks" / (std::string(image.name) + ".bmp"), image);
      }
      std::ofstream out(game / "main.cs", std::ios::binary);
      // The script repeats the plain program's layout, and its value of 0.5 matches the knob
      // position worked out there. All sliders are built before the repaint loop, so with frames
      // at 0 only the repaints are left out.
      out
         << "function resetCanvas() {}\n"
            "new GuiControlProfile(ScreenProfile) { opaque = false; };\n"
            "createCanvas(\"canvas\");\n"
            "Canvas.cursorOff();\n"
            "%screen = new GuiControl() { profile = ScreenProfile; };\n"
            "for (%i = 0; %i < "
         << Rows * Columns
         << "; %i++)\n"
            "   %screen.add(new DadEruzaRuzode() { profile = ScreenProfile; value = 0.5;\n"
            "      lEndImage = \"looks/left\"; rEndImage = \"looks/right\"; centerImage = \"looks/centre\";\n"
            "      fillImage = \"looks/fill\"; knobImage = \"looks/knob\";\n"
            "      position = (%i % "
         << Columns << ") * " << CellWidth << " + 12 SPC mFloor(%i / " << Columns << ") * " << CellHeight
         << " + 4;\n"
            "      extent = \""
         << SliderWidth << " " << SliderHeight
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
   // Tested before the arguments are read as numbers, because the driver starts this same program
   // in plain mode for its comparison runs.
   if (argc == 3 && std::strcmp(argv[1], "--plain") == 0)
   {
      return runPlain(std::atoi(argv[2]));
   }
   // atoi gives 0 for text that is not a number; the floor of 1 leaves the medians at least one
   // sample and keeps the divisor frames above zero.
   const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
   const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;
   const fs::path root = fs::absolute(fs::path(argv[0]).parent_path() / "slider-bench");
   const std::vector<std::string> environment = gameEnvironment(root);
   const std::string self = fs::absolute(argv[0]).string();
   writeGame(root / "frames", frames);
   writeGame(root / "empty", 0);

   std::vector<double> engine;
   std::vector<double> engineEmpty;
   std::vector<double> plain;
   std::vector<double> plainEmpty;
   // The four programs take turns within each pass, so a slow drift in the machine's load touches
   // them alike.
   for (int i = 0; i < runs; ++i)
   {
      engine.push_back(runProcess({ORBRIX_EXECUTABLE, "-project", (root / "frames").string()}, environment,
                                  root / "engine-output.txt")
                          .seconds);
      plain.push_back(
         runProcess({self, "--plain", std::to_string(frames)}, environment, root / "plain-output.txt")
            .seconds);
      engineEmpty.push_back(runProcess({ORBRIX_EXECUTABLE, "-project", (root / "empty").string()},
                                       environment, root / "engine-output.txt")
                               .seconds);
      plainEmpty.push_back(
         runProcess({self, "--plain", "0"}, environment, root / "plain-output.txt").seconds);
   }
   // Medians of 1.3 s and 0.7 s over 300 frames, say, give 0.6 / 300 = 0.002 s, printed as 2 ms.
   const double engineFrame = (median(engine) - median(engineEmpty)) / frames;
   const double plainFrame = (median(plain) - median(plainEmpty)) / frames;
   const double ratio = engineFrame / plainFrame;
   std::printf("%d sliders, %d frames, %d runs (medians)\n", Rows * Columns, frames, runs);
   std::printf("%-8s %12s %12s %12s\n", "", "whole s", "no frames s", "frame ms");
   std::printf("%-8s %12.3f %12.3f %12.3f\n", "canvas", median(engine), median(engineEmpty),
               engineFrame * 1000);
   std::printf("%-8s %12.3f %12.3f %12.3f\n", "plain", median(plain), median(plainEmpty), plainFrame * 1000);
   // The verdict is only printed: the exit status stays 0 even when it says SLOW.
   std::printf("frame time ratio canvas/plain: %.2f (target <= 1.50) %s\n", ratio,
               ratio <= 1.5 ? "ok" : "SLOW");
   return 0;
}
