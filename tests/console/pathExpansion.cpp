/*
 * Tests how script file names are expanded to paths, shortened again and traced to a mod
 * directory. The fixture sets a fixed main script directory and can make a CodeBlock look like the
 * running script, because "~" and "./" depend on which script executes. The old scheme gives names
 * relative to the script's name as executed, the new one gives full paths and also knows "^name"
 * expandos. The running block, the expandos and the main script directory are shared by the whole
 * process, so they are reset after each test.
 */
#include "support/consoleCapture.h"
#include "support/nativeCallFixture.h"

#include "console/codeBlock.h"
#include "console/pathExpansion.h"
#include "platform/platformFileSystem.h"
#include "platform/platformPaths.h"

#include <string>
#include <vector>

namespace
{
   // Expected paths such as "/games/demo/game/x.png" are built on this text, so a change here must
   // be made in the tables too.
   constexpr const char* MainDirectory = "/games/demo";

   class PathExpansionTest : public NativeCallTest
   {
   protected:
      void SetUp() override
      {
         NativeCallTest::SetUp();
         Platform::setMainScriptDirectory(MainDirectory);
         // The current directory depends on where the tests are run, so expected paths below it
         // are put together at run time by inCurrent().
         mCurrent = Platform::getCurrentDirectory();
         ASSERT_FALSE(mCurrent.empty());
      }

      void TearDown() override
      {
         // The running block may point to mScript, which is destroyed with the fixture, so the
         // pointer must be cleared here.
         CodeBlock::setRunningBlock(nullptr);
         // Runs for tests without expandos too. The test that adds "game" twice removes one itself
         // and leaves the other to this call.
         Con::removePathExpando("game");
         Con::removePathExpando("tools");
         Platform::setMainScriptDirectory(nullptr);
         NativeCallTest::TearDown();
      }

      // Runs as if the script of that name, as given to exec, were executing.
      void runScript(const char* scriptName)
      {
         // For "game/gui/x.cs" the block gets that text as its name, "/games/demo/game/gui/x.cs"
         // as its full path and "game" as its mod name. The block is made the running one last, so
         // a failed path leaves none set.
         mScript.mName = StringTable::insert(scriptName, true);
         char fullPath[Platform::MaxPathLength];
         const std::string base = std::string(MainDirectory);
         ASSERT_NE(Platform::makeFullPath(scriptName, fullPath, sizeof(fullPath), base.c_str()), nullptr);
         mScript.mFullPath = StringTable::insert(fullPath, true);
         mScript.mModName = Con::getModNameFromPath(scriptName);
         CodeBlock::setRunningBlock(&mScript);
      }

      std::string inCurrent(const char* rest) const { return mCurrent + "/" + rest; }

      CodeBlock mScript;
      std::string mCurrent;
   };

   // A null script means that no script is running. The messages are the complete list of lines
   // expected, so an empty list also demands silence.
   struct ExpandCase
   {
      const char* script;
      const char* fileName;
      const char* expanded;
      bool ok;
      std::vector<CapturedLine> messages;
   };
}

