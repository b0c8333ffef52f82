// Times the packing of 1,000 image-map frames on a real canvas (Xvfb in the benchmarks), inside
// whole processes, for two sets: 32 x 32 cells of a CELL map and a mixed set of 8 to 64 texels a
// side cut from a KEY map, both with the filter border. For each set the game compiles, Count
// times each and each compile timed alone:
//    decode   a FULL map of the same image without textures (the image's decoding and one frame);
//    pack     the map without textures (decoding, finding the frames, the page search and placement);
//    compile  the map with its textures (the same, then the page copies and their upload);
// and the plain SDL2 and OpenGL program uploads pages of the sizes the map's compile chose, each
// into a new texture with glTexImage2D, Count times. The figures, in medians of the single
// compiles and uploads, with the image's decoding taken out:
//    placement = pack - decode, target at most 1.0 x the plain upload;
//    compile   = compile - decode, target at most 2.0 x the plain upload.
// The decode lap is a fair measure of the decoding inside a compile: timed inside the compile,
// the decoding takes what the decode lap takes, within a few percent either way. What differs
// between the two sides is the cache: the plain program uploads the same texels again and again,
// so its driver clears and fills storage the cache still holds, while the compile's upload
// follows the image's decoding and meets that storage cold.
// Medians, because the first touch of fresh memory is slow here (a page fault costs tens of
// microseconds under the virtual machines the benchmarks run on): now and then a few compiles or
// uploads in a row take a hundred times longer, on either side, as the heap and the driver take
// new pages.
//
//    build-release/bench/bench_image_map_packing [runs]
//
// The game and the plain program run runs times (5 by default), in turn; the table gives the
// medians over all runs.
//
//    build-release/bench/bench_image_map_packing --game folder
//    build-release/bench/bench_image_map_packing --plain count WxH[,WxH...] WxH[,WxH...]
//
// are the engine running the game folder and the plain program. The game folder stays in
// image-map-packing-bench/ beside the benchmark, for profiling the engine's side alone.

#include "benchGame.h"
#include "plainGlText.h"
#include "support/imageFiles.h"
#include "wholeProcessRuns.h"

