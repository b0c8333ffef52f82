// Times the drop-down choices on a real canvas (Xvfb in the benchmarks), inside whole processes:
//  - a pop-up of 10,000 entries: sorted (`sort`), opened (its rows built and its texts measured)
//    and the first frame with the list open drawn;
//  - a menu bar whose menu holds 500 items: from the click on the menu's title to the first frame
//    with the menu open;
// against a plain C++ program that sorts the same texts with std::sort, measures them with
// FreeType glyph advances and draws the rows the engine shows, as glyph quads with SDL2 and the
// system's GL library. Target: at most 1.3 times the plain program for each.
//
//    build-release/bench/bench_pop_up_menu [runs]
//
// The game and the plain program run runs times (5 by default), in turn; each times its own
// steps and the table gives the medians, with the whole runs'. Neither side's clock sees the
// first use of a drawing state: the plain program draws its fills and texts a few frames before
// it starts, the game opens and closes the list and the menu once (the software GL compiles
// each new combination of states on its first draw, which costs more than a whole later frame).
//
//    build-release/bench/bench_pop_up_menu --game folder
//    build-release/bench/bench_pop_up_menu --plain
//
// are the engine running the game folder and the plain program. The game folder stays in
// pop-up-bench/ beside the benchmark, for profiling the engine's side alone.

