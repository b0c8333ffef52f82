// Times the tree and list views on a real canvas (Xvfb in the benchmarks), inside whole
// processes:
//  - a tree opened on nested SimGroups holding 50,000 objects (10 groups of 10 groups of 500
//    objects), expanded fully, its visible rows built (labels formatted and measured) and one
//    frame drawn; then 31 frames, the last with the periodic rebuild of the rows;
//  - a list box of 100,000 items sizing itself to its widest text as it wakes;
// against a plain C++ program that builds the same tree, formats the same labels, measures them
// with FreeType glyph advances and draws the rows on screen as glyph quads with SDL2 and the
// system's GL library (rebuilding the rows on the 31st frame), and that measures the list box's
// texts in a plain width loop. Target: at most 1.3 times the plain program for each.
//
//    build-release/bench/bench_tree_view [runs]
//
// The game and the plain program run runs times (5 by default), in turn; each times its own
// steps and the table gives the medians, with the whole runs'. Both draw a small tree a few
// frames before their clocks start, so that neither times the software GL compiling the states
// it draws with on their first use.
//
//    build-release/bench/bench_tree_view --game folder
//    build-release/bench/bench_tree_view --plain
//
// are the engine running the game folder and the plain program. The game folder stays in
// tree-bench/ beside the benchmark, for profiling the engine's side alone.

