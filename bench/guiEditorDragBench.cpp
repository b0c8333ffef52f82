// Times the GUI editor's drag frame on a real canvas (Xvfb in the benchmarks), inside whole
// processes: 2,000 selected controls dragged by the grid step each frame (the move of every
// control and the search for the container under the mouse), then the frame drawn with the
// controls' boxes, the add set's frame, every control's eight sizing knobs and its guide lines,
// and the grid points; against a plain SDL2 and OpenGL program that draws the same boxes, the same
// 16,000 knob squares with their outlines, the same guide lines and points with the same
// immediate-mode calls. Target: at most 1.3 times the plain program.
//
//    build-release/bench/bench_gui_editor_drag [runs]
//
// The game and the plain program run runs times (5 by default), in turn; each times its own
// frames after drawing a few before its clock starts, and the table gives the medians.
//
//    build-release/bench/bench_gui_editor_drag --game folder
//    build-release/bench/bench_gui_editor_drag --plain
//
// are the engine running the game folder and the plain program. The game folder stays in
// gui-editor-drag-bench/ beside the benchmark, for profiling the engine's side alone.

#include "benchGame.h"
#include "plainGlText.h"
#include "wholeProcessRuns.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
   namespace fs = std::filesystem;

   constexpr int Width = 1024;
   constexpr int Height = 768;
   constexpr int Columns = 50;
   constexpr int Rows = 40;
   constexpr int BoxWidth = 12;
   constexpr int BoxHeight = 10;
   constexpr int StepX = 20;
   constexpr int StepY = 18;
   constexpr int Margin = 8;
   constexpr int Grid = 8;
   constexpr int Frames = 20;
   constexpr int WarmFrames = 3;

   // ---- The plain program ---------------------------------------------------------------------

   void colour(int red, int green, int blue, int alpha)
   {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDisable(GL_TEXTURE_2D);
      glColor4ub(GLubyte(red), GLubyte(green), GLubyte(blue), GLubyte(alpha));
   }

   void outline(int x, int y, int width, int height)
   {
      const float left = float(x) + 0.5f;
      const float top = float(y) + 0.5f;
      const float right = float(x + width - 1) + 0.5f;
      const float bottom = float(y + height - 1) + 0.5f;
      glBegin(GL_LINE_LOOP);
      glVertex2f(left, top);
      glVertex2f(right, top);
      glVertex2f(right, bottom);
      glVertex2f(left, bottom);
      glEnd();
   }

   void line(int x1, int y1, int x2, int y2)
   {
      colour(0, 255, 0, y1 == y2 && x1 == 0 ? 153 : x1 == x2 && y1 == 0 ? 153 : 76);
      glBegin(GL_LINES);
      glVertex2f(float(x1) + 0.5f, float(y1) + 0.5f);
      glVertex2f(float(x2) + 0.5f, float(y2) + 0.5f);
      glEnd();
   }

   void drawFrame(const PlainWindow& window, int shift, const std::vector<float>& points)
   {
      beginPlainFrame(Width, Height);
      glClearColor(20 / 255.0f, 40 / 255.0f, 60 / 255.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      for (int i = 0; i < Columns * Rows; ++i)
      {
         plainFill(Margin + shift + (i % Columns) * StepX, Margin + (i / Columns) * StepY, BoxWidth, BoxHeight, 0, 0,
                   200);
      }
      for (int out = 5; out > 0; --out)
      {
         colour(50, 101, 152, 160 + 10 * (5 - out));
         outline(-out, -out, Width + 2 * out, Height + 2 * out);
      }
      for (int i = 0; i < Columns * Rows; ++i)
      {
         const int l = Margin + shift + (i % Columns) * StepX;
         const int t = Margin + (i / Columns) * StepY;
         const int r = l + BoxWidth - 1;
         const int b = t + BoxHeight - 1;
         const int cx = (l + r) >> 1;
         const int cy = (t + b) >> 1;
         line(0, t, l, t);
         line(l, 0, l, t);
         line(0, b, l, b);
         line(r, 0, r, t);
         line(l, b, l, Height);
         line(r, b, r, Height);
         line(r, b, Width, b);
         line(r, t, Width, t);
         const int knobs[8][2] = {{l - 4, t - 4}, {l - 4, cy}, {l - 4, b + 4}, {r + 4, t - 4},
                                  {r + 4, cy},    {r + 4, b + 4}, {cx, t - 4},  {cx, b + 4}};
         for (const auto& knob : knobs)
         {
            plainFill(knob[0] - 3, knob[1] - 3, 6, 6, 255, 255, 255);
            colour(0, 0, 0, 255);
            outline(knob[0] - 4, knob[1] - 4, 8, 8);
         }
      }
      colour(50, 50, 254, 200);
      glEnableClientState(GL_VERTEX_ARRAY);
      glVertexPointer(2, GL_FLOAT, 0, points.data());
      glDrawArrays(GL_POINTS, 0, GLsizei(points.size() / 2));
      glDisableClientState(GL_VERTEX_ARRAY);
      glDisable(GL_BLEND);
      SDL_GL_SwapWindow(window.window);
      glFinish();
   }

   int runPlain()
   {
      PlainWindow window = openPlainWindow(Width, Height);
      std::vector<float> points;
      for (int y = Grid; y < Height; y += Grid)
      {
         for (int x = Grid; x < Width; x += Grid)
         {
            points.push_back(float(x));
            points.push_back(float(y));
         }
      }
      for (int frame = 0; frame < WarmFrames; ++frame)
      {
         drawFrame(window, 0, points);
      }
      BenchLap lap;
      for (int frame = 0; frame < Frames; ++frame)
      {
         drawFrame(window, frame % 2 == 0 ? Grid : 0, points);
      }
      lap.print("drag");
      closePlainWindow(window);
      return 0;
   }

   // ---- The game ------------------------------------------------------------------------------

   void writeGame(const fs::path& game)
   {
      const int pressX = Margin + BoxWidth / 2;
      const int pressY = Margin + BoxHeight / 2;
      fs::create_directories(game);
      std::ofstream out(game / "main.cs");
      out << "function onExit() {}\n"
             "new GuiControlProfile(ScreenProfile) { modal = true; opaque = true; fillColor = \"20 40 60\"; };\n"
             "new GuiControlProfile(BoxProfile) { modal = true; opaque = true; fillColor = \"0 0 200\"; };\n"
             "new GuiControlProfile(EditorProfile) { modal = true; canKeyFocus = true; };\n"
             "createCanvas(\"gui editor drag\");\n"
             "Canvas.cursorOff();\n"
             "new GuiControl(Screen) { profile = ScreenProfile; extent = \""
          << Width << " " << Height
          << "\";\n"
             "   new GuiControl(Edited) { profile = ScreenProfile; extent = \""
          << Width << " " << Height
          << "\"; };\n"
             "   new GuiEditCtrl(Editor) { profile = EditorProfile; extent = \""
          << Width << " " << Height
          << "\"; };\n"
             "};\n"
             "for (%i = 0; %i < "
          << Columns * Rows
          << "; %i++)\n"
             "   Edited.add(new GuiTextCtrl() { profile = BoxProfile; position = ("
          << Margin << " + %i % " << Columns << " * " << StepX << ") SPC (" << Margin << " + mFloor(%i / " << Columns
          << ") * " << StepY << "); extent = \"" << BoxWidth << " " << BoxHeight
          << "\"; });\n"
             "Canvas.setContent(Screen);\n"
             "Editor.setRoot(Edited);\n"
             "Editor.setSnapToGrid("
          << Grid
          << ");\n"
             "Editor.selectAll();\n"
             "benchPress("
          << pressX << ", " << pressY
          << ");\n"
             "for (%f = 0; %f < "
          << WarmFrames
          << "; %f++)\n"
             "   Canvas.repaint();\n"
             "benchStart();\n"
             "for (%f = 0; %f < "
          << Frames
          << "; %f++)\n"
             "{\n"
             "   benchMove("
          << pressX << " + (%f % 2 == 0 ? " << Grid << " : 0), " << pressY
          << ");\n"
             "   Canvas.repaint();\n"
             "}\n"
             "benchLap(\"drag\");\n"
             "echo(\"first box at\" SPC Edited.getObject(0).position SPC \"of\" SPC Editor.getSelected().getCount());\n"
             "quit();\n";
      if (!out)
      {
         benchFail("cannot write " + (game / "main.cs").string());
      }
   }
}

int main(int argc, char** argv)
{
   return benchGameMain(argc, argv, "gui-editor-drag-bench", writeGame, runPlain,
                        std::to_string(Columns * Rows) + " selected controls dragged, " + std::to_string(Frames) +
                           " frames",
                        {"drag"}, 1.3);
}
