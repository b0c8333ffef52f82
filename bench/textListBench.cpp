// Times a text list of 100,000 rows (a number, a tab and two words) in a scroll control, as whole
// processes on the current X display (Xvfb in the benchmarks):
//  - sorting it by its words (`sort(1)`) and then by its numbers (`sortNumerical(0)`), against a
//    plain program that std::sorts the same texts with the same key comparisons (the words from
//    the first tab on, ignoring case; the leading number read as a float); target: at most 1.2
//    times the plain sorts;
//  - 200 frames of page-down scrolling, against a plain SDL2 and OpenGL program that draws the
//    same visible rows as FreeType glyph quads, one draw call a row; target: at most 1.3 times
//    the plain frame time.
//
//    build/bench/bench_text_list [runs] [frames]
//
// Each program runs runs times (5 by default), in turn: the game that only fills the list, the
// game that sorts it, the game that scrolls frames frames (200 by default), and the plain
// programs doing the same. The sorts' time is the median run that sorts less the median run that
// only fills; a frame's time is the median run that scrolls less the median run without frames
// (the game that fills; the plain program's window and font alone), divided by frames: start-up,
// filling and shutdown drop out. The table gives the whole runs' medians, in wall time and in
// processor time (the program's threads, user and system), which a loaded machine disturbs
// less. Build with -DCMAKE_BUILD_TYPE=Release.
//
//    build/bench/bench_text_list --plain-sort fill|sort
//    build/bench/bench_text_list --plain-frames frames
//
// are the plain programs themselves. The game folders stay in text-list-bench/ beside the
// benchmark, for profiling the engine's side alone.

#include "plainGlText.h"
#include "wholeProcessRuns.h"