#include "benchGame.h"
#include "plainGlText.h"
#include "wholeProcessRuns.h"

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
   constexpr int Groups = 10;
   constexpr int Objects = 500;
   constexpr int Frames = 31;
   constexpr int ListItems = 100000;
   constexpr int WarmFrames = 3;
   // The tree's indentation and its rows' height, as its fields give them.
   constexpr int TabSize = 16;
   constexpr int ItemHeight = 20;
   // The skin of the tree's buttons and lines: pieces of this size in one band.
   constexpr int SkinPieces = 13;
   constexpr int SkinPiece = 16;

   std::string listText(int i)
   {
      return "Saved game " + std::to_string(i * 7919 % ListItems) + " of level " + std::to_string(i % 37);
   }

   // ---- The plain program ---------------------------------------------------------------------

   struct Node
   {
      int id;
      const char* className;
      std::string name;
      std::vector<Node> children;
   };

   struct Row
   {
      const Node* node;
      int level;
      std::string label;
   };

   // Ids as the engine gives them: in creation order, groups before their members.
   Node buildTree()
   {
      int id = 4000;
      Node root{id++, "SimGroup", "World", {}};
      for (int a = 0; a < Groups; ++a)
      {
         Node& outer = root.children.emplace_back(Node{id++, "SimGroup", "Region" + std::to_string(a), {}});
         for (int b = 0; b < Groups; ++b)
         {
            Node& inner =
               outer.children.emplace_back(Node{id++, "SimGroup", "Area" + std::to_string(a * Groups + b), {}});
            for (int c = 0; c < Objects; ++c)
            {
               const int unit = (a * Groups + b) * Objects + c;
               inner.children.push_back(Node{id++, "ScriptObject", c % 2 ? "Unit" + std::to_string(unit) : "", {}});
            }
         }
      }
      return root;
   }

   std::string label(const Node& node)
   {
      char text[256];
      if (node.name.empty())
      {
         std::snprintf(text, sizeof text, "%d: %s", node.id, node.className);
      }
      else
      {
         std::snprintf(text, sizeof text, "%d: %s - %s", node.id, node.className, node.name.c_str());
      }
      return text;
   }

   // Every node in order, labelled and measured; the widest row.
   int buildRows(const PlainFont& font, const Node& node, int level, std::vector<Row>& rows)
   {
      rows.push_back(Row{&node, level, label(node)});
      int widest = plainTextWidth(font, rows.back().label) + (level + 1) * (TabSize + ItemHeight) + SkinPiece;
      for (const Node& child : node.children)
      {
         widest = std::max(widest, buildRows(font, child, level + 1, rows));
      }
      return widest;
   }

   // The rows on screen: a button square for the groups, the label after the indentation.
   void drawFrame(const PlainWindow& window, const PlainFont& font, const std::vector<Row>& rows, int widest)
   {
      beginPlainFrame(Width, Height);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      plainFill(0, 0, std::min(widest, Width), Height, 230, 230, 230);
      const unsigned char black[4] = {0, 0, 0, 255};
      std::vector<PlainTextVertex> vertices;
      for (size_t row = 0; row < rows.size() && int(row) * ItemHeight < Height; ++row)
      {
         const int y = int(row) * ItemHeight;
         const int indent = rows[row].level * TabSize;
         if (!rows[row].node->children.empty())
         {
            plainFill(indent, y + 2, SkinPiece, SkinPiece, 255, 255, 255);
         }
         addPlainText(font, rows[row].label, indent + SkinPiece + 2, y + 2, black, vertices);
      }
      drawPlainText(font, vertices);
      SDL_GL_SwapWindow(window.window);
      glFinish();
   }

   int runPlain()
   {
      PlainWindow window = openPlainWindow(Width, Height);
      PlainFont font = loadPlainFont("Arial", FontPixels);
      std::vector<std::string> texts;
      for (int i = 0; i < ListItems; ++i)
      {
         texts.push_back(listText(i));
      }
      // A small tree's rows drawn a few times before the clock starts.
      const Node warm{1000, "SimGroup", "Warm", {Node{1001, "ScriptObject", "WarmUnit", {}}, Node{1002, "ScriptObject", "", {}}}};
      std::vector<Row> warmRows;
      const int warmWidth = buildRows(font, warm, 0, warmRows);
      for (int frame = 0; frame < WarmFrames; ++frame)
      {
         drawFrame(window, font, warmRows, warmWidth);
      }

      BenchLap lap;
      const Node root = buildTree();
      std::vector<Row> rows;
      int widest = buildRows(font, root, 0, rows);
      drawFrame(window, font, rows, widest);
      lap.print("tree");

      for (int frame = 1; frame <= Frames; ++frame)
      {
         if (frame == Frames)
         {
            rows.clear();
            widest = buildRows(font, root, 0, rows);
         }
         drawFrame(window, font, rows, widest);
      }
      lap.print("frames");

      int widestText = 1;
      for (const std::string& text : texts)
      {
         widestText = std::max(widestText, plainTextWidth(font, text));
      }
      lap.print("list");
      std::printf("widest list text %d\n", widestText);

      releasePlainFont(font);
      closePlainWindow(window);
      return 0;
   }

   // ---- The driver ------------------------------------------------------------------------------

   void putLE(std::ofstream& out, unsigned value, int bytes)
   {
      for (int i = 0; i < bytes; ++i)
      {
         out.put(char((value >> (8 * i)) & 0xFF));
      }
   }

   // The tree's skin: one band of white pieces, each after a black separator column, between
   // black separator rows, as a 24-bit BMP.
   void writeSkin(const fs::path& file)
   {
      const int width = SkinPieces * (SkinPiece + 1) + 1;
      const int height = SkinPiece + 2;
      const unsigned rowBytes = unsigned(width * 3 + 3) & ~3u;
      const unsigned pixelBytes = rowBytes * unsigned(height);
      std::ofstream out(file, std::ios::binary);
      out.write("BM", 2);
      for (const auto& [value, bytes] : std::vector<std::pair<unsigned, int>>{
              {54 + pixelBytes, 4}, {0, 4}, {54, 4}, {40, 4}, {unsigned(width), 4}, {unsigned(height), 4}, {1, 2},
              {24, 2}, {0, 4}, {pixelBytes, 4}, {2835, 4}, {2835, 4}, {0, 4}, {0, 4}})
      {
         putLE(out, value, bytes);
      }
      // Bottom row first: the last row and the first are separators.
      for (int y = height - 1; y >= 0; --y)
      {
         unsigned written = 0;
         for (int x = 0; x < width; ++x, written += 3)
         {
            // The first column marks the band's rows.
            const bool piece = y >= 1 && y <= SkinPiece && (x == 0 || x % (SkinPiece + 1) != 0);
            const char value = piece ? char(255) : char(0);
            out.put(value).put(value).put(value);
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

   void writeGame(const fs::path& game)
   {
      fs::create_directories(game / "looks");
      writeSkin(game / "looks" / "treeSkin.bmp");
      std::ofstream out(game / "main.cs", std::ios::binary);
      out << "setLogMode(2);\n"
             "function onExit() {}\n"
             "new GuiControlProfile(ScreenProfile) { modal = true; opaque = true; fillColor = \"0 0 0\"; };\n"
             "new GuiControlProfile(TreeProfile) { opaque = true; fillColor = \"230 230 230\"; fontType = \"Arial\";\n"
             "   fontSize = "
          << FontPixels
          << "; fontColor = \"0 0 0\"; bitmap = \"looks/treeSkin\"; };\n"
             "new GuiControlProfile(ListProfile) { fontType = \"Arial\"; fontSize = "
          << FontPixels
          << "; fontColor = \"0 0 0\"; };\n"
             "if (!createCanvas(\"trees\")) { echo(\"no canvas\"); quit(); }\n"
             "new GuiControl(Screen) { profile = ScreenProfile; extent = \""
          << Width << " " << Height
          << "\";\n"
             "   new GuiTreeViewCtrl(Tree) { profile = TreeProfile; tabSize = "
          << TabSize << "; itemHeight = " << ItemHeight
          << "; };\n"
             "};\n"
             "new SimGroup(World);\n"
             "for (%a = 0; %a < "
          << Groups
          << "; %a++)\n"
             "{\n"
             "   %outer = new SimGroup(\"Region\" @ %a);\n"
             "   World.add(%outer);\n"
             "   for (%b = 0; %b < "
          << Groups
          << "; %b++)\n"
             "   {\n"
             "      %inner = new SimGroup(\"Area\" @ %a * "
          << Groups
          << " + %b);\n"
             "      %outer.add(%inner);\n"
             "      for (%c = 0; %c < "
          << Objects
          << "; %c++)\n"
             "         %inner.add(%c % 2 ? new ScriptObject(\"Unit\" @ (%a * "
          << Groups << " + %b) * " << Objects
          << " + %c) : new ScriptObject());\n"
             "   }\n"
             "}\n"
             "new GuiControl(Blank) { profile = ScreenProfile; extent = \""
          << Width << " " << Height
          << "\"; };\n"
             // A list box of its own, outside the screen until it is timed.
             "new GuiControl(ListScreen) { profile = ScreenProfile; extent = \""
          << Width << " " << Height
          << "\";\n"
             "   new GuiListBoxCtrl(List) { profile = ListProfile; };\n"
             "};\n"
             "for (%i = 0; %i < "
          << ListItems
          << "; %i++)\n"
             "   List.addItem(\"Saved game \" @ %i * 7919 % "
          << ListItems << " @ \" of level \" @ %i % 37);\n"
          << "Canvas.setContent(Screen);\n"
             // A small tree's rows drawn a few times before the clock starts.
             "new SimGroup(Warm) { new ScriptObject(WarmUnit); new ScriptObject(); };\n"
             "Tree.open(Warm);\n"
             "Tree.expandItem(Tree.findItemByObjectId(Warm.getId()));\n"
             "Tree.buildVisibleTree(false);\n"
             "for (%f = 0; %f < "
          << WarmFrames
          << "; %f++)\n"
             "   Canvas.repaint();\n"
             "benchStart();\n"
             "Tree.open(World);\n"
             "Tree.expandItem(Tree.findItemByObjectId(World.getId()));\n"
             "Tree.buildVisibleTree(false);\n"
             "for (%a = 0; %a < World.getCount(); %a++)\n"
             "   Tree.expandItem(Tree.findItemByObjectId(World.getObject(%a).getId()));\n"
             "Tree.buildVisibleTree(false);\n"
             "for (%a = 0; %a < World.getCount(); %a++)\n"
             "   for (%b = 0; %b < World.getObject(%a).getCount(); %b++)\n"
             "      Tree.expandItem(Tree.findItemByObjectId(World.getObject(%a).getObject(%b).getId()));\n"
             "Tree.buildVisibleTree(false);\n"
             "Canvas.repaint();\n"
             "benchLap(\"tree\");\n"
             "for (%f = 0; %f < "
          << Frames
          << "; %f++)\n"
             "   Canvas.repaint();\n"
             "benchLap(\"frames\");\n"
             "echo(\"tree rows\" SPC Tree.getItemCount());\n"
             // The tree leaves the screen (its items go as it sleeps) before the list box's turn.
             "Canvas.setContent(Blank);\n"
             "benchStart();\n"
             "Canvas.setContent(ListScreen);\n"
             "benchLap(\"list\");\n"
             "echo(\"list box extent\" SPC List.extent);\n"
             "quit();\n";
      if (!out)
      {
         benchFail("cannot write " + (game / "main.cs").string());
      }
   }
}

int main(int argc, char** argv)
{
   return benchGameMain(argc, argv, "tree-bench", writeGame, runPlain,
                        "tree of " + std::to_string(Groups * Groups * Objects) + " objects, " + std::to_string(Frames) +
                           " frames, list box of " + std::to_string(ListItems) + " items",
                        {"tree", "frames", "list"}, 1.3);
}