TEST_F(PathExpansionTest, OldSchemeIsRelativeToTheScriptAsExecuted)
{
   // Without a script every name passes through unchanged. With one, "~/" becomes the first
   // directory of the script's name and "./" the directory the script is in, while "../a.png",
   // "~a.png" and absolute names stay as they are. "main.cs" has no directory, so both forms fail
   // and only the plain name gets through.
   const ExpandCase cases[] = {
      {nullptr, "~/data/x.png", "~/data/x.png", true, {}},
      {nullptr, "./x.png", "./x.png", true, {}},
      {"game/main.cs", "~/data/x.png", "game/data/x.png", true, {}},
      {"game/main.cs", "./x.png", "game/x.png", true, {}},
      {"game/gui/x.cs", "~/a.png", "game/a.png", true, {}},
      {"game/gui/x.cs", "./a.png", "game/gui/a.png", true, {}},
      {"game/gui/x.cs", "plain/a.png", "plain/a.png", true, {}},
      {"game/gui/x.cs", "../a.png", "../a.png", true, {}},
      {"game/gui/x.cs", "~a.png", "~a.png", true, {}},
      {"game/gui/x.cs", "/abs/a.png", "/abs/a.png", true, {}},
      {"game/gui/x.cs", "", "", true, {}},
      {"main.cs",
       "~/x",
       "",
       false,
       {{ConsoleLogEntry::Error, "Illegal CodeBlock path detected (no mod directory): main.cs"}}},
      {"main.cs",
       "./x",
       "",
       false,
       {{ConsoleLogEntry::Error, "Illegal CodeBlock path detected (no mod directory): main.cs"}}},
      {"main.cs", "x", "x", true, {}},
   };
   for (const ExpandCase& c : cases)
   {
      CodeBlock::setRunningBlock(nullptr);
      if (c.script)
      {
         runScript(c.script);
      }
      ConsoleCapture capture;
      // The old content shows that a failed expansion empties the buffer rather than leaving it
      // alone.
      char buffer[Platform::MaxPathLength] = "garbage";
      EXPECT_EQ(Con::expandFilename(sizeof(buffer), buffer, c.fileName), c.ok) << c.fileName;
      EXPECT_STREQ(buffer, c.expanded) << c.fileName;
      EXPECT_EQ(capture.lines(), c.messages) << c.fileName;
      // The script functions come after the messages are compared, because they report the same
      // errors again into the same capture.
      EXPECT_EQ(call({"expandFilename", c.fileName}), c.expanded);
      EXPECT_EQ(call({"expandOldFilename", c.fileName}), c.expanded);
   }
}

TEST_F(PathExpansionTest, OldSchemeNeverWritesPastTheBuffer)
{
   runScript("game/main.cs");
   ConsoleCapture capture;
   char buffer[16];

   // "game" and "/abcd" with the terminator fill exactly ten bytes.
   EXPECT_TRUE(Con::expandOldFilename("./abcd", buffer, 10));
   EXPECT_STREQ(buffer, "game/abcd");
   // One more character needs eleven bytes. The call fails and leaves an empty string instead of a
   // shortened path.
   EXPECT_FALSE(Con::expandOldFilename("./abcde", buffer, 10));
   EXPECT_STREQ(buffer, "");
   // Five characters and the terminator need six bytes, so a size of 6 is enough and 5 is not.
   EXPECT_TRUE(Con::expandOldFilename("plain", buffer, 6));
   EXPECT_FALSE(Con::expandOldFilename("plain", buffer, 5));
   EXPECT_STREQ(buffer, "");
   CodeBlock::setRunningBlock(nullptr);
   // Without a script the name is only copied, but the copy is checked as well: "~/name" needs
   // seven bytes.
   EXPECT_FALSE(Con::expandOldFilename("~/name", buffer, 6));

   const std::vector<CapturedLine> expected = {
      {ConsoleLogEntry::Error, "Buffer overflow attempting to expand filename: ./abcde"},
      {ConsoleLogEntry::Error, "Buffer overflow attempting to expand filename: plain"},
      {ConsoleLogEntry::Error, "Buffer overflow attempting to expand filename: ~/name"},
   };
   EXPECT_EQ(capture.lines(), expected);
}

