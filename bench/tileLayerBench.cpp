// Times tile layers as whole processes on the current X display (Xvfb in the benchmarks):
//
//    build-release/bench/bench_tile_layers [runs] [frames]
//
// Drawing: the executable shows one 256 x 256 layer of 4 x 3 pixel tiles, the four frames of one
// image map, filling the 1024 x 768 window, against a plain SDL2 and OpenGL program drawing the
// same 65,536 textured quads from the same texture. A frame's time is the difference of the
// medians of runs drawing frames frames (300 by default) and none, divided by frames.
//
// Files: loadTileLayer of a 1024 x 1024 layer with a static tile in one cell of eight, against
// this program reading the file's bytes in one call (warm cache), each Loads times per process,
// timed against the same process loading nothing.
//
//    build-release/bench/bench_tile_layers --plain frames
//    build-release/bench/bench_tile_layers --read file loads
//
// are the peers themselves. The games stay in tile-bench/ beside the benchmark for profiling.

#include "frameTimeRuns.h"
#include "plainGlText.h"
#include "support/imageFiles.h"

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
   constexpr int Columns = 256;
   constexpr int Rows = 256;
   constexpr int TileWidth = 4;
   constexpr int TileHeight = 3;
   constexpr int Frames = 4;
   constexpr int FileCells = 1024;
   constexpr int FileTileEvery = 8;
   constexpr int Loads = 3;

   int tileFrame(int column, int row)
   {
      return (column + row) % Frames;
   }

   // A 16 x 3 RGBA strip of the four frames, each a colour of its own.
   std::string stripTexels()
   {
      std::string texels;
      for (int y = 0; y < TileHeight; ++y)
      {
         for (int x = 0; x < Frames * TileWidth; ++x)
         {
            const int frame = x / TileWidth;
            texels += char(frame * 60);
            texels += char(255 - frame * 60);
            texels += char(frame % 2 * 200);
            texels += char(255);
         }
      }
      return texels;
   }

   // ---- The peers -------------------------------------------------------------------------------

   int runPlain(int frames)
   {
      PlainWindow window = openPlainWindow(Width, Height);
      const GLuint texture = plainTexture(Frames * TileWidth, TileHeight, stripTexels());
      const float cell = 1.0f / float(Frames);
      for (int frame = 0; frame < frames; ++frame)
      {
         beginPlainFrame(Width, Height);
         glClearColor(0, 0, 0, 0);
         glClear(GL_COLOR_BUFFER_BIT);
         glEnable(GL_TEXTURE_2D);
         glColor4ub(255, 255, 255, 255);
         glBegin(GL_QUADS);
         for (int row = 0; row < Rows; ++row)
         {
            for (int column = 0; column < Columns; ++column)
            {
               const float u = float(tileFrame(column, row)) * cell;
               const float x = float(column * TileWidth);
               const float y = float(row * TileHeight);
               glTexCoord2f(u, 0.0f);
               glVertex2f(x, y);
               glTexCoord2f(u + cell, 0.0f);
               glVertex2f(x + TileWidth, y);
               glTexCoord2f(u + cell, 1.0f);
               glVertex2f(x + TileWidth, y + TileHeight);
               glTexCoord2f(u, 1.0f);
               glVertex2f(x, y + TileHeight);
            }
         }
         glEnd();
         SDL_GL_SwapWindow(window.window);
         glFinish();
      }
      glDeleteTextures(1, &texture);
      closePlainWindow(window);
      return 0;
   }

   // Reads the whole file in one call, loads times; no file name reads nothing.
   int runRead(const char* fileName, int loads)
   {
      for (int load = 0; load < loads; ++load)
      {
         std::FILE* file = std::fopen(fileName, "rb");
         if (!file)
         {
            return 1;
         }
         std::fseek(file, 0, SEEK_END);
         const long size = std::ftell(file);
         std::fseek(file, 0, SEEK_SET);
         std::vector<char> bytes(std::size_t(size > 0 ? size : 0));
         const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
         std::fclose(file);
         if (read != bytes.size())
         {
            return 1;
         }
      }
      return 0;
   }

   // ---- The games -------------------------------------------------------------------------------

   std::string gameStart()
   {
      return "function resetCanvas() {}\n"
             "function onExit() {}\n"
             "$pref::Video::windowedRes = \"" +
             std::to_string(Width) + " " + std::to_string(Height) +
             " 32\";\n"
             "setLogMode(2);\n"
             "createCanvas(\"tiles\");\n"
             "Canvas.cursorOff();\n"
             "datablock o2dImageMapDatablock(Strip) { imageName = \"strip\"; imageMode = CELL; cellWidth = " +
             std::to_string(TileWidth) + "; cellHeight = " + std::to_string(TileHeight) +
             "; filterMode = NONE; };\n"
             "new o2dTileMap(Tiles) { scenegraph = BackgroundSceneGraph; };\n";
   }

   // The layer fills the window, which the camera shows one world unit to a pixel.
   void writeDrawingGame(const fs::path& game, int frames)
   {
      writeFile(game / "strip.png", imageFiles::png(Frames * TileWidth, TileHeight, 6, stripTexels()));
      writeFile(game / "main.cs",
                gameStart() + "%layer = Tiles.createTileLayer(\"" + std::to_string(Columns) + " " +
                   std::to_string(Rows) + " " + std::to_string(TileWidth) + " " + std::to_string(TileHeight) +
                   "\");\n"
                   "%layer.setArea(\"" +
                   std::to_string(-Width / 2) + " " + std::to_string(-Height / 2) + " " + std::to_string(Width / 2) +
                   " " + std::to_string(Height / 2) +
                   "\");\n"
                   "for (%y = 0; %y < " +
                   std::to_string(Rows) +
                   "; %y++)\n"
                   "   for (%x = 0; %x < " +
                   std::to_string(Columns) + "; %x++)\n      %layer.setStaticTile(%x, %y, Strip, (%x + %y) % " +
                   std::to_string(Frames) +
                   ");\n"
                   // The frames are drawn once the scene has ticked, which places the layer.
                   "function BackgroundSceneGraph::onUpdateSceneTick(%this)\n"
                   "{\n"
                   "   for (%f = 0; %f < " +
                   std::to_string(frames) +
                   "; %f++)\n"
                   "      Canvas.repaint();\n"
                   "   quit();\n"
                   "}\n");
   }

   // The file game: "make" saves the layer, "load" loads it Loads times, "none" only starts.
   void writeFileGame(const fs::path& game, const std::string& mode, const std::string& layerFile)
   {
      writeFile(game / "strip.png", imageFiles::png(Frames * TileWidth, TileHeight, 6, stripTexels()));
      std::string script = gameStart() + "%layer = Tiles.createTileLayer(\"" + std::to_string(FileCells) + " " +
                           std::to_string(FileCells) + " 1 1\");\n";
      if (mode == "make")
      {
         script += "for (%x = 0; %x < " +
                   std::to_string(FileCells) +
                   "; %x++)\n"
                   "   for (%y = %x % " +
                   std::to_string(FileTileEvery) + "; %y < " + std::to_string(FileCells) + "; %y += " +
                   std::to_string(FileTileEvery) +
                   ")\n"
                   "      %layer.setStaticTile(%x, %y, Strip, %y % " +
                   std::to_string(Frames) +
                   ");\n"
                   "%layer.saveTileLayer(\"" +
                   layerFile + "\");\n";
      }
      else if (mode == "load")
      {
         script += "for (%i = 0; %i < " + std::to_string(Loads) + "; %i++)\n   %layer.loadTileLayer(\"" +
                   layerFile + "\");\n";
      }
      writeFile(game / "main.cs", script + "quit();\n");
   }
}