#include <strings.h>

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
   constexpr int Rows = 100000;
   constexpr int FontPixels = 14;
   // Where the words' field is drawn: the list's second column.
   constexpr int WordsColumn = 64;
   // The number field's column is 0; the list draws each field 4 pixels into its column.
   constexpr int FieldInset = 4;

   // The words of the rows; a row's words are picked by its index, the same way in both programs.
   constexpr const char* Words[] = {
      "amber",  "basalt", "cedar",  "dune",   "ember",  "fjord",  "garnet", "harbor", "indigo", "jasper", "kelp",
      "lagoon", "marble", "nectar", "onyx",   "pebble", "quartz", "raven",  "saffron", "tundra", "umber", "violet",
      "willow", "xenon",  "yarrow", "zephyr", "Acorn",  "Birch",  "Copper", "Delta",  "Ermine", "Falcon", "Glacier",
      "Heron",  "Iris",   "Juniper", "Kestrel", "Linden", "Meadow", "Nimbus", "Orchid", "Prairie", "Quill",
      "Ridge",  "Sparrow", "Thistle", "Upland", "Vale",   "Wren",   "Yew",    "Zinnia", "aspen",  "bramble", "clover",
      "dahlia", "egret",  "fennel", "gorse",  "hazel",  "ivy",    "jay",    "larch",  "myrtle", "nettle"};
   constexpr int WordCount = int(sizeof(Words) / sizeof(Words[0]));
   static_assert(WordCount == 64);

   std::string rowText(int i)
   {
      return std::to_string(i * 7919 % Rows) + "\t" + Words[i * 37 % WordCount] + " " + Words[i / WordCount % WordCount];
   }

   // ---- The plain programs -----------------------------------------------------------------------

   const char* wordsKey(const std::string& text)
   {
      const char* tab = std::strchr(text.c_str(), '\t');
      return tab ? tab + 1 : "";
   }

   int runPlainSort(bool sorting)
   {
      std::vector<std::string> texts;
      texts.reserve(Rows);
      for (int i = 0; i < Rows; ++i)
      {
         texts.push_back(rowText(i));
      }
      if (sorting)
      {
         std::sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b)
                   { return strcasecmp(wordsKey(a), wordsKey(b)) < 0; });
         std::sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b)
                   { return float(std::strtod(a.c_str(), nullptr)) - float(std::strtod(b.c_str(), nullptr)) < 0.0f; });
      }
      // The order, so that the sorts cannot be left out.
      std::printf("%s\n", texts.front().c_str());
      return 0;
   }

   int runPlainFrames(int frames, int page)
   {
      PlainWindow window = openPlainWindow(Width, Height);
      PlainFont font = loadPlainFont("Arial", FontPixels);
      const int rowHeight = font.height + 2;
      std::vector<std::string> texts;
      texts.reserve(Rows);
      for (int i = 0; i < Rows; ++i)
      {
         texts.push_back(rowText(i));
      }
      const unsigned char color[4] = {255, 255, 255, 255};
      std::vector<PlainTextVertex> vertices;
      for (int frame = 1; frame <= frames; ++frame)
      {
         beginPlainFrame(Width, Height);
         glClearColor(20 / 255.0f, 40 / 255.0f, 60 / 255.0f, 1);
         glClear(GL_COLOR_BUFFER_BIT);
         const int scroll = std::min(frame * page, Rows * rowHeight - Height);
         const int last = std::min(Rows - 1, (scroll + Height - 1) / rowHeight);
         for (int row = scroll / rowHeight; row <= last; ++row)
         {
            const std::string& text = texts[size_t(row)];
            const size_t tab = text.find('\t');
            const int y = row * rowHeight - scroll;
            vertices.clear();
            addPlainText(font, std::string_view(text).substr(0, tab), FieldInset, y, color, vertices);
            addPlainText(font, std::string_view(text).substr(tab + 1), WordsColumn + FieldInset, y, color, vertices);
            drawPlainText(font, vertices);
         }
         SDL_GL_SwapWindow(window.window);
         glFinish();
      }
      releasePlainFont(font);
      closePlainWindow(window);
      return 0;
   }

   // ---- The driver ---------------------------------------------------------------------------------

   // The game: the list filled while on screen, then sorted, or scrolled a page a frame.
   void writeGame(const fs::path& game, bool sorting, int frames, int page)
   {
      fs::create_directories(game);
      std::ofstream out(game / "main.cs", std::ios::binary);
      out << "function resetCanvas() {}\n"
             "new GuiControlProfile(ScrollProfile) { opaque = false; borderThickness = 0; };\n"
             "new GuiControlProfile(ListProfile) { opaque = false; fontType = \"Arial\"; fontSize = "
          << FontPixels
          << "; fontColor = \"255 255 255\"; };\n"
             "createCanvas(\"text list\");\n"
             "setClearLayerColor(20, 40, 60);\n"
             "Canvas.cursorOff();\n"
             "new GuiScrollCtrl(Scroll) { profile = ScrollProfile; hScrollBar = \"alwaysOff\";"
             " vScrollBar = \"alwaysOn\"; extent = \""
          << Width << " " << Height
          << "\";\n"
             "   new GuiTextListCtrl(List) { profile = ListProfile; columns = \"0 "
          << WordsColumn
          << "\"; };\n"
             "};\n"
             "Canvas.setContent(Scroll);\n";
      for (int i = 0; i < WordCount; ++i)
      {
         out << "$word[" << i << "] = \"" << Words[i] << "\";\n";
      }
      out << "for (%i = 0; %i < " << Rows
          << "; %i++)\n"
             "   List.addRow(%i, %i * 7919 % "
          << Rows << " @ \"\\t\" @ $word[%i * 37 % " << WordCount << "] SPC $word[mFloor(%i / " << WordCount
          << ") % " << WordCount << "]);\n";
      if (sorting)
      {
         out << "List.sort(1);\n"
                "List.sortNumerical(0);\n";
      }
      out << "for (%f = 0; %f < " << frames
          << "; %f++)\n"
             "{\n"
             "   Scroll.setScrollPosition(0, Scroll.getScrollPositionY() + "
          << page
          << ");\n"
             "   Canvas.repaint();\n"
             "}\n"
             "quit();\n";
      if (!out)
      {
         benchFail("cannot write " + (game / "main.cs").string());
      }
   }
}