#include "console/consoleRegistration.h"
#include "host/hostMemory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
   namespace fs = std::filesystem;

   constexpr int Frames = 1000;
   constexpr int Count = 20;
   constexpr int CellSize = 32;
   constexpr int CellColumns = 40;
   constexpr int CellRows = Frames / CellColumns;
   constexpr int MixedSmallest = 8;
   constexpr int MixedLargest = 64;
   constexpr int MixedSheetWidth = 1024;
   const char* const SetNames[] = {"cells", "mixed"};

   struct Size
   {
      int width;
      int height;
   };

   // RGBA texels of a sheet, all of one colour to begin with.
   struct Sheet
   {
      int width;
      int height;
      std::string texels;

      Sheet(int w, int h, unsigned colour) : width(w), height(h)
      {
         texels.reserve(size_t(w) * size_t(h) * 4);
         for (int i = 0; i < w * h; ++i)
         {
            texels.append({char(colour >> 24), char(colour >> 16), char(colour >> 8), char(colour)});
         }
      }

      void fill(int x, int y, int w, int h, unsigned colour)
      {
         for (int row = y; row < y + h; ++row)
         {
            for (int column = x; column < x + w; ++column)
            {
               char* texel = &texels[(size_t(row) * size_t(width) + size_t(column)) * 4];
               texel[0] = char(colour >> 24);
               texel[1] = char(colour >> 16);
               texel[2] = char(colour >> 8);
               texel[3] = char(colour);
            }
         }
      }
   };

   // A fixed sequence, so that every run packs the same frames.
   unsigned nextRandom(unsigned& state)
   {
      state = state * 1664525u + 1013904223u;
      return state >> 8;
   }

   unsigned frameColour(int index)
   {
      return (unsigned(index * 37 % 200 + 20) << 24) | (unsigned(index * 91 % 200 + 20) << 16) |
             (unsigned(index * 53 % 200 + 20) << 8) | 0xFFu;
   }

   Sheet cellSheet()
   {
      Sheet sheet(CellColumns * CellSize, CellRows * CellSize, 0);
      for (int i = 0; i < Frames; ++i)
      {
         sheet.fill(i % CellColumns * CellSize, i / CellColumns * CellSize, CellSize, CellSize, frameColour(i));
      }
      return sheet;
   }

   // The KEY map's sheet: the separator colour at the top-left, rows of top-aligned frames one
   // texel apart, each row as high as its first (tallest) frame.
   Sheet mixedSheet()
   {
      const unsigned separator = 0xFF00FFFFu;
      std::vector<Size> sizes;
      unsigned state = 12345;
      const int spread = MixedLargest - MixedSmallest + 1;
      for (int i = 0; i < Frames; ++i)
      {
         const int w = MixedSmallest + int(nextRandom(state) % unsigned(spread));
         const int h = MixedSmallest + int(nextRandom(state) % unsigned(spread));
         sizes.push_back({w, h});
      }
      std::stable_sort(sizes.begin(), sizes.end(), [](const Size& a, const Size& b) { return a.height > b.height; });
      struct Placed
      {
         int x, y;
         Size size;
      };
      std::vector<Placed> placed;
      int x = 0;
      int y = 1;
      int rowHeight = 0;
      for (const Size& size : sizes)
      {
         if (x + size.width > MixedSheetWidth)
         {
            x = 0;
            y += rowHeight + 1;
            rowHeight = 0;
         }
         rowHeight = std::max(rowHeight, size.height);
         placed.push_back({x, y, size});
         x += size.width + 1;
      }
      Sheet sheet(MixedSheetWidth, y + rowHeight + 1, separator);
      for (size_t i = 0; i < placed.size(); ++i)
      {
         sheet.fill(placed[i].x, placed[i].y, placed[i].size.width, placed[i].size.height, frameColour(int(i)));
      }
      return sheet;
   }

   void writePng(const fs::path& file, const Sheet& sheet)
   {
      writeFile(file, imageFiles::png(unsigned(sheet.width), unsigned(sheet.height), 6, sheet.texels));
   }

   // The three maps of one set, their warm-up compile, the pages line and the three laps.
   std::string setScript(const std::string& set, const std::string& layout)
   {
      const std::string count = std::to_string(Count);
      std::string script = "datablock o2dImageMapDatablock(" + set + "Decode) { imageName = \"" + set +
                           "\"; imageMode = FULL; preload = false; };\n"
                           "datablock o2dImageMapDatablock(" +
                           set + "Pack) { imageName = \"" + set + "\"; " + layout +
                           " preload = false; };\n"
                           "datablock o2dImageMapDatablock(" +
                           set + "Compile) { imageName = \"" + set + "\"; " + layout + " preload = true; };\n";
      script += "benchPrint(\"frames: " + set + " \" @ " + set + "Pack.getFrameCount());\n";
      script += "%pages = \"\";\n"
                "for (%p = 0; %p < " +
                set + "Compile.getTexturePageCount(); %p++)\n"
                      "   %pages = %pages @ (%p ? \",\" : \"\") @ strreplace(" +
                set + "Compile.getTexturePageSize(%p), \" \", \"x\");\n"
                      "benchPrint(\"pages: " +
                set + " \" @ %pages);\n";
      // Each map compiled once more before the clock starts: the first compiles meet a heap and
      // a driver that have not yet kept the blocks they reuse.
      for (const char* step : {"Decode", "Pack", "Compile"})
      {
         script += set + step + ".compile();\n";
      }
      for (const char* step : {"Decode", "Pack", "Compile"})
      {
         script += "for (%i = 0; %i < " + count + "; %i++)\n{\n   benchStart();\n   " + set + step +
                   ".compile();\n   benchLap(\"" + set + step + "\");\n}\n";
      }
      return script;
   }

   void writeGame(const fs::path& game)
   {
      writePng(game / "cells.png", cellSheet());
      writePng(game / "mixed.png", mixedSheet());
      const std::string cells =
         "imageMode = CELL; cellWidth = " + std::to_string(CellSize) + "; cellHeight = " + std::to_string(CellSize) + ";";
      writeFile(game / "main.cs", "function resetCanvas() {}\n"
                                  "createCanvas(\"packing\");\n" +
                                     setScript("cells", cells) + setScript("mixed", "imageMode = KEY;") + "quit();\n");
   }

   std::vector<Size> parseSizes(const std::string& text)
   {
      std::vector<Size> sizes;
      std::istringstream in(text);
      std::string item;
      while (std::getline(in, item, ','))
      {
         Size size{};
         if (std::sscanf(item.c_str(), "%dx%d", &size.width, &size.height) != 2 || size.width < 1 || size.height < 1)
         {
            benchFail("bad page size " + item);
         }
         sizes.push_back(size);
      }
      return sizes;
   }

   // ---- The plain program ---------------------------------------------------------------------

   int runPlain(int count, const std::vector<std::string>& pageLists)
   {
      // The game's heap keeps freed blocks for reuse; so does this program's.
      Host::keepFreedMemoryForReuse();
      PlainWindow window = openPlainWindow(64, 64);
      for (size_t set = 0; set < pageLists.size(); ++set)
      {
         const std::vector<Size> pages = parseSizes(pageLists[set]);
         std::vector<std::string> texels;
         for (const Size& page : pages)
         {
            texels.emplace_back(size_t(page.width) * size_t(page.height) * 4, char(0x7F));
         }
         const auto upload = [&]
         {
            for (size_t p = 0; p < pages.size(); ++p)
            {
               GLuint texture = 0;
               glGenTextures(1, &texture);
               glBindTexture(GL_TEXTURE_2D, texture);
               glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
               glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
               glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pages[p].width, pages[p].height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                            texels[p].data());
               glDeleteTextures(1, &texture);
            }
            glFinish();
         };
         // Like the game's compiles after their warm-up: the driver's storage and the heap are
         // reused from the second upload on.
         upload();
         upload();
         const std::string name = std::string(SetNames[set]) + "Upload";
         for (int i = 0; i < count; ++i)
         {
            BenchLap lap;
            upload();
            lap.print(name.c_str());
         }
      }
      closePlainWindow(window);
      return 0;
   }

   // ---- The driver ------------------------------------------------------------------------------

   using Laps = std::map<std::string, std::vector<double>>;

   // The "lap:" lines (name, wall seconds) and the "pages:" lines (set, sizes) of an output; a
   // "frames:" line with another count than Frames ends the benchmark.
   void readOutput(const fs::path& file, Laps& laps, std::map<std::string, std::string>& pages)
   {
      std::ifstream in(file);
      std::string line;
      while (std::getline(in, line))
      {
         std::istringstream fields(line);
         std::string tag;
         std::string name;
         fields >> tag >> name;
         if (tag == "lap:")
         {
            double wall = 0;
            fields >> wall;
            laps[name].push_back(wall);
         }
         else if (tag == "pages:")
         {
            fields >> pages[name];
         }
         else if (tag == "frames:")
         {
            int frames = 0;
            fields >> frames;
            if (frames != Frames)
            {
               benchFail("the " + name + " map found " + std::to_string(frames) + " frames");
            }
         }
      }
   }

   const std::vector<double>& lapsOf(const Laps& laps, const std::string& name, const fs::path& file)
   {
      const auto lap = laps.find(name);
      if (lap == laps.end() || lap->second.size() != size_t(Count))
      {
         benchFail("no " + std::to_string(Count) + " figures for " + name + " in " + file.string());
      }
      return lap->second;
   }
}