TEST_F(PathExpansionTest, NewSchemeGivesFullPaths)
{
   struct Case
   {
      const char* script;
      const char* fileName;
      std::string expanded;
      std::vector<CapturedLine> messages;
   };
   // Names starting with a dot are resolved against the running script's directory, plain ones
   // against the current directory. An unknown expando or a "~" with nothing to stand for logs an
   // error, yet the name is then treated as a plain relative one and the call still succeeds.
   const std::vector<Case> cases = {
      // The mod directory is the mod name made full against the current directory.
      {"game/main.cs", "~/data/x.png", inCurrent("game/data/x.png"), {}},
      {"game/main.cs", "~", inCurrent("game"), {}},
      {"game/gui/main.cs", "./x.png", "/games/demo/game/gui/x.png", {}},
      {"game/gui/main.cs", "../x.png", "/games/demo/game/x.png", {}},
      {"game/gui/main.cs", ".x.png", "/games/demo/game/gui/x.png", {}},
      {"game/gui/main.cs", "data/x.png", inCurrent("data/x.png"), {}},
      {"game/gui/main.cs", "/abs/x.png", "/abs/x.png", {}},
      {"game/gui/main.cs",
       "^game/x",
       inCurrent("^game/x"),
       {{ConsoleLogEntry::Error, "expandScriptFilename - Ignoring invalid path expando \"game\""}}},
      {nullptr, "./x.png", inCurrent("x.png"), {}},
      {nullptr,
       "~/x.png",
       inCurrent("~/x.png"),
       {{ConsoleLogEntry::Error,
         "expandScriptFilename - ~ expansion failed for mod and ^game when processing '~/x.png'"}}},
   };
   for (const Case& c : cases)
   {
      CodeBlock::setRunningBlock(nullptr);
      if (c.script)
      {
         runScript(c.script);
      }
      ConsoleCapture capture;
      char buffer[Platform::MaxPathLength];
      EXPECT_TRUE(expandScriptFilename(c.fileName, buffer, sizeof(buffer))) << c.fileName;
      EXPECT_EQ(std::string(buffer), c.expanded) << c.fileName;
      EXPECT_EQ(capture.lines(), c.messages) << c.fileName;
      EXPECT_EQ(call({"expandToolFilename", c.fileName}), c.expanded);
   }
}

TEST_F(PathExpansionTest, ExpandosStandForTheirDirectories)
{
   // Added as "Game", used as "^GAME" and removed as "game": expando names ignore case. The last
   // argument limits an expando to tool scripts.
   Con::addPathExpando("Game", "/srv/game", false);
   Con::addPathExpando("tools", "/srv/tools", true);
   ConsoleCapture capture;
   char buffer[Platform::MaxPathLength];

   EXPECT_TRUE(expandScriptFilename("^GAME/levels/one.lvl", buffer, sizeof(buffer)));
   EXPECT_STREQ(buffer, "/srv/game/levels/one.lvl");
   // Without a running script "~" falls back to the game expando.
   EXPECT_TRUE(expandScriptFilename("~/x.png", buffer, sizeof(buffer)));
   EXPECT_STREQ(buffer, "/srv/game/x.png");
   // No script is running, so the caller does not count as a tool, and the tools expando is
   // refused with an empty result.
   EXPECT_FALSE(expandScriptFilename("^tools/gui/x.gui", buffer, sizeof(buffer)));
   EXPECT_STREQ(buffer, "");
   const std::vector<CapturedLine> expected = {
      {ConsoleLogEntry::Error,
       "expandScriptFilename - attempting to use tools only expando \"tools\" from outside of tools"},
   };
   EXPECT_EQ(capture.lines(), expected);

   // A later expando of the same name shadows the earlier one until it goes.
   Con::addPathExpando("game", "/srv/other", false);
   EXPECT_TRUE(expandScriptFilename("^game/x", buffer, sizeof(buffer)));
   EXPECT_STREQ(buffer, "/srv/other/x");
   // Removes only the newest expando of that name, which brings the first one back.
   Con::removePathExpando("game");
   EXPECT_TRUE(expandScriptFilename("^game/x", buffer, sizeof(buffer)));
   EXPECT_STREQ(buffer, "/srv/game/x");
}

TEST_F(PathExpansionTest, NewSchemeRefusesAPathThatDoesNotFit)
{
   // The slash makes the name one character longer than MaxPathLength, so it cannot fit even
   // before the terminator is counted.
   const std::string name = "/" + std::string(Platform::MaxPathLength, 'x');
   char buffer[Platform::MaxPathLength] = "garbage";
   EXPECT_FALSE(expandScriptFilename(name.c_str(), buffer, sizeof(buffer)));
   EXPECT_STREQ(buffer, "");
}

