// Games on the test display, driven from outside through the X server the way a player would.
// canvas_window: a click in the button logs "clicked", a press let go outside it does not, the
// button's accelerator key does, and the screen shot the game takes shows the clear colour, the
// button's fill, the text and the red cursor mark where the pointer was moved. controls_window: a
// check box, a slider and a mouse-event control take real clicks and drags. tabs_window: a tab book
// nested in a panel changes pages on real clicks on its tabs. text_edit_window: text edits take
// typed keys, history, undo, the clipboard and their return and escape keys. drop_downs_window:
// pop-ups, a text list and menu bars choose on real clicks and keys, and their open lists show in
// the screen shots the game takes. scene_mouse_window: a scene window's objects are entered, left
// and clicked in world points, and a click on empty scene reaches only the window. editor_window:
// the GUI editor selects, moves, resizes and deletes a button on real clicks, drags and keys, and
// shows its grid points while moving. The example game Starfall (examples/starfall, through its
// test option) is steered and scores. Each game runs on an X server of the test's own, so no other
// test's window can come between the pointer and it.
#include "support/gameRun.h"

#include "core/fileStream.h"
#include "core/scratchAllocator.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace gameRun;

namespace
{
   namespace fs = std::filesystem;

   const ColorI ClearColor(20, 40, 60, 255);

   // A virtual X server started for the test and stopped with it.
   class OwnDisplay
   {
   public:
      ~OwnDisplay()
      {
         if (mPid > 0)
         {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
         }
      }

