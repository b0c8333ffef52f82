/*
 * Checks the Platform functions that ask about and change entries of the file system: kinds and
 * sizes, file times, making, deleting and renaming, and the current, executable and temporary
 * directories. Each test lays out real entries in the scratch folder, calls Platform and then
 * looks at the result, often through std::filesystem as an independent witness. Several tests use
 * relative names, which works because the scratch folder is the current directory while they run.
 * Failures are told by the return value, and the tests also check that a failed call left things
 * as they were.
 */
#include "support/scratchFolder.h"

#include "platform/platformFileSystem.h"
#include "platform/platformPaths.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{
   class FileSystemEntries : public ScratchFolder
   {
   };

   TEST_F(FileSystemEntries, KindsAndSizes)
   {
      writeFile("plain.txt", "12345");
      writeFile("empty.txt", "");
      std::filesystem::create_directories(path("folder"));
      // Links are judged by what they lead to: the link to plain.txt is a file of 5 bytes, the one
      // to the folder is a directory, and the dangling one is neither.
      std::filesystem::create_symlink(path("plain.txt"), path("link-to-file"));
      std::filesystem::create_directory_symlink(path("folder"), path("link-to-folder"));
      std::filesystem::create_symlink(path("missing"), path("dangling"));
      ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);

      struct Case
      {
         // A size of -1 means there is no regular file to measure, which keeps it apart from the 0
         // of an empty file. A pipe exists and still counts as neither file nor directory.
         const char* name;
         bool file;
         bool directory;
         S32 size;
      };
      const Case cases[] = {
         {"plain.txt", true, false, 5},       {"empty.txt", true, false, 0},
         {"folder", false, true, -1},         {"link-to-file", true, false, 5},
         {"link-to-folder", false, true, -1}, {"dangling", false, false, -1},
         {"pipe", false, false, -1},          {"missing", false, false, -1},
      };
      for (const Case& c : cases)
      {
         const std::string full = path(c.name);
         EXPECT_EQ(Platform::isFile(full.c_str()), c.file) << c.name;
         EXPECT_EQ(Platform::isDirectory(full.c_str()), c.directory) << c.name;
         EXPECT_EQ(Platform::getFileSize(full.c_str()), c.size) << c.name;
      }
      EXPECT_FALSE(Platform::isFile(""));
      EXPECT_FALSE(Platform::isFile(nullptr));
      EXPECT_FALSE(Platform::isDirectory(""));
      EXPECT_FALSE(Platform::isDirectory(nullptr));
      EXPECT_EQ(Platform::getFileSize(""), -1);
      // Relative paths are taken from the current directory.
      EXPECT_TRUE(Platform::isFile("plain.txt"));
      EXPECT_TRUE(Platform::isDirectory("folder"));
   }

   TEST_F(FileSystemEntries, FileTimesCompareByAge)
   {
      writeFile("old.cs", "a");
      writeFile("new.cs", "b");
      using namespace std::chrono_literals;
      // Both times derive from this one reading. They share the same fraction below 100 ns, so
      // cutting it off cannot disturb the exact difference checked below.
      const auto now = std::filesystem::file_time_type::clock::now();
      std::filesystem::last_write_time(path("old.cs"), now - 1h);
      std::filesystem::last_write_time(path("new.cs"), now);

      Platform::FileTime oldTime = {0, 0};
      Platform::FileTime newTime = {0, 0};
      ASSERT_TRUE(Platform::getFileTimes(path("old.cs").c_str(), &oldTime));
      ASSERT_TRUE(Platform::getFileTimes(path("new.cs").c_str(), &newTime));
      // The result is 1 when the first time is the older one, the reverse of the sign strcmp would
      // lead one to expect.
      EXPECT_EQ(Platform::compareFileTimes(oldTime, newTime), 1);
      EXPECT_EQ(Platform::compareFileTimes(newTime, oldTime), -1);
      EXPECT_EQ(Platform::compareFileTimes(newTime, newTime), 0);

      // An hour is 36,000,000,000 intervals of 100 ns.
      const U64 oldCount = (U64(oldTime.high) << 32) | oldTime.low;
      const U64 newCount = (U64(newTime.high) << 32) | newTime.low;
      EXPECT_EQ(newCount - oldCount, 36000000000ULL);

      // Values no successful call would plausibly give, to show that a failed call leaves the
      // caller's structure alone.
      Platform::FileTime untouched = {7, 9};
      EXPECT_FALSE(Platform::getFileTimes(path("missing.cs").c_str(), &untouched));
      EXPECT_EQ(untouched.low, 7u);
      EXPECT_EQ(untouched.high, 9u);
   }

   TEST_F(FileSystemEntries, FileTimesCountFrom1601)
   {
      writeFile("epoch.cs", "");
      std::filesystem::last_write_time(
         path("epoch.cs"), std::filesystem::file_time_type::clock::from_sys(std::chrono::sys_seconds{}));
      Platform::FileTime time = {0, 0};
      ASSERT_TRUE(Platform::getFileTimes(path("epoch.cs").c_str(), &time));
      // The file is dated to the start of 1970. From 1601 to then are 134,774 days, or
      // 11,644,473,600 seconds, each of 10,000,000 intervals.
      EXPECT_EQ((U64(time.high) << 32) | time.low, 116444736000000000ULL);
   }

   TEST_F(FileSystemEntries, CompareFileTimesReadsTheHighWordFirst)
   {
      const Platform::FileTime lowBig = {0xFFFFFFFFu, 1};
      const Platform::FileTime highBig = {0, 2};
      // The first time has the larger low word but the smaller high word, 1 against 2, so it is
      // the older one. Comparing the low words first would give the opposite answer.
      EXPECT_EQ(Platform::compareFileTimes(lowBig, highBig), 1);
      EXPECT_EQ(Platform::compareFileTimes(highBig, lowBig), -1);
   }

   TEST_F(FileSystemEntries, CreatePathMakesEveryFolderBeforeTheLastSlash)
   {
      // What follows the last slash is taken as a file name and is not created: a and a/b are
      // made, c.txt is not.
      EXPECT_TRUE(Platform::createPath("a/b/c.txt"));
      EXPECT_TRUE(Platform::isDirectory("a"));
      EXPECT_TRUE(Platform::isDirectory("a/b"));
      EXPECT_FALSE(std::filesystem::exists(path("a/b/c.txt")));

      // With a slash at the end there is no file name left, so y is made as a folder too.
      EXPECT_TRUE(Platform::createPath((mRoot + "/x/y/").c_str()));
      EXPECT_TRUE(Platform::isDirectory(path("x/y").c_str()));

      // Existing folders and failures are passed over.
      writeFile("blocker", "");
      EXPECT_TRUE(Platform::createPath("a/b/d/e.txt"));
      // The result is true even though blocker is a file and no folder can be made below it. A
      // caller who needs the folder has to check for it with isDirectory.
      EXPECT_TRUE(Platform::createPath("blocker/z/f.txt"));
      EXPECT_TRUE(Platform::isDirectory("a/b/d"));
      EXPECT_TRUE(Platform::isFile("blocker"));
   }

   TEST_F(FileSystemEntries, DeleteRemovesFilesAndEmptyFolders)
   {
      writeFile("doomed.txt", "x");
      writeFile("full/inside.txt", "x");
      std::filesystem::create_directories(path("empty"));
      std::filesystem::create_symlink(path("full"), path("link"));

      EXPECT_TRUE(Platform::fileDelete(path("doomed.txt").c_str()));
      EXPECT_FALSE(std::filesystem::exists(path("doomed.txt")));
      EXPECT_TRUE(Platform::fileDelete(path("empty").c_str()));
      EXPECT_FALSE(std::filesystem::exists(path("empty")));
      // A folder with something in it is refused as a whole; its contents are not deleted along
      // with it.
      EXPECT_FALSE(Platform::fileDelete(path("full").c_str()));
      EXPECT_TRUE(std::filesystem::exists(path("full/inside.txt")));
      EXPECT_FALSE(Platform::fileDelete(path("missing").c_str()));
      EXPECT_FALSE(Platform::fileDelete(""));
      // A link to a folder is not the folder.
      EXPECT_FALSE(Platform::fileDelete(path("link").c_str()));
      EXPECT_TRUE(std::filesystem::exists(path("full/inside.txt")));
   }

   TEST_F(FileSystemEntries, RenameMovesToAFreeName)
   {
      writeFile("archive.zip", "old");
      writeFile("archive.zip.new", "new");
      writeFile("folder/a.txt", "a");

      // The order matters: the current archive has to be moved aside first, because the second
      // rename needs its name to be free.
      EXPECT_TRUE(Platform::fileRename(path("archive.zip").c_str(), path("archive.zip.old").c_str()));
      EXPECT_TRUE(Platform::fileRename(path("archive.zip.new").c_str(), path("archive.zip").c_str()));
      EXPECT_EQ(readFile("archive.zip"), "new");
      EXPECT_EQ(readFile("archive.zip.old"), "old");

      // A taken name is not overwritten.
      EXPECT_FALSE(Platform::fileRename(path("archive.zip").c_str(), path("archive.zip.old").c_str()));
      EXPECT_EQ(readFile("archive.zip"), "new");
      EXPECT_EQ(readFile("archive.zip.old"), "old");

      // Folders are renamed by the same call and take their contents with them.
      EXPECT_TRUE(Platform::fileRename(path("folder").c_str(), path("moved").c_str()));
      EXPECT_EQ(readFile("moved/a.txt"), "a");
      EXPECT_FALSE(Platform::fileRename(path("missing").c_str(), path("elsewhere").c_str()));
   }

   TEST_F(FileSystemEntries, CurrentDirectoryIsInternedAndCanMove)
   {
      EXPECT_STREQ(Platform::getCurrentDirectory(), mRoot.c_str());
      // Compares pointers, not text: the directory must be the string table's own entry, so that
      // equal directories can be recognised by address.
      EXPECT_EQ(Platform::getCurrentDirectory(), StringTable::insert(mRoot.c_str(), true));

      std::filesystem::create_directories(path("sub"));
      EXPECT_TRUE(Platform::setCurrentDirectory("sub"));
      EXPECT_STREQ(Platform::getCurrentDirectory(), path("sub").c_str());
      EXPECT_FALSE(Platform::setCurrentDirectory(path("missing").c_str()));
      EXPECT_FALSE(Platform::setCurrentDirectory(""));
      // The two failed changes above must leave the directory where the last successful one put
      // it.
      EXPECT_STREQ(Platform::getCurrentDirectory(), path("sub").c_str());
   }

   TEST_F(FileSystemEntries, ExecutableDirectoryHoldsThisProgram)
   {
      const std::string directory = Platform::getExecutableDirectory();
      // The expected value resolves the link to the running program, so this holds wherever the
      // tests are built or started from.
      EXPECT_EQ(directory, std::filesystem::canonical("/proc/self/exe").parent_path().string());
      EXPECT_EQ(Platform::getExecutableDirectory(), StringTable::insert(directory.c_str(), true));
   }

   TEST_F(FileSystemEntries, TempPathComesFromTheEnvironment)
   {
      // Before the test changes anything, the temporary path is already the tmp folder inside the
      // scratch folder.
      EXPECT_STREQ(Platform::getTempPath(), path("tmp").c_str());
      // Slashes at the end are dropped, so this gives the same path as before. The variable is
      // read anew on each call, which lets the test change it between calls.
      setenv("TMPDIR", (mRoot + "/tmp//").c_str(), 1);
      EXPECT_STREQ(Platform::getTempPath(), path("tmp").c_str());
      unsetenv("TMPDIR");
      EXPECT_STREQ(Platform::getTempPath(), "/tmp");
      // The root is the exception to dropping slashes at the end, as nothing would be left of it.
      setenv("TMPDIR", "/", 1);
      EXPECT_STREQ(Platform::getTempPath(), "/");
   }
}