int main(int argc, char** argv)
{
   if (argc == 3 && std::strcmp(argv[1], "--plain") == 0)
   {
      return runPlain(std::atoi(argv[2]));
   }
   if (argc == 4 && std::strcmp(argv[1], "--read") == 0)
   {
      return runRead(argv[2], std::atoi(argv[3]));
   }
   const FrameBench bench = startFrameBench(argc, argv, "tile-bench", 300);
   const auto& [runs, frames, root, environment, self] = bench;

   writeDrawingGame(root / "draw", frames);
   writeDrawingGame(root / "draw-empty", 0);
   // A game writes only inside its own folder: the file made in one is copied into the other.
   const fs::path layerName = "layer.lyr";
   const std::string scriptName = "./layer.lyr";
   writeFileGame(root / "make", "make", scriptName);
   writeFileGame(root / "load", "load", scriptName);
   writeFileGame(root / "load-empty", "none", scriptName);
   fs::current_path(root / "make");
   runProcess({ORBRIX_EXECUTABLE}, environment, root / "game-output.txt");
   if (!fs::exists(root / "make" / layerName))
   {
      benchFail("the layer file was not saved");
   }
   const fs::path layerFile = root / "load" / layerName;
   fs::copy_file(root / "make" / layerName, layerFile);

   FrameSide engineDraw{"orbrix", {}, {}};
   FrameSide plainDraw{"plain", {}, {}};
   FrameSide engineLoad{"orbrix", {}, {}};
   FrameSide plainRead{"read", {}, {}};
   for (int run = 0; run < runs; ++run)
   {
      bench.timeGame(engineDraw, root / "draw", root / "draw-empty");
      bench.timePlain(plainDraw);
      bench.timeGame(engineLoad, root / "load", root / "load-empty");
      plainRead.full.push_back(
         runProcess({self, "--read", layerFile.string(), std::to_string(Loads)}, environment, root / "read-output.txt")
            .seconds);
      plainRead.empty.push_back(
         runProcess({self, "--read", layerFile.string(), "0"}, environment, root / "read-output.txt").seconds);
   }
   std::printf("drawing: %d x %d tiles, %d frames, medians of %d runs\n", Columns, Rows, frames, runs);
   const double engineFrame = engineDraw.secondsEach(frames);
   const double plainFrame = plainDraw.secondsEach(frames);
   std::printf("   frame (ms): orbrix %.3f, plain %.3f, ratio %.2f\n", engineFrame * 1000, plainFrame * 1000,
               engineFrame / plainFrame);
   const double cells = double(FileCells) * FileCells;
   const double tiles = cells / FileTileEvery;
   const double engineFile = engineLoad.secondsEach(Loads);
   const double plainFile = plainRead.secondsEach(Loads);
   std::printf("files: %d x %d cells, %.0f static tiles, %.1f MB, %d loads a process, medians of %d runs\n", FileCells,
               FileCells, tiles, double(fs::file_size(layerFile)) / 1e6, Loads, runs);
   std::printf("   load (ms): orbrix %.3f, read %.3f, ratio %.2f; orbrix %.3f us a tile, %.4f us a cell\n",
               engineFile * 1000, plainFile * 1000, engineFile / plainFile, engineFile * 1e6 / tiles,
               engineFile * 1e6 / cells);
   return 0;
}