      // False when no server could start; the server writes its display number once it is ready.
      bool start()
      {
         int ready[2];
         if (pipe(ready) != 0)
         {
            return false;
         }
         const std::string readyFd = std::to_string(ready[1]);
         const char* argv[] = {"/usr/bin/Xvfb", "-displayfd", readyFd.c_str(), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp", nullptr};
         posix_spawn_file_actions_t actions;
         posix_spawn_file_actions_init(&actions);
         posix_spawn_file_actions_addclose(&actions, ready[0]);
         posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
         posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
         const int started =
            posix_spawn(&mPid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
         posix_spawn_file_actions_destroy(&actions);
         close(ready[1]);
         if (started != 0)
         {
            mPid = 0;
            close(ready[0]);
            return false;
         }
         std::string number;
         char c = 0;
         while (read(ready[0], &c, 1) == 1 && c != '\n')
         {
            number += c;
         }
         close(ready[0]);
         mName = ":" + number;
         return !number.empty();
      }

      const std::string& name() const { return mName; }

   private:
      pid_t mPid = 0;
      std::string mName;
   };

   class CanvasGame : public GameRun
   {
   protected:
      void SetUp() override
      {
         if (!fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/xdotool"))
         {
            GTEST_SKIP() << "no Xvfb or xdotool";
         }
         ASSERT_TRUE(mDisplay.start());
         GameRun::SetUp();
         StringTable::create();
         ScratchAllocator::create();
         mGame = mRoot / "game";
      }

      void TearDown() override
      {
         if (mGame.empty())
         {
            return;
         }
         ScratchAllocator::destroy();
         StringTable::destroy();
         GameRun::TearDown();
      }

      std::vector<std::string> environment() const
      {
         std::vector<std::string> environment = gameEnvironment(mRoot);
         std::erase_if(environment, [](const std::string& entry) { return entry.starts_with("DISPLAY="); });
         environment.push_back("DISPLAY=" + mDisplay.name());
         return environment;
      }

      // Starts the game, waits until it logged "ready" and finds its window by its title.
      StartedProgram startOnDisplay(const char* name, const char* windowTitle)
      {
         return startOnDisplay(fs::path(ORBRIX_GAMES_DIR) / name, windowTitle, {});
      }

      StartedProgram startOnDisplay(const fs::path& source, const char* windowTitle,
                                    const std::vector<std::string>& gameArguments)
      {
         copyGame(source, mGame);
         // A log left in the source folder by an earlier run is not this run's.
         fs::remove(mGame / "console.log");
         const StartedProgram game = startGame(ORBRIX_EXECUTABLE, mGame, environment(), gameArguments);
         ProgramRun run;
         if (game.pid == 0 || !waitForLogLine(game, mGame, "ready", run))
         {
            ADD_FAILURE() << "the game did not get ready; "
                          << describe(run.exitCode == -1 && game.pid != 0 ? waitForProgram(game) : run)
                          << logLines(mGame);
            return StartedProgram();
         }
         mWindow = windowId(windowTitle);
         EXPECT_FALSE(mWindow.empty());
         return game;
      }

      // Waits for the game to end on its own, successfully; its log from the line "ready" on.
      std::string logOnceEnded(const StartedProgram& game) const
      {
         const ProgramRun run = waitForProgram(game);
         EXPECT_FALSE(run.timedOut) << describe(run);
         EXPECT_EQ(run.exitCode, 0) << describe(run);
         std::string log = logLines(mGame);
         log.erase(0, log.find("ready\n"));
         return log;
      }

      std::string windowId(const char* windowTitle) const
      {
         const std::string command = "DISPLAY=" + mDisplay.name() + " xdotool search --onlyvisible --name '^" +
                                     windowTitle + "$'";
         FILE* output = popen(command.c_str(), "r");
         char line[64] = {};
         const bool read = output != nullptr && std::fgets(line, sizeof(line), output) != nullptr;
         if (output != nullptr)
         {
            pclose(output);
         }
         std::string id = read ? line : "";
         while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
         {
            id.pop_back();
         }
         return id;
      }

      // An xdotool pointer move to (x, y) inside the game's window.
      std::string at(S32 x, S32 y) const
      {
         return "mousemove --window " + mWindow + " " + std::to_string(x) + " " + std::to_string(y) + " ";
      }

      void xdotool(const std::string& arguments) const
      {
         const std::string command = "DISPLAY=" + mDisplay.name() + " xdotool " + arguments;
         ASSERT_EQ(std::system(command.c_str()), 0) << command;
      }

      OwnDisplay mDisplay;
      fs::path mGame;
      std::string mWindow;
   };

   TEST_F(CanvasGame, ClicksAndTheAcceleratorKeyReachTheButtonAndTheScreenShotShowsTheFrame)
   {
      const StartedProgram game = startOnDisplay("canvas_window", "Orbrix canvas window");
      ASSERT_NE(game.pid, 0);
      ASSERT_FALSE(mWindow.empty());

      // No window manager runs: the pointer and the focus are put into the window by hand.
      xdotool(at(250, 215) + "windowfocus --sync " + mWindow);
      xdotool("click 1");
      xdotool(at(250, 215) + "mousedown 1 " + at(600, 500) + "mouseup 1");
      xdotool("key o");
      xdotool(at(700, 600) + "key s");
      EXPECT_EQ(logOnceEnded(game), "ready\n"
                                    "released at 250 215\n"
                                    "clicked\n"
                                    "released at 600 500\n"
                                    "clicked\n"
                                    "cursor at 700 600\n");

      FileStream png;
      ASSERT_TRUE(png.open((mGame / "shots" / "screen.png").c_str(), File::Read));
      GBitmap shot;
      ASSERT_TRUE(shot.readPNG(png));
      ASSERT_EQ(shot.getWidth(), 1024u);
      ASSERT_EQ(shot.getHeight(), 768u);
      const auto pixel = [&shot](U32 x, U32 y)
      {
         ColorI color;
         EXPECT_TRUE(shot.getColor(x, y, color));
         return color;
      };
      EXPECT_EQ(pixel(10, 700), ClearColor);
      EXPECT_EQ(pixel(500, 150), ClearColor);
      EXPECT_EQ(pixel(203, 203), ColorI(0, 0, 200, 255)) << "inside the button";
      EXPECT_EQ(pixel(336, 226), ColorI(0, 0, 200, 255)) << "inside the button";

      // The text's white glyphs lie inside its box, and nothing is drawn just below it.
      U32 textPixels = 0;
      U32 whitePixels = 0;
      for (U32 y = 40; y < 60; y++)
      {
         for (U32 x = 40; x < 140; x++)
         {
            textPixels += pixel(x, y) != ClearColor ? 1 : 0;
            whitePixels += pixel(x, y) == ColorI(255, 255, 255, 255) ? 1 : 0;
         }
      }
      EXPECT_GT(textPixels, 30u);
      EXPECT_GT(whitePixels, 5u);
      for (U32 x = 40; x < 140; x++)
      {
         EXPECT_EQ(pixel(x, 62), ClearColor) << x;
      }

      EXPECT_EQ(pixel(700, 600), ColorI(255, 0, 0, 255));
      EXPECT_EQ(pixel(701, 601), ColorI(255, 0, 0, 255));
      EXPECT_EQ(pixel(702, 602), ClearColor);
      EXPECT_EQ(pixel(699, 599), ClearColor);
   }

   TEST_F(CanvasGame, ACheckBoxASliderAndAMouseEventControlTakeRealClicksAndDrags)
   {
      const StartedProgram game = startOnDisplay("controls_window", "Orbrix controls window");
      ASSERT_NE(game.pid, 0);
      ASSERT_FALSE(mWindow.empty());

      xdotool(at(150, 115) + "windowfocus --sync " + mWindow);
      xdotool("click 1");
      xdotool("click 1");
      // The slider's thumb starts at the left end of its track.
      xdotool(at(104, 210) + "mousedown 1 " + at(200, 210) + at(296, 210) + "mouseup 1");
      xdotool(at(450, 150) + "mousedown 1 " + at(520, 180) + at(700, 400) + "mouseup 1");
      xdotool("key q");
      EXPECT_EQ(logOnceEnded(game), "ready\n"
                                    "check 1\n"
                                    "check 0\n"
                                    "pad down at 450 150\n"
                                    "pad up at 700 400, dragged through 700 400\n"
                                    "slider at 100\n");
   }

   TEST_F(CanvasGame, ANestedTabBookChangesPagesOnRealClicksAndItsEmptyPagePassesThemThrough)
   {
      const StartedProgram game = startOnDisplay("tabs_window", "Orbrix tabs window");
      ASSERT_NE(game.pid, 0);
      ASSERT_FALSE(mWindow.empty());

      // The book fills the panel at (100, 100); its tabs are 100 x 24 along its top.
      xdotool(at(250, 112) + "windowfocus --sync " + mWindow);
      xdotool("click 1");
      xdotool(at(300, 300) + "click 1");
      xdotool(at(150, 112) + "click 1");
      xdotool("key q");
      EXPECT_EQ(logOnceEnded(game), "ready\n"
                                    "page B\n"
                                    "under the book\n"
                                    "page A\n");
   }

   TEST_F(CanvasGame, TextEditsTakeTypedKeysHistoryUndoAndTheClipboard)
   {
      const StartedProgram game = startOnDisplay("text_edit_window", "Orbrix text edit window");
      ASSERT_NE(game.pid, 0);
      ASSERT_FALSE(mWindow.empty());

      xdotool(at(700, 600) + "windowfocus --sync " + mWindow);
      const std::string keys =
         "type --delay 50 hi; key --delay 50 Return; type y; key --delay 50 Return "
         "Up F1 Up F1 Up F1 Down F1 Down F1 Escape minus minus 5 q F1 Return; type --delay 50 abcdefg; "
         "key --delay 50 F1 ctrl+u F1 ctrl+z F1 ctrl+z F1; type --delay 50 ab; "
         "key --delay 50 ctrl+v F1 Return; type --delay 50 pw; key --delay 50 shift+Home ctrl+c ctrl+x F1 Return";
      std::string::size_type start = 0;
      while (start < keys.size())
      {
         const std::string::size_type end = keys.find("; ", start);
         xdotool(keys.substr(start, end - start));
         start = end == std::string::npos ? keys.size() : end + 2;
      }
      const ProgramRun run = waitForProgram(game);
      ASSERT_FALSE(run.timedOut) << describe(run);
      EXPECT_EQ(run.exitCode, 0) << describe(run);

      std::string log = logLines(mGame);
      log.erase(0, log.find("ready\n"));
      EXPECT_EQ(log, "ready\n"
                     "return hi after 2 commands, variable hi\n"
                     "return y after 3 commands, variable y\n"
                     "text [y]\n"
                     "text [hi]\n"
                     "text [hi]\n"
                     "text [y]\n"
                     "text []\n"
                     "escape\n"
                     "text [-5]\n"
                     "text [abcde]\n"
                     "text []\n"
                     "text [abcde]\n"
                     "text []\n"
                     "text [ab123]\n"
                     "text [pw]\n"
                     "clipboard [123456789]\n"
                     "GuiTextEditCtrl:: - o2dImageMapDatablock Datablock is invalid! (nope)\n");
   }

   TEST_F(CanvasGame, PopUpsAndMenuBarsChooseOnRealClicksAndKeys)
   {
      const StartedProgram game = startOnDisplay("drop_downs_window", "Orbrix drop-downs window");
      ASSERT_NE(game.pid, 0);
      ASSERT_FALSE(mWindow.empty());

      xdotool(at(700, 600) + "windowfocus --sync " + mWindow);
      xdotool("type --delay 50 Ada");
      xdotool("key --delay 50 Return ctrl+o");
      // The pop-up's list opens below it; the second row is Green. Then Escape cancels.
      xdotool(at(150, 112) + "click 1 " + at(150, 150) + "click 1");
      xdotool(at(150, 112) + "click 1");
      xdotool("key Escape");
      // Near the bottom the list opens above, last entry first.
      xdotool(at(150, 732) + "click 1 " + at(150, 678) + "click 1");
      // The category row keeps the list open; hovering Pear takes a shot before Pear is clicked.
      xdotool(at(450, 112) + "click 1 " + at(450, 133) + "click 1");
      xdotool(at(450, 168) + "sleep 1 click 1");
      xdotool(at(750, 305) + "click 1");
      // File: the separator, then Escape, choose nothing; the third row is Close.
      xdotool(at(15, 11) + "click 1 " + at(15, 50) + "click 1");
      xdotool(at(15, 11) + "click 1");
      xdotool("key Escape");
      xdotool(at(15, 11) + "click 1 " + at(15, 68) + "click 1");
      // Edit: a shot with the first row hovered, then the submenu of the second row.
      xdotool(at(52, 11) + "click 1 " + at(52, 33) + "sleep 1");
      xdotool(at(52, 50) + "sleep 0.3 " + at(100, 50) + "sleep 0.3 click 1");
      // The corner bar's menu opens upwards, its submenu to the left.
      xdotool(at(975, 755) + "click 1 " + at(975, 732) + "sleep 0.6");
      xdotool("key Escape");
      xdotool(at(830, 212) + "click 1");
      EXPECT_EQ(logOnceEnded(game), "ready\n"
                                    "name Ada\n"
                                    "menu 1 File\n"
                                    "item 1 File 10 Open\n"
                                    "colour 2 Green, text Green\n"
                                    "colour cancelled\n"
                                    "low 3 Three\n"
                                    "kind 20 Pear\n"
                                    "thing 5 first\n"
                                    "menu 1 File\n"
                                    "menu 1 File\n"
                                    "menu 1 File\n"
                                    "item 1 File 12 Close\n"
                                    "menu 2 Edit\n"
                                    "submenu 21 More\n"
                                    "item 2 Edit 30 Deeper\n"
                                    "corner menu 3 Tools\n"
                                    "corner submenu 41 Extra\n"
                                    "menu ends at the bar 1, submenu left of it 1\n");

      const auto count = [this](const char* shotName, S32 left, S32 top, S32 right, S32 bottom, const ColorI& color)
      {
         FileStream png;
         EXPECT_TRUE(png.open((mGame / "shots" / shotName).c_str(), File::Read));
         GBitmap shot;
         EXPECT_TRUE(shot.readPNG(png));
         U32 found = 0;
         for (S32 y = top; y <= bottom; y++)
         {
            for (S32 x = left; x <= right; x++)
            {
               ColorI pixel;
               found += shot.getColor(U32(x), U32(y), pixel) && pixel == color ? 1 : 0;
            }
         }
         return found;
      };
      const ColorI black(0, 0, 0, 255);
      const ColorI highlight(0, 160, 0, 255);
      EXPECT_GT(count("pear.png", 470, 167, 590, 167, black), 100u) << "the hovered row is drawn black";
      EXPECT_EQ(count("pear.png", 470, 150, 590, 150, black), 0u) << "the row above it is not";
      EXPECT_GT(count("pear.png", 470, 133, 590, 133, highlight), 100u) << "the category row is filled";
      EXPECT_GT(count("edit.png", 30, 0, 90, 22, ColorI(255, 255, 0, 255)), 20u) << "the open title is framed";
      EXPECT_GT(count("edit.png", 30, 0, 90, 22, highlight), 20u) << "and filled";
      EXPECT_GT(count("edit.png", 35, 33, 75, 33, highlight), 5u) << "the hovered row is highlighted";
   }

   TEST_F(CanvasGame, SceneObjectsUnderThePointerAreEnteredLeftAndClickedAndEmptySceneGoesToTheWindow)
   {
      const StartedProgram game = startOnDisplay("scene_mouse_window", "Orbrix scene mouse window");
      ASSERT_NE(game.pid, 0);
      ASSERT_FALSE(mWindow.empty());

      // The crates are 50 x 50 at (200, 300) and (500, 300); the camera shows the window's pixels.
      xdotool(at(210, 290) + "windowfocus --sync " + mWindow);
      xdotool("click 1");
      xdotool(at(350, 100));
      xdotool("sleep 0.6 click 1");
      xdotool("key q");
      EXPECT_EQ(logOnceEnded(game), "ready\n"
                                    "CrateA entered\n"
                                    "window down at 210.000000 290.000000\n"
                                    "CrateA down at 210.000000 290.000000, count 1\n"
                                    "CrateA left\n"
                                    "window down at 350.000000 100.000000\n"
                                    "label at 12 680, size 1000 40\n");
   }

   TEST_F(CanvasGame, TheGuiEditorSelectsMovesResizesAndDeletesOnRealInput)
   {
      const StartedProgram game = startOnDisplay("editor_window", "Orbrix editor window");
      ASSERT_NE(game.pid, 0);
      ASSERT_FALSE(mWindow.empty());

      // The button starts at (100, 100), 80 x 40; the grid is 2.
      xdotool(at(120, 120) + "windowfocus --sync " + mWindow);
      xdotool("click 1");
      xdotool(at(120, 120) + "mousedown 1 " + at(150, 120) + "mouseup 1");
      // Now at (130, 100): its right knob's centre is (213, 119); 4 pixels off in both axes it
      // resizes.
      xdotool(at(217, 123) + "mousedown 1 " + at(260, 123) + "mouseup 1");
      // Now 130 wide: the right knob's centre is (263, 119); 5 pixels off the press misses it.
      xdotool(at(268, 119) + "mousedown 1 " + at(300, 119) + "mouseup 1");
      xdotool(at(150, 120) + "click 1");
      xdotool("key ctrl+BackSpace");
      xdotool("key Delete");
      EXPECT_EQ(logOnceEnded(game), "ready\n"
                                    "cleared\n"
                                    "selected Button\n"
                                    "edited 130 100 80 40\n"
                                    "edited 130 100 130 40\n"
                                    "cleared\n"
                                    "cleared\n"
                                    "selected Button\n"
                                    "deleted, trash holds 1\n");

      // Taken as the move began: grid 2 shows points every 8 pixels over the edited screen.
      FileStream png;
      ASSERT_TRUE(png.open((mGame / "shots" / "grid.png").c_str(), File::Read));
      GBitmap shot;
      ASSERT_TRUE(shot.readPNG(png));
      const ColorI background(20, 40, 60, 255);
      std::vector<U32> columns;
      std::vector<U32> rows;
      for (U32 x = 400; x < 480; x++)
      {
         for (U32 y = 400; y < 480; y++)
         {
            ColorI color;
            ASSERT_TRUE(shot.getColor(x, y, color));
            if (color != background)
            {
               EXPECT_GT(color.blue, 150u) << x << "," << y;
               if (std::find(columns.begin(), columns.end(), x) == columns.end())
               {
                  columns.push_back(x);
               }
               if (std::find(rows.begin(), rows.end(), y) == rows.end())
               {
                  rows.push_back(y);
               }
            }
         }
      }
      std::sort(rows.begin(), rows.end());
      ASSERT_EQ(columns.size(), 10u);
      ASSERT_EQ(rows.size(), 10u);
      for (U32 i = 1; i < 10; i++)
      {
         EXPECT_EQ(columns[i] - columns[i - 1], 8u);
         EXPECT_EQ(rows[i] - rows[i - 1], 8u);
      }
   }

   // The shot the game saved under shots/, as a bitmap.
   void readShot(const fs::path& file, GBitmap& shot)
   {
      FileStream png;
      ASSERT_TRUE(png.open(file.c_str(), File::Read)) << file;
      ASSERT_TRUE(shot.readPNG(png)) << file;
   }

   // The centre of the pixels of the screen shot that pass the test; (-1, -1) when none does.
   template<typename Test>
   Point2F centreOf(const GBitmap& shot, Test test)
   {
      F32 sumX = 0;
      F32 sumY = 0;
      U32 found = 0;
      for (U32 y = 0; y < shot.getHeight(); y++)
      {
         for (U32 x = 0; x < shot.getWidth(); x++)
         {
            ColorI color;
            if (shot.getColor(x, y, color) && test(color))
            {
               sumX += F32(x);
               sumY += F32(y);
               found++;
            }
         }
      }
      return found == 0 ? Point2F(-1, -1) : Point2F(sumX / F32(found), sumY / F32(found));
   }

   // Starfall run through its test option: F1 saves the screen as shots/<n>.png and logs
   // "shot shots/<n>.png: ship at X Y, "<score text>"", F2 drops a meteor onto the ship.
   class ExampleGame : public CanvasGame
   {
   protected:
      struct Shot
      {
         std::string line;
         Point2F ship{-1, -1};
      };

      // Presses F1 and waits for the game to log the shot; the game runs its ticks meanwhile.
      Shot shoot(const StartedProgram& game)
      {
         const std::string prefix = "shot shots/" + std::to_string(mShots++) + ".png: ship at ";
         xdotool("key F1");
         Shot shot;
         ProgramRun ended;
         if (!waitForLogText(game, mGame, prefix, ended))
         {
            ADD_FAILURE() << "no " << prefix << logLines(mGame);
            return shot;
         }
         const std::string log = logLines(mGame);
         const std::string::size_type at = log.find(prefix);
         shot.line = log.substr(at, log.find('\n', at) - at);
         std::sscanf(shot.line.c_str() + prefix.size(), "%f %f", &shot.ship.x, &shot.ship.y);
         return shot;
      }

      // Holds the key down until a shot shows the ship moved by at least distance along the
      // axis (0 for x, 1 for y, a negative distance for left or up), then lets it go.
      Shot steer(const StartedProgram& game, const char* key, int axis, F32 from, F32 distance)
      {
         xdotool(std::string("keydown ") + key);
         Shot shot;
         for (int attempt = 0; attempt < 100; attempt++)
         {
            shot = shoot(game);
            const F32 moved = (axis == 0 ? shot.ship.x : shot.ship.y) - from;
            if (shot.line.empty() || (distance > 0 ? moved >= distance : moved <= distance))
            {
               break;
            }
         }
         xdotool(std::string("keyup ") + key);
         return shot;
      }

      int mShots = 0;
   };

   TEST_F(ExampleGame, IsSteeredByTheArrowKeysScoresAHitWithItsSoundAndEndsOnEscape)
   {
      const StartedProgram game =
         startOnDisplay(fs::path(ORBRIX_EXAMPLES_DIR) / "starfall", "Starfall", {"-test"});
      ASSERT_NE(game.pid, 0);
      ASSERT_FALSE(mWindow.empty());
      xdotool(at(512, 384) + "windowfocus --sync " + mWindow);

      // The start screen, then Space starts the game.
      EXPECT_EQ(shoot(game).line, "shot shots/0.png: ship at 0.000000 300.000000, \"Score: 0\"");
      xdotool("key space");
      const Shot started = shoot(game);
      EXPECT_EQ(started.line, "shot shots/1.png: ship at 0.000000 300.000000, \"Score: 0\"");

      // Held arrow keys move the ship, and it stays where their release leaves it.
      const Shot right = steer(game, "Right", 0, 0, 60);
      EXPECT_GE(right.ship.x, 60.0f) << right.line;
      const Shot up = steer(game, "Up", 1, 300, -60);
      EXPECT_LE(up.ship.y, 240.0f) << up.line;
      const Shot moved = shoot(game);
      EXPECT_GE(moved.ship.x, right.ship.x) << moved.line;
      EXPECT_LE(moved.ship.y, up.ship.y) << moved.line;

      // A meteor dropped onto the ship hits it: the hit sound starts and the score counts it.
      xdotool("key F2");
      ProgramRun ended;
      EXPECT_TRUE(waitForLogLine(game, mGame, "hit sound started", ended)) << logLines(mGame);
      const Shot scored = shoot(game);
      EXPECT_TRUE(scored.line.ends_with(", \"Score: 1\"")) << scored.line;

      xdotool("key Escape");
      const std::string log = logOnceEnded(game);
      EXPECT_EQ(log.find("hit sound started"), log.rfind("hit sound started")) << "one hit only: " << log;
      EXPECT_TRUE(log.ends_with("Goodbye.\n")) << log;

      GBitmap title;
      GBitmap startedShot;
      GBitmap movedShot;
      GBitmap scoredShot;
      readShot(mGame / "shots" / "0.png", title);
      readShot(mGame / "shots" / "1.png", startedShot);
      readShot(mGame / "shots" / (std::to_string(mShots - 2) + ".png"), movedShot);
      readShot(mGame / "shots" / (std::to_string(mShots - 1) + ".png"), scoredShot);
      ASSERT_EQ(startedShot.getWidth(), 1024u);
      ASSERT_EQ(startedShot.getHeight(), 768u);

      // The title's gold letters show on the start screen only.
      const auto gold = [](const ColorI& c) { return c.red > 230 && c.green > 190 && c.green < 220 && c.blue < 80; };
      EXPECT_GT(centreOf(title, gold).y, 0.0f);
      EXPECT_EQ(centreOf(startedShot, gold).y, -1.0f);

      // The ship's cyan body starts at the bottom centre (the world's origin is the window's
      // centre, one unit to the pixel), and is seen where the log says it went.
      const auto cyan = [](const ColorI& c) { return c.red < 100 && c.green > 120 && c.blue > 170; };
      const Point2F before = centreOf(startedShot, cyan);
      const Point2F after = centreOf(movedShot, cyan);
      EXPECT_NEAR(before.x, 512.0f, 3.0f);
      EXPECT_NEAR(before.y, 684.0f, 12.0f);
      EXPECT_NEAR(after.x - before.x, moved.ship.x, 3.0f) << "the right arrow moved the ship right";
      EXPECT_NEAR(after.y - before.y, moved.ship.y - 300.0f, 3.0f) << "the up arrow moved it up";

      // The score's text, at the top left, is drawn anew.
      U32 changed = 0;
      for (U32 y = 15; y < 55; y++)
      {
         for (U32 x = 40; x < 200; x++)
         {
            ColorI a;
            ColorI b;
            changed += movedShot.getColor(x, y, a) && scoredShot.getColor(x, y, b) && a != b ? 1 : 0;
         }
      }
      EXPECT_GT(changed, 20u);
   }
}
