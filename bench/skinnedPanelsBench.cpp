// Times the game's skinned panels as whole processes on the current X display (Xvfb in the
// benchmarks): 30 tiled dialogs of 256 x 192 pixels from a nine-frame skin of 16 x 16 frames and a
// skinned scroll control holding 40 sprites, each in a control of its own, against a plain SDL2
// and OpenGL program drawing the same textured quads. Target: a frame at most 1.5 times the plain
// program's.
//
//    build-release/bench/bench_skinned_panels [runs] [frames]
//
// Each side runs runs times (5 by default) drawing frames frames (300 by default) and again drawing
// none, in turn; a frame's time is the difference of the medians divided by frames.
//
//    build-release/bench/bench_skinned_panels --plain frames
//
// is the plain program itself. The games stay in panels-bench/ beside the benchmark.

#include "frameTimeRuns.h"
#include "plainGlText.h"
#include "support/imageFiles.h"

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
   // Thirty dialogs in six columns make five rows. The last one starts at (640, 448) and ends at
   // (896, 640), so the grid fits the window and stays above the shelf at y 700.
   constexpr int Dialogs = 30;
   constexpr int DialogColumns = 6;
   // Both sizes are whole multiples of Frame, 16 frames across and 12 down, so the plain program's
   // tiling needs no cut frames. Keep them so when changing either.
   constexpr int DialogWidth = 256;
   constexpr int DialogHeight = 192;
   // The steps are smaller than the dialogs, so neighbours overlap by 128 pixels across and 80
   // down, and much of the window is painted more than once.
   constexpr int DialogStepX = 128;
   constexpr int DialogStepY = 112;
   constexpr int Frame = 16;
   constexpr int SkinFrames = 9;
   constexpr int Sprites = 40;
   constexpr int SpriteSize = 16;
   constexpr int SpriteStep = 24;
   constexpr int ShelfX = 40;
   constexpr int ShelfY = 700;
   constexpr int ShelfWidth = 940;
   constexpr int ShelfHeight = 20;
   constexpr int Button = 8;

   // One row of frames, each a colour of its own.
   std::string rowTexels(int frames, int width, int height)
   {
      std::string texels;
      // Texels are written a whole pixel row at a time across every frame, which places the frames
      // side by side in one strip rather than one after another.
      for (int y = 0; y < height; ++y)
      {
         for (int x = 0; x < frames * width; ++x)
         {
            // The column picks the frame: with 16-pixel frames, x = 35 falls in frame 2, whose
            // colour is red 50, green 205, blue 0. Blue alternates between 0 and 200 from one
            // frame to the next.
            const int frame = x / width;
            texels += char(frame * 25);
            texels += char(255 - frame * 25);
            texels += char(frame % 2 * 200);
            texels += char(255);
         }
      }
      return texels;
   }

   int dialogX(int dialog)
   {
      // Dialogs fill a row before moving down: dialog 8 is in column 2 of row 1, so it lies at
      // (256, 112). The script in writeGame repeats this formula and the one in dialogY, and must
      // change with them.
      return (dialog % DialogColumns) * DialogStepX;
   }

   int dialogY(int dialog)
   {
      return (dialog / DialogColumns) * DialogStepY;
   }

   // ---- The plain program -----------------------------------------------------------------------

   void quad(int frame, int frames, int x, int y, int width, int height)
   {
      // The strip is one frame high, so only u selects the frame while v spans the full 0 to 1.
      // Frame 4 of 9 covers u from 4/9 to 5/9.
      const float u0 = float(frame) / float(frames);
      const float u1 = float(frame + 1) / float(frames);
      // The corners go round the outline, as GL_QUADS needs. The caller must have bound the
      // texture and called glBegin already, since this only emits vertices.
      glTexCoord2f(u0, 0.0f);
      glVertex2f(float(x), float(y));
      glTexCoord2f(u1, 0.0f);
      glVertex2f(float(x + width), float(y));
      glTexCoord2f(u1, 1.0f);
      glVertex2f(float(x + width), float(y + height));
      glTexCoord2f(u0, 1.0f);
      glVertex2f(float(x), float(y + height));
   }

   // The nine frames as the dialog lays them: corners, edges stepping along the sides, the centre.
   void dialogQuads(int x, int y)
   {
      // These are the left edge of the last column and the top edge of the last row: for a dialog
      // at (0, 0) they are 240 and 176. The loops stop short of them, leaving the corners to their
      // own quads.
      const int right = x + DialogWidth - Frame;
      const int bottom = y + DialogHeight - Frame;
      quad(0, SkinFrames, x, y, Frame, Frame);
      // The top and bottom edges share a loop as both have 14 steps, from 16 to 224 in a dialog at
      // x 0. The sides below take 10 steps each.
      for (int px = x + Frame; px < right; px += Frame)
      {
         quad(1, SkinFrames, px, y, Frame, Frame);
         quad(7, SkinFrames, px, bottom, Frame, Frame);
      }
      quad(2, SkinFrames, right, y, Frame, Frame);
      for (int py = y + Frame; py < bottom; py += Frame)
      {
         quad(3, SkinFrames, x, py, Frame, Frame);
         quad(5, SkinFrames, right, py, Frame, Frame);
      }
      quad(6, SkinFrames, x, bottom, Frame, Frame);
      quad(8, SkinFrames, right, bottom, Frame, Frame);
      // The centre takes 14 x 10 = 140 quads. With 4 corners, 28 for top and bottom and 20 for the
      // sides, a dialog is 192 quads, exactly 16 x 12 cells with none drawn twice.
      for (int px = x + Frame; px < right; px += Frame)
      {
         for (int py = y + Frame; py < bottom; py += Frame)
         {
            quad(4, SkinFrames, px, py, Frame, Frame);
         }
      }
   }

   int runPlain(int frames)
   {
      // The window comes first because the texture calls need its GL context. With frames at 0 the
      // loop is skipped but the window and textures are still made and freed, and that is the
      // start-up cost to be subtracted.
      PlainWindow window = openPlainWindow(Width, Height);
      const GLuint skin = plainTexture(SkinFrames * Frame, Frame, rowTexels(SkinFrames, Frame, Frame));
      const GLuint sprite = plainTexture(SpriteSize, SpriteSize, rowTexels(1, SpriteSize, SpriteSize));
      const GLuint buttons = plainTexture(16 * Button, Button, rowTexels(16, Button, Button));
      for (int frame = 0; frame < frames; ++frame)
      {
         beginPlainFrame(Width, Height);
         glClearColor(0, 0, 0, 0);
         glClear(GL_COLOR_BUFFER_BIT);
         glEnable(GL_TEXTURE_2D);
         glEnable(GL_BLEND);
         // The texels all have alpha 255, so blending yields the source colour unchanged, though
         // the driver still runs with blending enabled.
         glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
         glColor4ub(255, 255, 255, 255);
         // A texture cannot be bound between glBegin and glEnd, so the quads are grouped in one
         // batch for each texture. The dialog batch alone holds 30 x 192 = 5,760 quads.
         glBindTexture(GL_TEXTURE_2D, skin);
         glBegin(GL_QUADS);
         for (int dialog = 0; dialog < Dialogs; ++dialog)
         {
            // No depth test is enabled here, so order decides what shows: each dialog covers the
            // parts of earlier ones that it overlaps.
            dialogQuads(dialogX(dialog), dialogY(dialog));
         }
         glEnd();
         glBindTexture(GL_TEXTURE_2D, buttons);
         glBegin(GL_QUADS);
         // The two buttons stand 2 pixels outside the shelf, at x 30 and 982. The game reaches the
         // same places through the offsets -10 and 942, counted from the shelf's left edge.
         quad(3, 16, ShelfX - Button - 2, ShelfY, Button, Button);
         quad(4, 16, ShelfX + ShelfWidth + 2, ShelfY, Button, Button);
         glEnd();
         glBindTexture(GL_TEXTURE_2D, sprite);
         glBegin(GL_QUADS);
         for (int i = 0; i < Sprites; ++i)
         {
            // The sprite texture is a single frame, so frame 0 of 1 maps all of it. Sprite 2 lands
            // at x 88, which is the shelf's 40 plus two steps of 24.
            quad(0, 1, ShelfX + i * SpriteStep, ShelfY, SpriteSize, SpriteSize);
         }
         glEnd();
         glDisable(GL_TEXTURE_2D);
         SDL_GL_SwapWindow(window.window);
         // Waits until the frame's GL work is finished, so its cost falls inside this process's
         // run time instead of queueing up across frames.
         glFinish();
      }
      const GLuint textures[] = {skin, sprite, buttons};
      // The textures are deleted while the context still exists, before the window is closed.
      glDeleteTextures(3, textures);
      closePlainWindow(window);
      return 0;
   }

   // ---- The game --------------------------------------------------------------------------------

   void writeGame(const fs::path& game, int frames)
   {
      // The images come from the same rowTexels calls as the plain program's textures, so both
      // sides draw identical pixels.
      writeFile(game / "skin.png", imageFiles::png(SkinFrames * Frame, Frame, 6, rowTexels(SkinFrames, Frame, Frame)));
      writeFile(game / "sprite.png", imageFiles::png(SpriteSize, SpriteSize, 6, rowTexels(1, SpriteSize, SpriteSize)));
      writeFile(game / "buttons.png", imageFiles::png(16 * Button, Button, 6, rowTexels(16, Button, Button)));
      // The layout constants are spliced into the script text, so a change to them reaches both
      // sides. mFloor turns the script's fractional division into the row number that integer
      // division gives in dialogY: dialog 8 gives 1.33, hence row 1.
      const std::string scene =
         "datablock o2dImageMapDatablock(PanelSkin) { imageName = \"skin\"; imageMode = CELL; cellWidth = " +
         std::to_string(Frame) + "; cellHeight = " + std::to_string(Frame) +
         "; };\n"
         "datablock o2dImageMapDatablock(ButtonSkin) { imageName = \"buttons\"; imageMode = CELL; cellWidth = " +
         std::to_string(Button) + "; cellHeight = " + std::to_string(Button) +
         "; };\n"
         "datablock o2dImageMapDatablock(SpriteMap) { imageName = \"sprite\"; imageMode = FULL; };\n"
         "for (%i = 0; %i < " +
         std::to_string(Dialogs) + "; %i++)\n   Canvas.createDialog(\"Panel\" @ %i, \"HUD\", PanelSkin, (%i % " +
         std::to_string(DialogColumns) + ") * " + std::to_string(DialogStepX) + ", mFloor(%i / " +
         std::to_string(DialogColumns) + ") * " + std::to_string(DialogStepY) + ", " + std::to_string(DialogWidth) +
         ", " + std::to_string(DialogHeight) +
         ");\n"
         "new DirEzodiDezodaDizu(Shelf) { position = \"" +
         std::to_string(ShelfX) + " " + std::to_string(ShelfY) + "\"; extent = \"" + std::to_string(ShelfWidth) + " " +
         std::to_string(ShelfHeight) +
         "\"; vScrollBar = \"alwaysOff\"; scrollButtonsImageMap = ButtonSkin; leftButtonOffset = \"" +
         std::to_string(-Button - 2) + " 0\"; rightButtonOffset = \"" + std::to_string(ShelfWidth + 2) +
         " 0\"; };\n"
         "Canvas.addGui(Shelf, \"HUD\");\n"
         "for (%i = 0; %i < " +
         std::to_string(Sprites) +
         "; %i++)\n"
         "{\n"
         "   %sprite = new o2dStaticSprite(\"Sprite\" @ %i) { size = \"" +
         std::to_string(SpriteSize) + " " + std::to_string(SpriteSize) +
         "\"; };\n"
         "   %sprite.setImageMap(SpriteMap);\n"
         "   %sprite.position = %i * " +
         std::to_string(SpriteStep) +
         " SPC 0;\n"
         "   Shelf.addSceneObject(%sprite);\n"
         "}\n";
      // The window size and log mode are set ahead of the frameGameScript text, so they are in
      // place when that part of the script runs. The size becomes "1024 768 32".
      writeFile(game / "main.cs", "function onExit() {}\n"
                                  "$pref::Video::windowedRes = \"" +
                                     std::to_string(Width) + " " + std::to_string(Height) +
                                     " 32\";\n"
                                     "setLogMode(2);\n" +
                                     frameGameScript("panels", scene, frames));
   }
}

