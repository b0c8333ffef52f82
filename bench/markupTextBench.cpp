// Times a markup text view laying out and drawing 100 KB of markup (headings and body in two
// sizes of one face, colours, links and tab stops, wrapped at 600 pixels) in a scroll control,
// drawn page by page, as whole processes on the current X display (Xvfb in the benchmarks),
// against a plain C++ program that wraps the same plain text greedily with FreeType at the same
// widths and draws the same glyphs as SDL2 and OpenGL quads, one draw call a line and font.
// Target: layout plus drawing at most 1.3 times the plain program.
//
//    build/bench/bench_markup_text [runs]
//
// Each side runs runs times (5 by default) with the text and without it (the window, fonts and
// an empty view only), in turn; layout plus drawing is the difference of the medians, so
// start-up and shutdown drop out. The game reads the markup from a file in its folder; the plain
// program makes its text in memory. The table gives the whole runs' medians, in wall time and in
// processor time (the program's threads, user and system), which a loaded machine disturbs
// less. Build with -DCMAKE_BUILD_TYPE=Release.
//
//    build/bench/bench_markup_text --plain pages
//
// is the plain program itself (with pages 0 it makes no text; it prints the laid-out height
// otherwise). The game folders stay in markup-text-bench/ beside the benchmark.

#include "plainGlText.h"
#include "wholeProcessRuns.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
   namespace fs = std::filesystem;

   constexpr int Width = 1024;
   constexpr int Height = 768;
   constexpr int TextWidth = 600;
   constexpr int BodyPixels = 14;
   constexpr int HeadingPixels = 22;
   constexpr size_t MarkupBytes = 100 * 1024;
   constexpr int TabStops[] = {200, 400};
   constexpr unsigned LinkColor = 0x80C0FF;
   constexpr unsigned BodyColor = 0xE0E0E0;

   constexpr const char* Words[] = {"the",   "engine", "draws",  "every", "line",   "of",     "text",   "in",
                                    "a",     "window", "while",  "game",  "runs",   "quickly", "through", "its",
                                    "long",  "story",  "about",  "ships", "and",    "harbors", "under",  "cold",
                                    "skies", "where",  "sailors", "keep", "watch",  "for",    "distant", "lights"};
   constexpr int WordCount = int(sizeof(Words) / sizeof(Words[0]));

   // A piece of the text in one size and colour; a link's target is "note" and its paragraph.
   struct Run
   {
      int pixels;
      unsigned color;
      int link;
      std::string text;
   };

   // Words picked by the seed, between before and after.
   std::string sentence(int seed, int words, const char* before, const char* after)
   {
      std::string text = before;
      for (int i = 0; i < words; ++i)
      {
         text += i == 0 ? "" : " ";
         text += Words[(seed * 7 + i * 13 + i * i) % WordCount];
      }
      return text + after;
   }

   std::vector<Run> paragraph(int i)
   {
      const std::string number = std::to_string(i);
      return {{HeadingPixels, 0x60A0F0, -1, "Chapter " + number + "\n"},
              {BodyPixels, BodyColor, -1, sentence(i, 40, "", " ")},
              {BodyPixels, LinkColor, i, "see note " + number},
              {BodyPixels, BodyColor, -1, sentence(i + 1, 25, " ", " ")},
              {BodyPixels, 0xF08040, -1, sentence(i + 2, 12, "", "")},
              {BodyPixels, BodyColor, -1, sentence(i + 3, 30, " ", "\n")},
              {BodyPixels, BodyColor, -1,
               "Item " + number + "\tWeight " + std::to_string(i * 13 % 97) + "\tCount " + std::to_string(i * 7 % 31) +
                  "\n"}};
   }

   std::string hexColor(unsigned color)
   {
      char text[8];
      std::snprintf(text, sizeof(text), "%06X", color);
      return text;
   }

   // The markup of paragraphs until it holds MarkupBytes, and how many paragraphs that took.
   std::pair<std::string, int> markup()
   {
      std::string text = "<tab:" + std::to_string(TabStops[0]) + "," + std::to_string(TabStops[1]) + ">";
      int pixels = 0;
      unsigned color = BodyColor;
      int paragraphs = 0;
      while (text.size() < MarkupBytes)
      {
         for (const Run& run : paragraph(paragraphs))
         {
            if (run.pixels != pixels)
            {
               text += "<font:Arial:" + std::to_string(run.pixels) + ">";
               pixels = run.pixels;
            }
            if (run.link >= 0)
            {
               text += "<a:note" + std::to_string(run.link) + ">" + run.text + "</a>";
               continue;
            }
            if (run.color != color)
            {
               text += "<color:" + hexColor(run.color) + ">";
               color = run.color;
            }
            text += run.text;
         }
         ++paragraphs;
      }
      return {text, paragraphs};
   }

   // ---- The plain program ---------------------------------------------------------------------

   struct Piece
   {
      int font;
      unsigned color;
      bool link;
      int x;
      std::string text;
   };

   struct Line
   {
      int y = 0;
      int height = 0;
      int ascent = 0;
      std::vector<Piece> pieces;
   };

   // Greedy wrapping: a word goes on the line when it fits, else it starts the next one; a word
   // wider than the whole line is left on a line of its own.
   std::vector<Line> layOut(const std::vector<Run>& runs, const PlainFont fonts[2])
   {
      std::vector<Line> lines(1);
      int x = 0;
      int tab = 0;
      auto endLine = [&]
      {
         Line& line = lines.back();
         if (line.height == 0)
         {
            line.height = fonts[0].height;
         }
         const int y = line.y + line.height;
         lines.emplace_back().y = y;
         x = 0;
         tab = 0;
      };
      for (const Run& run : runs)
      {
         const int fontIndex = run.pixels == BodyPixels ? 0 : 1;
         const PlainFont& font = fonts[fontIndex];
         size_t at = 0;
         while (at < run.text.size())
         {
            const char c = run.text[at];
            if (c == '\n')
            {
               endLine();
               ++at;
               continue;
            }
            if (c == '\t')
            {
               if (tab < int(std::size(TabStops)) && x < TabStops[tab])
               {
                  x = TabStops[tab];
               }
               ++tab;
               ++at;
               continue;
            }
            // A word and the blanks after it.
            size_t end = run.text.find_first_of(" \n\t", at);
            end = end == std::string::npos ? run.text.size() : end;
            const int wordWidth = plainTextWidth(font, std::string_view(run.text).substr(at, end - at));
            while (end < run.text.size() && run.text[end] == ' ')
            {
               ++end;
            }
            const std::string_view word = std::string_view(run.text).substr(at, end - at);
            if (x > 0 && x + wordWidth > TextWidth)
            {
               endLine();
            }
            Line& line = lines.back();
            line.height = std::max(line.height, font.height);
            line.ascent = std::max(line.ascent, font.ascent);
            if (!line.pieces.empty() && line.pieces.back().font == fontIndex && line.pieces.back().color == run.color &&
                line.pieces.back().link == (run.link >= 0) &&
                line.pieces.back().x + plainTextWidth(font, line.pieces.back().text) == x)
            {
               line.pieces.back().text += word;
            }
            else
            {
               line.pieces.push_back({fontIndex, run.color, run.link >= 0, x, std::string(word)});
            }
            x += plainTextWidth(font, word);
            at = end;
         }
      }
      if (lines.back().height == 0)
      {
         lines.back().height = fonts[0].height;
      }
      return lines;
   }

   void drawLine(const Line& line, int top, const PlainFont fonts[2], std::vector<PlainTextVertex>& vertices)
   {
      for (int font = 0; font < 2; ++font)
      {
         vertices.clear();
         for (const Piece& piece : line.pieces)
         {
            if (piece.font == font)
            {
               const unsigned char color[4] = {(unsigned char)(piece.color >> 16), (unsigned char)(piece.color >> 8),
                                               (unsigned char)piece.color, 255};
               // Pieces of a line share its baseline.
               addPlainText(fonts[font], piece.text, piece.x, top + line.ascent - fonts[font].ascent, color, vertices);
            }
         }
         drawPlainText(fonts[font], vertices);
      }
      for (const Piece& piece : line.pieces)
      {
         if (piece.link)
         {
            const float y = float(top + line.ascent + 2) + 0.5f;
            glColor4ub((unsigned char)(piece.color >> 16), (unsigned char)(piece.color >> 8), (unsigned char)piece.color, 255);
            glBegin(GL_LINES);
            glVertex2f(float(piece.x), y);
            glVertex2f(float(piece.x + plainTextWidth(fonts[piece.font], piece.text)), y);
            glEnd();
         }
      }
   }

   int runPlain(int pages, int page)
   {
      PlainWindow window = openPlainWindow(Width, Height);
      PlainFont fonts[2] = {loadPlainFont("Arial", BodyPixels), loadPlainFont("Arial", HeadingPixels)};
      if (pages > 0)
      {
         std::vector<Run> runs;
         for (int i = 0, count = markup().second; i < count; ++i)
         {
            for (Run& run : paragraph(i))
            {
               runs.push_back(std::move(run));
            }
         }
         const std::vector<Line> lines = layOut(runs, fonts);
         std::printf("height %d\n", lines.back().y + lines.back().height);
         std::vector<PlainTextVertex> vertices;
         size_t first = 0;
         for (int p = 0; p < pages; ++p)
         {
            beginPlainFrame(Width, Height);
            glClearColor(20 / 255.0f, 40 / 255.0f, 60 / 255.0f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            const int scroll = p * page;
            while (first < lines.size() && lines[first].y + lines[first].height <= scroll)
            {
               ++first;
            }
            for (size_t i = first; i < lines.size() && lines[i].y < scroll + Height; ++i)
            {
               drawLine(lines[i], lines[i].y - scroll, fonts, vertices);
            }
            SDL_GL_SwapWindow(window.window);
            glFinish();
         }
      }
      releasePlainFont(fonts[0]);
      releasePlainFont(fonts[1]);
      closePlainWindow(window);
      return 0;
   }

   // ---- The driver ------------------------------------------------------------------------------

   // The game: the view in a scroll control, as tall as the text, with the markup read from
   // markup.txt and drawn a page a frame; with pages 0 it reads and draws nothing.
   void writeGame(const fs::path& game, int pages, int page, int textHeight)
   {
      fs::create_directories(game);
      std::ofstream out(game / "main.cs", std::ios::binary);
      out << "function resetCanvas() {}\n"
             "new GuiControlProfile(ScrollProfile) { opaque = false; borderThickness = 0; };\n"
             "new GuiControlProfile(TextProfile) { opaque = false; fontType = \"Arial\"; fontSize = "
          << BodyPixels << "; fontColor = \"224 224 224\"; fontColorLink = \"128 192 255\"; };\n"
          << "createCanvas(\"markup text\");\n"
             "setClearLayerColor(20, 40, 60);\n"
             "Canvas.cursorOff();\n"
             "new GuiScrollCtrl(Scroll) { profile = ScrollProfile; hScrollBar = \"alwaysOff\";"
             " vScrollBar = \"alwaysOn\"; extent = \""
          << Width << " " << Height
          << "\";\n"
             "   new GuiMLTextCtrl(Text) { profile = TextProfile; extent = \""
          << TextWidth << " " << textHeight
          << "\"; };\n"
             "};\n"
             "Canvas.setContent(Scroll);\n";
      if (pages > 0)
      {
         out << "%file = new FileObject();\n"
                "%file.openForRead(\"data/markup.txt\");\n"
                "%text = \"\";\n"
                "while (!%file.isEOF())\n"
                "   %text = %text @ %file.readLine() @ \"\\n\";\n"
                "%file.delete();\n"
                "Text.setText(%text);\n"
                "for (%p = 0; %p < "
             << pages
             << "; %p++)\n"
                "{\n"
                "   Scroll.setScrollPosition(0, %p * "
             << page
             << ");\n"
                "   Canvas.repaint();\n"
                "}\n";
      }
      out << "quit();\n";
      if (!out)
      {
         benchFail("cannot write " + (game / "main.cs").string());
      }
   }

   std::string readFile(const fs::path& path)
   {
      std::ifstream in(path, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      return text.str();
   }
}

int main(int argc, char** argv)
{
   // A page down moves by the window's height less a line of body text.
   const int page = Height - 16;
   if (argc == 3 && std::strcmp(argv[1], "--plain") == 0)
   {
      return runPlain(std::atoi(argv[2]), page);
   }
   const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
   const fs::path root = fs::absolute(fs::path(argv[0]).parent_path() / "markup-text-bench");
   const std::vector<std::string> environment = gameEnvironment(root);
   const std::string self = fs::absolute(argv[0]).string();

   // The plain layout's height sets the view's height and the number of pages.
   fs::create_directories(root);
   runProcess({self, "--plain", "1"}, environment, root / "plain-output.txt");
   const std::string output = readFile(root / "plain-output.txt");
   const size_t at = output.find("height ");
   if (at == std::string::npos)
   {
      benchFail("the plain program gave no height");
   }
   const int textHeight = std::atoi(output.c_str() + at + 7);
   const int pages = std::max(1, (textHeight - Height + page - 1) / page + 1);
   writeGame(root / "text", pages, page, textHeight);
   writeGame(root / "empty", 0, page, textHeight);
   const std::string text = markup().first;
   fs::create_directories(root / "text" / "data");
   std::ofstream(root / "text" / "data" / "markup.txt", std::ios::binary) << text;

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
   Times engine, engineEmpty, plain, plainEmpty;
   for (int i = 0; i < runs; ++i)
   {
      engine.add(runProcess({ORBRIX_EXECUTABLE, "-project", (root / "text").string()}, environment,
                            root / "engine-output.txt"));
      plain.add(runProcess({self, "--plain", std::to_string(pages)}, environment, root / "plain-output.txt"));
      engineEmpty.add(runProcess({ORBRIX_EXECUTABLE, "-project", (root / "empty").string()}, environment,
                                 root / "engine-output.txt"));
      plainEmpty.add(runProcess({self, "--plain", "0"}, environment, root / "plain-output.txt"));
   }
   std::printf("%zu bytes of markup, %d px of text, %d pages, %d runs (medians)\n", text.size(), textHeight, pages,
               runs);
   std::printf("%-13s %10s %10s %16s\n", "", "whole s", "empty s", "layout+draw s");
   auto row = [&](const char* name, std::vector<double> Times::*of)
   {
      const double engineWork = median(engine.*of) - median(engineEmpty.*of);
      const double plainWork = median(plain.*of) - median(plainEmpty.*of);
      std::printf("%-6s %-6s %10.3f %10.3f %16.3f\n", "markup", name, median(engine.*of), median(engineEmpty.*of),
                  engineWork);
      std::printf("%-6s %-6s %10.3f %10.3f %16.3f\n", "plain", name, median(plain.*of), median(plainEmpty.*of),
                  plainWork);
      return std::pair(engineWork / plainWork, median(engine.*of) / median(plain.*of));
   };
   const auto [wallWork, wallWhole] = row("wall", &Times::wall);
   const auto [cpuWork, cpuWhole] = row("cpu", &Times::cpu);
   std::printf("markup/plain: layout plus drawing %.2f (processor %.2f); whole runs %.2f (processor %.2f)\n",
               wallWork, cpuWork, wallWhole, cpuWhole);
   return 0;
}