#include "benchGame.h"
#include "plainGlText.h"
#include "wholeProcessRuns.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
   namespace fs = std::filesystem;

   constexpr int Width = 1024;
   constexpr int Height = 768;
   constexpr int FontPixels = 14;
   constexpr int Entries = 10000;
   constexpr int MenuItems = 500;
   // The pop-up's place; its list opens below it, as high as the canvas leaves room for.
   constexpr int PopUpX = 100;
   constexpr int PopUpY = 100;
   constexpr int PopUpWidth = 200;
   constexpr int PopUpHeight = 24;
   constexpr int BarHeight = 24;
   // The frames both sides draw before they time anything: the first frames of a window cost
   // more than the later ones.
   constexpr int WarmFrames = 3;
   // A point inside the first title, which starts at the bar's left margin.
   constexpr int TitleX = 16;
   constexpr int TitleY = BarHeight / 2;

   constexpr const char* Words[] = {
      "amber", "basalt", "Cedar", "dune",  "ember",  "Fjord", "garnet", "harbor", "indigo", "Jasper", "kelp",  "lagoon",
      "Marble", "nectar", "onyx", "pebble", "Quartz", "raven", "saffron", "tundra", "Umber", "violet", "willow", "xenon",
      "yarrow", "Zephyr", "acorn", "birch", "copper", "Delta", "ermine", "falcon"};
   constexpr int WordCount = int(sizeof(Words) / sizeof(Words[0]));

   // The i-th entry: two words and a number, in a scattered order.
   std::string entryText(int i)
   {
      const int n = int((long(i) * 7919) % Entries);
      return std::string(Words[n % WordCount]) + " " + Words[n / WordCount % WordCount] + " " + std::to_string(n);
   }

   std::string itemText(int i)
   {
      return "Item " + std::to_string(i) + " " + Words[i % WordCount];
   }

   // ---- The plain program ---------------------------------------------------------------------

   // The rows of texts from first on that fit from y down to the canvas's bottom, one draw call.
   void drawRows(const PlainFont& font, const std::vector<std::string>& texts, size_t first, int x, int y)
   {
      const unsigned char black[4] = {0, 0, 0, 255};
      const int rowHeight = font.height + 2;
      std::vector<PlainTextVertex> vertices;
      for (size_t row = first; row < texts.size() && y < Height; ++row, y += rowHeight)
      {
         addPlainText(font, texts[row], x, y, black, vertices);
      }
      drawPlainText(font, vertices);
   }

   int widest(const PlainFont& font, const std::vector<std::string>& texts)
   {
      int widest = 0;
      for (const std::string& text : texts)
      {
         widest = std::max(widest, plainTextWidth(font, text));
      }
      return widest;
   }

   // The screen the game shows with the list closed: its fill, the bar with its title and the
   // pop-up with its text.
   void drawScreen(const PlainFont& font, const std::string& shown)
   {
      beginPlainFrame(Width, Height);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      plainFill(0, 0, Width, Height, 0, 0, 64);
      plainFill(0, 0, Width, BarHeight, 200, 200, 200);
      drawRows(font, {"File"}, 0, 8, 4);
      plainFill(PopUpX, PopUpY, PopUpWidth, PopUpHeight, 200, 200, 200);
      drawRows(font, {shown}, 0, PopUpX + 2, PopUpY + 4);
   }

   void finishFrame(const PlainWindow& window)
   {
      SDL_GL_SwapWindow(window.window);
      glFinish();
   }

   int runPlain()
   {
      PlainWindow window = openPlainWindow(Width, Height);
      PlainFont font = loadPlainFont("Arial", FontPixels);
      std::vector<std::string> entries;
      for (int i = 0; i < Entries; ++i)
      {
         entries.push_back(entryText(i));
      }
      std::vector<std::string> items;
      for (int i = 0; i < MenuItems; ++i)
      {
         items.push_back(itemText(i));
      }
      // A few frames of the screen, as the game draws them before it starts its clock.
      for (int frame = 0; frame < WarmFrames; ++frame)
      {
         drawScreen(font, entries.front());
         finishFrame(window);
      }

      BenchLap lap;
      std::sort(entries.begin(), entries.end(),
                [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
      const int listWidth = std::max(PopUpWidth, widest(font, entries));
      drawScreen(font, entries.front());
      plainFill(PopUpX, PopUpY + PopUpHeight, listWidth, Height - PopUpY - PopUpHeight, 200, 200, 200);
      drawRows(font, entries, 0, PopUpX + 2, PopUpY + PopUpHeight);
      finishFrame(window);
      lap.print("popup");

      const int menuWidth = widest(font, items);
      drawScreen(font, entries.front());
      plainFill(0, BarHeight, menuWidth, Height - BarHeight, 200, 200, 200);
      drawRows(font, items, 0, 4, BarHeight);
      finishFrame(window);
      lap.print("menu");

      releasePlainFont(font);
      closePlainWindow(window);
      return 0;
   }

   // ---- The driver ------------------------------------------------------------------------------

   void writeGame(const fs::path& game)
   {
      fs::create_directories(game);
      std::ofstream out(game / "main.cs", std::ios::binary);
      out << "function onExit() {}\n"
             "new GuiControlProfile(ScreenProfile) { modal = true; opaque = true; fillColor = \"0 0 64\"; };\n"
             "new GuiControlProfile(DropProfile) { modal = true; canKeyFocus = true; opaque = true;\n"
             "   fillColor = \"200 200 200\"; fillColorHL = \"0 160 0\"; borderColor = \"0 0 0\";\n"
             "   fontType = \"Arial\"; fontSize = "
          << FontPixels
          << "; fontColor = \"0 0 0\"; fontColorHL = \"255 255 255\";\n"
             "   fontColorSEL = \"255 255 255\"; mouseOverSelected = true; };\n"
             "if (!createCanvas(\"drop-downs\")) { echo(\"no canvas\"); quit(); }\n"
             "new GuiControl(Screen) { profile = ScreenProfile; extent = \""
          << Width << " " << Height
          << "\";\n"
             "   new GuiPopUpMenuCtrl(Choice) { profile = DropProfile; position = \""
          << PopUpX << " " << PopUpY << "\"; extent = \"" << PopUpWidth << " " << PopUpHeight
          << "\"; };\n"
             "   new GuiMenuBar(Bar) { profile = DropProfile; position = \"0 0\"; extent = \""
          << Width << " " << BarHeight << "\"; };\n};\n";
      for (int i = 0; i < WordCount; ++i)
      {
         out << "$word[" << i << "] = \"" << Words[i] << "\";\n";
      }
      out << "for (%i = 0; %i < " << Entries
          << "; %i++)\n"
             "{\n"
             "   %n = %i * 7919 % "
          << Entries
          << ";\n"
             "   Choice.add($word[%n % "
          << WordCount << "] SPC $word[mFloor(%n / " << WordCount << ") % " << WordCount
          << "] SPC %n, %i);\n"
             "}\n"
             "Bar.addMenu(\"File\", 1);\n"
             "for (%i = 0; %i < "
          << MenuItems
          << "; %i++)\n"
             "   Bar.addMenuItem(\"File\", \"Item \" @ %i SPC $word[%i % "
          << WordCount
          << "], 100 + %i);\n"
             "function Bar::onMenuSelect(%this, %id, %text) { $menuSelected = %text; }\n"
             "Canvas.setContent(Screen);\n"
             "for (%f = 0; %f < "
          << WarmFrames
          << "; %f++)\n"
             "   Canvas.repaint();\n"
             // The list and the menu once, closed again, before the clock starts.
             "Choice.forceOnAction();\n"
             "Canvas.repaint();\n"
             "Choice.forceClose();\n"
             "benchClick("
          << TitleX << ", " << TitleY
          << ");\n"
             "Canvas.repaint();\n"
             "benchClick("
          << Width - 8 << ", " << Height - 8
          << ");\n"
             "Canvas.repaint();\n"
             "$menuSelected = \"\";\n"
             "benchStart();\n"
             "Choice.sort();\n"
             "Choice.forceOnAction();\n"
             "Canvas.repaint();\n"
             "benchLap(\"popup\");\n"
             "Choice.forceClose();\n"
             "Canvas.repaint();\n"
             "benchStart();\n"
             "benchClick("
          << TitleX << ", " << TitleY
          << ");\n"
             "Canvas.repaint();\n"
             "benchLap(\"menu\");\n"
             "if ($menuSelected !$= \"File\") { echo(\"the title click opened no menu\"); quit(1); }\n"
             "quit();\n";
      if (!out)
      {
         benchFail("cannot write " + (game / "main.cs").string());
      }
   }
}

int main(int argc, char** argv)
{
   return benchGameMain(argc, argv, "pop-up-bench", writeGame, runPlain,
                        "pop-up of " + std::to_string(Entries) + " entries, menu of " + std::to_string(MenuItems) +
                           " items",
                        {"popup", "menu"}, 1.3);
}
