/*
 * Checks how console output reaches console.log and the in-memory log buffer as Con::setLogMode
 * and Con::logBufferEnabled change. A test prints through Con::print, Con::warn or Con::error
 * inside its own scratch folder, then reads the file back whole and compares it, with a pattern
 * standing in for the date line. Log mode, buffer flag and buffered lines are global console
 * state, so TearDown resets them before the next test runs.
 */
#include "support/consoleCapture.h"
#include "support/consoleStateFixture.h"
#include "support/nativeCall.h"

#include "support/scratchFolder.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/resManager.h"

#include <regex>
#include <string>

namespace
{
   // Being a raw string, the \r\n at the end reaches std::regex as escapes, which it reads as
   // carriage return and line feed.
   const char* const DateLinePattern =
      R"(//-------------------------- \d{1,2}/\d{1,2}/\d{4} -- \d\d:\d\d:\d\d -----\r\n)";

   // The string table and the console types are the test program's shared ones; the resource
   // manager is made afresh inside the folder and the shared one restored afterwards.
   class ConsoleLogTest : public ScratchFolder
   {
   protected:
      ConsoleLogTest() { mOwnsStringTable = false; }

      void SetUp() override
      {
         ScratchFolder::SetUp();
         startSharedConsoleState();
         Con::init();
         ResourceManager::destroy();
         ResourceManager::create();
      }

      void TearDown() override
      {
         Con::logBufferEnabled = false;
         callNative({"cls"});
         // Logging ends while the scratch folder is still there, because mode 2 may have left
         // console.log open.
         Con::setLogMode(0);
         ResourceManager::destroy();
         ResourceManager::create();
         ScratchFolder::TearDown();
      }

      std::string log() const { return readFile("console.log"); }

      static bool matches(const std::string& text, const std::string& pattern)
      {
         // regex_match has to consume the whole text, so a repeated date line or a stray extra
         // line fails the test.
         return std::regex_match(text, std::regex(pattern));
      }
   };
}

TEST_F(ConsoleLogTest, WithoutALogModeNothingIsWritten)
{
   // With the buffer on, the line is kept in memory, which by itself must not create a file.
   Con::logBufferEnabled = true;
   Con::print("not logged");
   EXPECT_FALSE(std::filesystem::exists(path("console.log")));
}

TEST_F(ConsoleLogTest, SwitchingLoggingOnWritesTheDateLineBeforeTheNextLineOnly)
{
   Con::setLogMode(1);
   Con::print("first");
   EXPECT_TRUE(matches(log(), std::string(DateLinePattern) + "first\r\n")) << log();
   Con::warn("second");
   Con::error("third");
   EXPECT_TRUE(matches(log(), std::string(DateLinePattern) + "first\r\nsecond\r\nthird\r\n")) << log();
}

TEST_F(ConsoleLogTest, AppendModeAddsToAnExistingFile)
{
   writeFile("console.log", "earlier\r\n");
   Con::setLogMode(1);
   Con::print("later");
   EXPECT_TRUE(matches(log(), std::string("earlier\r\n") + DateLinePattern + "later\r\n")) << log();
}

TEST_F(ConsoleLogTest, ModesWithTheSameFileModeChangeNothing)
{
   Con::setLogMode(1);
   // 5 is 4 | 1 and 6 is 4 | 2. The file mode sits in the low two bits, so adding 4 to the current
   // mode leaves getLogMode at 1 or 2.
   Con::setLogMode(5);
   EXPECT_EQ(Con::getLogMode(), 1);
   Con::setLogMode(2);
   EXPECT_EQ(Con::getLogMode(), 2);
   Con::setLogMode(6);
   EXPECT_EQ(Con::getLogMode(), 2);
}

TEST_F(ConsoleLogTest, KeepOpenModeReplacesTheFileWithoutANewDateLine)
{
   Con::setLogMode(1);
   Con::print("logged per line");
   Con::setLogMode(2);
   // Going from 1 to 2 empties the file, date line included, and the later lines follow without a
   // new one.
   EXPECT_EQ(log(), "");
   Con::print("kept open");
   Con::warn("still open");
   Con::setLogMode(0);
   EXPECT_EQ(log(), "kept open\r\nstill open\r\n");
}

TEST_F(ConsoleLogTest, KeepOpenModeFromNothingStartsWithTheDateLine)
{
   writeFile("console.log", "old contents\r\n");
   Con::setLogMode(2);
   Con::print("fresh");
   Con::setLogMode(0);
   EXPECT_TRUE(matches(log(), std::string(DateLinePattern) + "fresh\r\n")) << log();
}

TEST_F(ConsoleLogTest, TheLogBufferKeepsLinesWhileEnabledAndIsWrittenOnRequest)
{
   callNative({"cls"});
   Con::print("not kept");
   Con::logBufferEnabled = true;
   Con::print("kept");
   Con::warn("warned");
   Con::logBufferEnabled = false;

   // Starts at a wrong value, so the 2 below must come from lockLog.
   U32 count = 99;
   ConsoleLogEntry* entries = nullptr;
   Con::lockLog(count, entries);
   ASSERT_EQ(count, 2u);
   EXPECT_STREQ(entries[0].mString, "kept");
   EXPECT_EQ(entries[0].mLevel, ConsoleLogEntry::Normal);
   EXPECT_STREQ(entries[1].mString, "warned");
   EXPECT_EQ(entries[1].mLevel, ConsoleLogEntry::Warning);
   EXPECT_EQ(entries[1].mType, ConsoleLogEntry::General);
   Con::unlockLog();

   // Asking for the buffer to be written puts its lines before the next one.
   Con::setLogMode(1 | 4);
   Con::print("only line");
   EXPECT_TRUE(matches(log(), std::string(DateLinePattern) + "kept\r\nwarned\r\nonly line\r\n")) << log();

   callNative({"cls"});
   Con::lockLog(count, entries);
   EXPECT_EQ(count, 0u);
   Con::unlockLog();
}
