/*
 * Checks how Platform makes paths relative, strips base directories and chooses the main script
 * directory. The path rules stand in tables whose directories mostly don't exist, since the
 * results follow from the text. The main script directory is state that outlives a test, so tests
 * that set it finish by passing nullptr.
 */
#include "support/scratchFolder.h"

#include "platform/platformFileSystem.h"
#include "platform/platformPaths.h"

#include <string>

namespace
{
   class RelativePaths : public ScratchFolder
   {
   };

   TEST_F(RelativePaths, MadeAgainstADirectory)
   {
      struct Case
      {
         const char* path;
         const char* toDir;
         const char* relative;
      };
      // The part shared by both paths goes, and each component left in toDir becomes "..": from
      // /a/b/c to /a/p/q.cs, b and c give "../.." and "p/q.cs" follows. A slash at the end of
      // toDir changes nothing; one at the end of path shows only when both name the same
      // directory, as "./" instead of ".".
      const Case cases[] = {
         {"/a/b/file.cs", "/a", "b/file.cs"},
         {"/a/b/file.cs", "/a/", "b/file.cs"},
         {"/a/x.cs", "/a/b", "../x.cs"},
         {"/a/x.cs", "/a/b/", "../x.cs"},
         {"/a", "/a/b", ".."},
         {"/a/", "/a/b", ".."},
         {"/", "/a", ".."},
         {"/a", "/a/b/c", "../.."},
         {"/a/p/q.cs", "/a/b/c", "../../p/q.cs"},
         {"/a/b", "/a/b", "."},
         {"/a/b", "/a/b/", "."},
         {"/a/b/", "/a/b", "./"},
         {"/", "/", "./"},
         {"/a/b", "/", "a/b"},
         // Whole components only: "b" is not a part of "bc".
         {"/a/bc/x", "/a/b", "../bc/x"},
         {"/a/b", "/a/bc", "../b"},
         // Names on disk differ by case.
         {"/Game/x.cs", "/game", "../Game/x.cs"},
         // Paths that are not full come back as they are.
         {"data/x.cs", "/a", "data/x.cs"},
         {"c:/a/x.cs", "c:/a", "c:/a/x.cs"},
      };
      for (const Case& c : cases)
      {
         EXPECT_STREQ(Platform::makeRelativePath(c.path, c.toDir), c.relative) << c.path << " to " << c.toDir;
      }
   }

   TEST_F(RelativePaths, ResultsAreInterned)
   {
      // Compares addresses, not text: it holds only if the result is the string table's own entry.
      EXPECT_EQ(Platform::makeRelativePath("/a/b/c", "/a"), StringTable::insert("b/c", true));
   }

   TEST_F(RelativePaths, BaseDirectoriesAreStrippedAtWholeComponents)
   {
      Platform::setMainScriptDirectory("/games/demo");
      std::filesystem::create_directories(path("work"));
      ASSERT_TRUE(Platform::setCurrentDirectory(path("work").c_str()));
      struct Case
      {
         std::string path;
         std::string stripped;
      };
      const std::string prefs = getPrefsPath();
      // The bases covered are the main script directory, the current directory and the preferences
      // path. A path equal to its base becomes empty, while demo2 keeps its full path because it
      // only shares leading letters with demo.
      const Case cases[] = {
         {"/games/demo/data/x.png", "data/x.png"},
         {"/games/demo", ""},
         {"/games/demo2/x.png", "/games/demo2/x.png"},
         {"/Games/demo/x.png", "/Games/demo/x.png"},
         {mRoot + "/work/scripts/a.cs", "scripts/a.cs"},
         {prefs + "/prefs.cs", "prefs.cs"},
         {"/elsewhere/x", "/elsewhere/x"},
         {"relative/x", "relative/x"},
      };
      for (const Case& c : cases)
      {
         EXPECT_STREQ(Platform::stripBasePath(c.path.c_str()), c.stripped.c_str()) << c.path;
      }
      Platform::setMainScriptDirectory(nullptr);
   }

   TEST_F(RelativePaths, MainScriptDirectoryIsTheCurrentOneWhenItHoldsMainCs)
   {
      // Drops any directory kept from before, so that the next call searches again.
      Platform::setMainScriptDirectory(nullptr);
      writeFile("main.cs", "");
      EXPECT_STREQ(Platform::getMainScriptDirectory(), mRoot.c_str());
      // Kept once found, even when the current directory moves.
      std::filesystem::create_directories(path("elsewhere"));
      ASSERT_TRUE(Platform::setCurrentDirectory(path("elsewhere").c_str()));
      EXPECT_STREQ(Platform::getMainScriptDirectory(), mRoot.c_str());

      Platform::setMainScriptDirectory(nullptr);
      // The current directory is now "elsewhere", which holds no main.cs, so the executable's
      // directory is the answer.
      EXPECT_STREQ(Platform::getMainScriptDirectory(), Platform::getExecutableDirectory());

      Platform::setMainScriptDirectory("/games/demo");
      // A directory set explicitly is returned even though it doesn't exist.
      EXPECT_STREQ(Platform::getMainScriptDirectory(), "/games/demo");
      Platform::setMainScriptDirectory(nullptr);
   }

   TEST_F(RelativePaths, HasMainScriptLooksForAFileNamedMainCs)
   {
      EXPECT_FALSE(Platform::hasMainScript(mRoot.c_str()));
      std::filesystem::create_directories(path("main.cs"));
      // A directory called main.cs is not a script.
      EXPECT_FALSE(Platform::hasMainScript(mRoot.c_str()));
      std::filesystem::remove(path("main.cs"));
      writeFile("main.cs", "echo();");
      EXPECT_TRUE(Platform::hasMainScript(mRoot.c_str()));

      // The path is 2041 characters long with its slash, and "/main.cs" would bring it to 2049;
      // the answer must then be a plain false.
      const std::string tooLong(2048 - 8, 'd');
      EXPECT_FALSE(Platform::hasMainScript(("/" + tooLong).c_str()));
   }
}