int main(int argc, char** argv)
{
   // A page down moves by the window's height less a row.
   const int page = Height - (FontPixels + 2);
   if (argc == 3 && std::strcmp(argv[1], "--plain-sort") == 0)
   {
      return runPlainSort(std::strcmp(argv[2], "sort") == 0);
   }
   if (argc == 3 && std::strcmp(argv[1], "--plain-frames") == 0)
   {
      return runPlainFrames(std::atoi(argv[2]), page);
   }
   const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
   const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
   const fs::path root = fs::absolute(fs::path(argv[0]).parent_path() / "text-list-bench");
   const std::vector<std::string> environment = gameEnvironment(root);
   const std::string self = fs::absolute(argv[0]).string();
   writeGame(root / "fill", false, 0, page);
   writeGame(root / "sort", true, 0, page);
   writeGame(root / "scroll", false, frames, page);

   auto engine = [&](const char* game)
   { return runProcess({ORBRIX_EXECUTABLE, "-project", (root / game).string()}, environment, root / "engine-output.txt"); };
   auto plain = [&](const char* mode, const std::string& argument)
   { return runProcess({self, mode, argument}, environment, root / "plain-output.txt"); };
   // Wall and processor seconds of each program.
   struct Times
   {
      std::vector<double> wall;
      std::vector<double> cpu;
      void add(const ProcessRun& run)
      {
         wall.push_back(run.seconds);
         cpu.push_back(run.cpuSeconds);
      }
   };
   Times engineFill, engineSort, engineScroll, plainFill, plainSort, plainNoFrames, plainFrames;
   for (int i = 0; i < runs; ++i)
   {
      engineFill.add(engine("fill"));
      plainFill.add(plain("--plain-sort", "fill"));
      engineSort.add(engine("sort"));
      plainSort.add(plain("--plain-sort", "sort"));
      engineScroll.add(engine("scroll"));
      plainNoFrames.add(plain("--plain-frames", "0"));
      plainFrames.add(plain("--plain-frames", std::to_string(frames)));
   }
   std::printf("%d rows, %d frames, %d runs (medians)\n", Rows, frames, runs);
   std::printf("%-12s %8s %8s %8s %8s %10s %10s\n", "", "fill s", "sort s", "frames s", "none s", "sorts ms",
               "frame ms");
   auto row = [&](const char* name, std::vector<double> Times::*of)
   {
      const double engineSorts = median(engineSort.*of) - median(engineFill.*of);
      const double plainSorts = median(plainSort.*of) - median(plainFill.*of);
      const double engineFrame = (median(engineScroll.*of) - median(engineFill.*of)) / frames;
      const double plainFrame = (median(plainFrames.*of) - median(plainNoFrames.*of)) / frames;
      std::printf("%-5s %-6s %8.3f %8.3f %8.3f %8.3f %10.1f %10.3f\n", "list", name, median(engineFill.*of),
                  median(engineSort.*of), median(engineScroll.*of), median(engineFill.*of), engineSorts * 1000,
                  engineFrame * 1000);
      std::printf("%-5s %-6s %8.3f %8.3f %8.3f %8.3f %10.1f %10.3f\n", "plain", name, median(plainFill.*of),
                  median(plainSort.*of), median(plainFrames.*of), median(plainNoFrames.*of), plainSorts * 1000,
                  plainFrame * 1000);
      return std::pair(engineSorts / plainSorts, engineFrame / plainFrame);
   };
   const auto [wallSorts, wallFrame] = row("wall", &Times::wall);
   const auto [cpuSorts, cpuFrame] = row("cpu", &Times::cpu);
   std::printf("list/plain: sorts %.2f (processor %.2f), frame time %.2f (processor %.2f)\n", wallSorts, cpuSorts,
               wallFrame, cpuFrame);
   return 0;
}