TEST_F(PathExpansionTest, CollapseWritesFullPathsShort)
{
   struct Case
   {
      std::string fullPath;
      const char* collapsed;
   };
   const auto check = [](const std::vector<Case>& cases)
   {
      for (const Case& c : cases)
      {
         char buffer[Platform::MaxPathLength];
         collapseScriptFilename(c.fullPath.c_str(), buffer, sizeof(buffer));
         EXPECT_STREQ(buffer, c.collapsed) << c.fullPath;
      }
   };

   // Without expandos only the current directory and the main script directory are cut off.
   // "/games/demo2" merely begins with the same letters and must stay whole, since a match has to
   // end at a directory.
   check({
      {"/srv/game/a/b.png", "/srv/game/a/b.png"},
      {inCurrent("data/x.png"), "data/x.png"},
      {"/games/demo/data/x.png", "data/x.png"},
      {"/games/demo2/x.png", "/games/demo2/x.png"},
      {"/elsewhere/x.png", "/elsewhere/x.png"},
   });

   Con::addPathExpando("game", "/srv/game", false);
   Con::addPathExpando("tools", "/srv/tools", true);
   // A path below the game expando is written with "~" and one below another expando with its
   // "^name". "/srv/gamex" is again only a match of letters.
   check({
      {"/srv/game/a/b.png", "~/a/b.png"},
      {"/srv/tools/gui/x.gui", "^tools/gui/x.gui"},
      {"/srv/gamex/a.png", "/srv/gamex/a.png"},
      {"/games/demo/data/x.png", "data/x.png"},
   });
}

TEST_F(PathExpansionTest, ModNameIsTheFirstDirectoryBelowTheMainScriptDirectory)
{
   struct Case
   {
      const char* path;
      const char* modName;
   };
   // A file directly in the main script directory has no mod, nor has an empty or null path.
   // Absolute paths count only when they lie below "/games/demo" itself, so
   // "/games/demo2/game/x.cs" gives null.
   const Case cases[] = {
      {"game/scripts/a.cs", "game"},
      {"game/a.cs", "game"},
      {"a.cs", nullptr},
      {"", nullptr},
      {nullptr, nullptr},
      {"/games/demo/game/x.cs", "game"},
      {"/games/demo/x.cs", nullptr},
      {"/games/demo2/game/x.cs", nullptr},
      {"/other/game/x.cs", nullptr},
   };
   for (const Case& c : cases)
   {
      const StringTableEntry modName = Con::getModNameFromPath(c.path);
      if (c.modName)
      {
         EXPECT_STREQ(modName, c.modName) << c.path;
      }
      else
      {
         EXPECT_EQ(modName, nullptr) << (c.path ? c.path : "(null)");
      }
   }
   EXPECT_EQ(call({"getModNameFromPath", "game/scripts/a.cs"}), "game");
   // Where the C++ function returns null, the script function returns empty text.
   EXPECT_EQ(call({"getModNameFromPath", "a.cs"}), "");
   EXPECT_STREQ(
      Namespace::global()->lookup(name("getModNameFromPath"))->mUsage,
      "(string path) Attempts to extract a mod directory from path. Returns empty string on failure.");
}

TEST_F(PathExpansionTest, PathDirectoryAndToolScripts)
{
   // Everything from the last slash on is cut off, so a bare file name leaves an empty string
   // rather than null.
   EXPECT_STREQ(Con::getPathDirectory("/a/b/c.cs"), "/a/b");
   EXPECT_STREQ(Con::getPathDirectory("b/c.cs"), "b");
   EXPECT_STREQ(Con::getPathDirectory("c.cs"), "");
   // With no script running the answer is "0".
   EXPECT_EQ(call({"isCurrentScriptToolScript"}), "0");
}
