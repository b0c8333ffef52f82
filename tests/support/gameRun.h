#pragma once
// Runs the real executable on a copy of a game folder in a scratch root of its own, with the
// folders a game may touch (run, data, home, tmp) moved into that root.
//
// A folder "<name>.zip.d" anywhere inside a game is packed with /usr/bin/zip into the archive
// "<name>.zip" at the same place in the copy before the run, so a game can ship scripts and test
// data inside archives.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace gameRun
{
   struct ProgramRun
   {
      int exitCode = -1;
      bool timedOut = false;
      std::string out;
      std::string err;
   };

   // A program started in the background; its output goes to out.txt and err.txt in a folder.
   struct StartedProgram
   {
      pid_t pid = 0;
      std::filesystem::path outputFolder;
   };

   std::string readFile(const std::filesystem::path& path);
   void replaceAll(std::string& text, const std::string& from, const std::string& to);

   // pid stays 0 when the program cannot start.
   StartedProgram startProgram(const std::vector<std::string>& arguments, const std::filesystem::path& workingDirectory,
                               std::vector<std::string> environment, const std::filesystem::path& outputFolder);
   // Waits for the program at most the run limit, then kills it.
   ProgramRun waitForProgram(const StartedProgram& program);
   // Whether the program has ended; it is then reaped, and waitForProgram must not follow.
   bool hasEnded(const StartedProgram& program, ProgramRun& run);
   ProgramRun runProgram(const std::vector<std::string>& arguments, const std::filesystem::path& workingDirectory,
                         std::vector<std::string> environment, const std::filesystem::path& outputFolder);

   // The environment of this test program, with the folders a game may touch moved into root.
   std::vector<std::string> gameEnvironment(const std::filesystem::path& root);

   // The console log without its date line, with LF line ends.
   std::string logLines(const std::filesystem::path& game);
   // Waits until the game in the folder logged the line, or ended; true when it logged it.
   bool waitForLogLine(const StartedProgram& program, const std::filesystem::path& game, const std::string& line,
                       ProgramRun& ended);
   // As waitForLogLine, for text anywhere in the log (the start of a line, say).
   bool waitForLogText(const StartedProgram& program, const std::filesystem::path& game, const std::string& text,
                       ProgramRun& ended);

   // A scratch root with the folders a game may touch, and a way to run a copy of a game in it.
   class GameRun : public testing::Test
   {
   protected:
      void SetUp() override;
      void TearDown() override;

      // Copies the game without its expected log and pixels and packs its archive folders.
      void copyGame(const std::filesystem::path& source, const std::filesystem::path& copy, bool top = true);
      void packArchive(const std::filesystem::path& folder, const std::filesystem::path& archive);
      // Runs the executable with "-project folder" from another folder, with the given environment.
      ProgramRun runGame(const std::string& executable, const std::filesystem::path& folder,
                         const std::vector<std::string>& environment);
      // As runGame, on a virtual X screen of its own, so its window meets no other test's input.
      ProgramRun runWindowedGame(const std::string& executable, const std::filesystem::path& folder,
                                 const std::vector<std::string>& environment);
      // The game's own arguments follow the folder.
      StartedProgram startGame(const std::string& executable, const std::filesystem::path& folder,
                               const std::vector<std::string>& environment,
                               const std::vector<std::string>& gameArguments = {});
      std::string describe(const ProgramRun& run) const;

      std::filesystem::path mRoot;
   };
}