int main(int argc, char** argv)
{
   // This branch returns before any game is written or side timed, so a plain run does nothing but
   // draw.
   if (argc == 3 && std::strcmp(argv[1], "--plain") == 0)
   {
      return runPlain(std::atoi(argv[2]));
   }
   const FrameBench bench = startFrameBench(argc, argv, "panels-bench", 300);
   writeGame(bench.root / "game", bench.frames);
   // The second game differs only in its frame count of 0, so subtracting its time leaves the cost
   // of the frames. Medians of 3.5 s and 0.5 s over 300 frames would give 10 ms a frame.
   writeGame(bench.root / "game-empty", 0);
   FrameSide engine{"orbrix", {}, {}};
   FrameSide plain{"plain", {}, {}};
   // The sides alternate within each run, so a slow spell of the machine tends to touch both
   // instead of skewing one.
   for (int run = 0; run < bench.runs; ++run)
   {
      bench.timeGame(engine, bench.root / "game", bench.root / "game-empty");
      bench.timePlain(plain);
   }
   std::printf("%d tiled dialogs of %d x %d and a skinned scroll control of %d sprites, %d frames, medians of %d runs\n",
               Dialogs, DialogWidth, DialogHeight, Sprites, bench.frames, bench.runs);
   printFrameTimes({&engine, &plain}, bench.frames, "1.5");
   return 0;
}