ConsoleFunction(benchPrint, void, 2, 2, "(text) Prints the text on the benchmark's output.")
{
   std::printf("%s\n", argv[1]);
   std::fflush(stdout);
}

int main(int argc, char** argv)
{
   if (argc == 3 && std::strcmp(argv[1], "--game") == 0)
   {
      ConsoleDeclare(benchPrint);
      return runBenchGame(argv[2]);
   }
   if (argc >= 3 && std::strcmp(argv[1], "--plain") == 0)
   {
      return runPlain(std::atoi(argv[2]), std::vector<std::string>(argv + 3, argv + argc));
   }
   const auto [runs, root, environment, self] = startBench(argc, argv, "image-map-packing-bench", 5);
   const fs::path game = root / "game";
   writeGame(game);

   Laps gameLaps;
   Laps plainLaps;
   std::map<std::string, std::string> pages;
   for (int run = 0; run < runs; ++run)
   {
      const fs::path gameOutput = root / "engine-output.txt";
      runProcess({self, "--game", game.string()}, environment, gameOutput);
      Laps laps;
      readOutput(gameOutput, laps, pages);
      if (pages.size() != 2)
      {
         benchFail("no page sizes in " + gameOutput.string());
      }
      const fs::path plainOutput = root / "plain-output.txt";
      runProcess({self, "--plain", std::to_string(Count), pages["cells"], pages["mixed"]}, environment, plainOutput);
      std::map<std::string, std::string> unused;
      readOutput(plainOutput, laps, unused);
      for (const char* set : SetNames)
      {
         const std::string name = set;
         for (const char* step : {"Decode", "Pack", "Compile"})
         {
            const std::vector<double>& times = lapsOf(laps, name + step, gameOutput);
            gameLaps[name + step].insert(gameLaps[name + step].end(), times.begin(), times.end());
         }
         const std::vector<double>& uploads = lapsOf(laps, name + "Upload", plainOutput);
         plainLaps[name].insert(plainLaps[name].end(), uploads.begin(), uploads.end());
      }
   }

   std::printf("%d frames a set, medians of %d compiles or uploads in %d runs, ms\n", Frames, Count * runs, runs);
   std::printf("%-6s %-20s %10s %10s %10s %10s %10s %10s\n", "set", "pages", "decode", "placement", "compile",
               "upload", "place/up", "comp/up");
   for (const char* set : SetNames)
   {
      const std::string name = set;
      const double decode = median(gameLaps[name + "Decode"]);
      const double placement = median(gameLaps[name + "Pack"]) - decode;
      const double compile = median(gameLaps[name + "Compile"]) - decode;
      const double upload = median(plainLaps[name]);
      std::printf("%-6s %-20s %10.3f %10.3f %10.3f %10.3f %10.2f %10.2f\n", set, pages[name].c_str(), decode * 1000,
                  placement * 1000, compile * 1000, upload * 1000, placement / upload, compile / upload);
   }
   std::printf("targets: placement <= 1.00 x upload, compile <= 2.00 x upload\n");
   return 0;
}
