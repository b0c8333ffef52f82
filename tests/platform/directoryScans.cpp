/*
 * Runs the directory scans on a real folder tree and checks which files and folders they report,
 * how deep they go, how the paths are spelled and which names are left out. The fixture builds the
 * same tree before each test, and results are sorted so that the order of the scan does not
 * matter. Exclusions come in two ways: dumpPath obeys names added with addExcludedDirectory, while
 * dumpDirectories and hasSubDirectory load theirs from a console variable and leave the list empty
 * afterwards.
 */
#include "support/scratchFolder.h"

#include "console/console.h"
#include "platform/platformFileSystem.h"
#include "platform/platformPaths.h"

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
   class DirectoryScans : public ScratchFolder
   {
   protected:
      void SetUp() override
      {
         ScratchFolder::SetUp();
         // This alone does not affect dumpPath: the depth test sets no other exclusion and still
         // finds game/.svn/entries.
         Con::setVariable("$Pref::ResourceManager::excludedDirectories", ".svn;CVS");
         writeFile("game/main.cs", "1");
         // The length of the text is the file size expected later, so "22" shows up as 2.
         writeFile("game/.hidden", "22");
         writeFile("game/data/maps/one.map", "333");
         writeFile("game/data/two.png", "4444");
         writeFile("game/.svn/entries", "x");
         writeFile("game/CVS/Root", "x");
         // Differs from the excluded CVS only in case, so the tree needs a file system that tells
         // the two apart.
         writeFile("game/cvs/kept.txt", "x");
         writeFile("game/.config/settings", "x");
         std::filesystem::create_directories(path("game/empty"));
      }

      void TearDown() override
      {
         // The exclusion list is shared by the whole process, and names left in it would change
         // the scans of later tests.
         Platform::clearExcludedDirectories();
         ScratchFolder::TearDown();
      }

      static std::vector<std::string> listed(const Vector<Platform::FileInfo>& records)
      {
         std::vector<std::string> result;
         for (const Platform::FileInfo& record : records)
         {
            // One line holds folder, file name and size, as in "game/data | two.png | 4".
            result.push_back(std::string(record.directory) + " | " + record.fileName + " | " +
                             std::to_string(record.fileSize));
         }
         std::sort(result.begin(), result.end());
         return result;
      }

      static std::vector<std::string> sorted(const Vector<StringTableEntry>& names)
      {
         std::vector<std::string> result(names.begin(), names.end());
         std::sort(result.begin(), result.end());
         return result;
      }

      static void excludeAsTheResourceManagerDoes()
      {
         Platform::addExcludedDirectory(".svn");
         Platform::addExcludedDirectory("CVS");
      }
   };

   TEST_F(DirectoryScans, DumpPathAtDepthZeroListsTheFolderItself)
   {
      Vector<Platform::FileInfo> records;
      EXPECT_TRUE(Platform::dumpPath("game", records, 0));
      const std::vector<std::string> expected = {"game | .hidden | 2", "game | main.cs | 1"};
      EXPECT_EQ(listed(records), expected);
      // This compares pointers, not text: the folder name must be the string table's own entry.
      EXPECT_EQ(records[0].directory, StringTable::insert("game", true));
   }

   TEST_F(DirectoryScans, DumpPathWalksTheTreePastExcludedFolders)
   {
      excludeAsTheResourceManagerDoes();
      Vector<Platform::FileInfo> records;
      EXPECT_TRUE(Platform::dumpPath("game", records, -1));
      // A depth of -1 sets no limit. The folder game/empty leaves no trace here, because only
      // files make records.
      const std::vector<std::string> expected = {
         "game | .hidden | 2",      "game | main.cs | 1",      "game/.config | settings | 1",
         "game/cvs | kept.txt | 1", "game/data | two.png | 4", "game/data/maps | one.map | 3",
      };
      EXPECT_EQ(listed(records), expected);
   }

   TEST_F(DirectoryScans, DumpPathDepthCountsLevels)
   {
      Vector<Platform::FileInfo> records;
      // The slash at the end of the given path must not be doubled in the records. Depth 1 enters
      // game/data but not game/data/maps.
      EXPECT_TRUE(Platform::dumpPath((mRoot + "/game/").c_str(), records, 1));
      std::vector<std::string> all = listed(records);
      EXPECT_NE(std::find(all.begin(), all.end(), mRoot + "/game/data | two.png | 4"), all.end());
      EXPECT_NE(std::find(all.begin(), all.end(), mRoot + "/game/.svn | entries | 1"), all.end());
      for (const std::string& line : all)
      {
         EXPECT_EQ(line.find("maps"), std::string::npos) << line;
      }
   }

   TEST_F(DirectoryScans, DumpPathOfSomethingUnlistableFails)
   {
      Vector<Platform::FileInfo> records;
      // A missing folder, a plain file and an empty path all fail and leave the records untouched.
      EXPECT_FALSE(Platform::dumpPath("missing", records, -1));
      EXPECT_FALSE(Platform::dumpPath("game/main.cs", records, -1));
      EXPECT_FALSE(Platform::dumpPath("", records, -1));
      EXPECT_TRUE(records.empty());
   }

   TEST_F(DirectoryScans, OnlyPlainFilesAreListed)
   {
      // The fixture's tree would add its own lines to the result, so the test starts from an empty
      // place.
      std::filesystem::remove_all(path("game"));
      writeFile("game/real.txt", "abc");
      ASSERT_EQ(mkfifo(path("game/pipe").c_str(), 0600), 0);
      // A link to a file is listed under its own name with the size of its target, here 3. The
      // pipe and the link to nowhere are left out.
      std::filesystem::create_symlink(path("game/real.txt"), path("game/alias.txt"));
      std::filesystem::create_symlink(path("nowhere"), path("game/dangling"));
      Vector<Platform::FileInfo> records;
      EXPECT_TRUE(Platform::dumpPath("game", records, -1));
      const std::vector<std::string> expected = {"game | alias.txt | 3", "game | real.txt | 3"};
      EXPECT_EQ(listed(records), expected);
   }

   TEST_F(DirectoryScans, LinkedLoopsAreNotFollowedRound)
   {
      std::filesystem::remove_all(path("game"));
      writeFile("game/a/file.txt", "f");
      writeFile("shared/asset.png", "pp");
      // Both links inside game/a lead back to game, this one by its full path and the next by
      // "..", so an unlimited walk that followed them would not end. The link to shared leads out
      // of the tree and is entered like a normal folder.
      std::filesystem::create_directory_symlink(path("game"), path("game/a/back"));
      std::filesystem::create_directory_symlink("..", path("game/a/up"));
      std::filesystem::create_directory_symlink(path("shared"), path("game/shared"));

      Vector<Platform::FileInfo> records;
      EXPECT_TRUE(Platform::dumpPath("game", records, -1));
      const std::vector<std::string> expected = {"game/a | file.txt | 1", "game/shared | asset.png | 2"};
      EXPECT_EQ(listed(records), expected);

      Vector<StringTableEntry> names;
      EXPECT_TRUE(Platform::dumpDirectories("game", names, -1));
      // The links back and up are missing here too: a folder that is already being walked is not
      // even named.
      const std::vector<std::string> folders = {"/a", "/shared"};
      EXPECT_EQ(sorted(names), folders);
   }

   TEST_F(DirectoryScans, DumpDirectoriesNamesFromTheListedFolder)
   {
      struct Case
      {
         S32 depth;
         std::vector<std::string> names;
      };
      // Depth 0 gives the direct children. Depth 1 already reaches data/maps, the deepest folder,
      // so -1 adds nothing. .svn and CVS are absent because of the variable set in SetUp.
      const Case cases[] = {
         {0, {"/.config", "/cvs", "/data", "/empty"}},
         {1, {"/.config", "/cvs", "/data", "/data/maps", "/empty"}},
         {-1, {"/.config", "/cvs", "/data", "/data/maps", "/empty"}},
      };
      for (const Case& c : cases)
      {
         Vector<StringTableEntry> names;
         EXPECT_TRUE(Platform::dumpDirectories("game", names, c.depth));
         EXPECT_EQ(sorted(names), c.names) << "depth " << c.depth;
      }
      // The list is loaded for the scan only.
      EXPECT_FALSE(Platform::isExcludedDirectory(".svn"));
   }

   TEST_F(DirectoryScans, DumpDirectoriesOfAFolderEndingInSlash)
   {
      Vector<StringTableEntry> names;
      EXPECT_TRUE(Platform::dumpDirectories((mRoot + "/game/").c_str(), names, -1));
      // Names are what follows the given path, so a path ending in a slash leaves them without a
      // leading one: "data" here, "/data" for "game".
      const std::vector<std::string> expected = {".config", "cvs", "data", "data/maps", "empty"};
      EXPECT_EQ(sorted(names), expected);
   }

   TEST_F(DirectoryScans, DumpDirectoriesTakesTheExclusionsFromThePreference)
   {
      // Empty parts between semicolons exclude nothing. The new value replaces the old one, so
      // .svn and CVS are listed again.
      Con::setVariable("$Pref::ResourceManager::excludedDirectories", "data;;.config;");
      Vector<StringTableEntry> names;
      EXPECT_TRUE(Platform::dumpDirectories("game", names, -1));
      const std::vector<std::string> expected = {"/.svn", "/CVS", "/cvs", "/empty"};
      EXPECT_EQ(sorted(names), expected);

      Con::setVariable("$Pref::ResourceManager::excludedDirectories", "");
      names.clear();
      EXPECT_TRUE(Platform::dumpDirectories("game", names, 0));
      // With nothing excluded the direct children are .config, .svn, CVS, cvs, data and empty.
      EXPECT_EQ(names.size(), 6u);

      names.clear();
      EXPECT_FALSE(Platform::dumpDirectories("missing", names, 0));
      EXPECT_TRUE(names.empty());
   }

   TEST_F(DirectoryScans, SubDirectoryQuestions)
   {
      EXPECT_TRUE(Platform::hasSubDirectory(path("game").c_str()));
      EXPECT_TRUE(Platform::hasSubDirectory(path("game/data/").c_str()));
      // The maps folder holds a file but no folder, which is not enough.
      EXPECT_FALSE(Platform::hasSubDirectory(path("game/data/maps").c_str()));
      EXPECT_FALSE(Platform::hasSubDirectory(path("game/empty").c_str()));
      EXPECT_FALSE(Platform::hasSubDirectory(path("missing").c_str()));
      // Excluded folders do not count.
      writeFile("only/.svn/entries", "x");
      EXPECT_FALSE(Platform::hasSubDirectory(path("only").c_str()));
      // Like dumpDirectories, the question loads the exclusions only for its own run.
      EXPECT_FALSE(Platform::isExcludedDirectory(".svn"));

      // The name must be that of a direct child folder, in the same case. Exclusions play no part,
      // so CVS is found, while data/maps is refused although it exists. Empty and null names give
      // false.
      EXPECT_TRUE(Platform::isSubDirectory("data", path("game").c_str()));
      EXPECT_TRUE(Platform::isSubDirectory("CVS", path("game").c_str()));
      EXPECT_FALSE(Platform::isSubDirectory("DATA", path("game").c_str()));
      EXPECT_FALSE(Platform::isSubDirectory("main.cs", path("game").c_str()));
      EXPECT_FALSE(Platform::isSubDirectory("data/maps", path("game").c_str()));
      EXPECT_FALSE(Platform::isSubDirectory("", path("game").c_str()));
      EXPECT_FALSE(Platform::isSubDirectory("data", ""));
      EXPECT_FALSE(Platform::isSubDirectory(nullptr, path("game").c_str()));
   }

   TEST_F(DirectoryScans, ExcludedNamesMatchExactly)
   {
      Platform::addExcludedDirectory("cvs");
      EXPECT_TRUE(Platform::isExcludedDirectory("cvs"));
      EXPECT_FALSE(Platform::isExcludedDirectory("CVS"));
      // A longer name that merely begins with an excluded one does not match.
      EXPECT_FALSE(Platform::isExcludedDirectory("cvs2"));
      Platform::addExcludedDirectory(".svn");
      EXPECT_TRUE(Platform::isExcludedDirectory(".svn"));
      Platform::clearExcludedDirectories();
      EXPECT_FALSE(Platform::isExcludedDirectory("cvs"));
      EXPECT_FALSE(Platform::isExcludedDirectory(".svn"));
   }
}
