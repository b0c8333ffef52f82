// The FileSystem script functions, called as scripts call them, over a folder the resource manager
// knows: searches (sharing one state between both families), tests and sizes of files, deleting
// only where writing is allowed, and file names taken apart.
#include "support/consoleCapture.h"
#include "support/consoleStateFixture.h"
#include "support/nativeCall.h"

#include "console/console.h"
#include "core/crc.h"
#include "platform/platformPaths.h"
#include "support/scratchHome.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
   // Gives the tests a scratch folder with three files in docs and one deep in tree. The resource
   // manager knows the whole folder, but only docs is set as writeable, which the deletion test
   // depends on.
   class FileSystemFunctionTest : public ConsoleStateTest, protected ScratchHome
   {
   protected:
      void SetUp() override
      {
         // A failed assertion here ends SetUp and skips the test body, but TearDown still runs.
         ASSERT_TRUE(enter("orbrix-filesystem"));
         Con::init();
         writeFile("docs/one.txt", "one");
         writeFile("docs/two.txt", "two!");
         writeFile("docs/three.dat", "three");
         writeFile("tree/a/b/leaf.txt", "leaf");
         gResourceManager->addPath(mRoot.c_str());
         gResourceManager->setWriteablePath(path("docs").c_str());
         // The search state outlives a test. Counting with a pattern that matches nothing leaves
         // that state run out, so no test continues a search begun by an earlier one.
         call({"getFileCount", "none"});
      }

      // Takes back the global settings made in SetUp, using mRoot before the scratch folder is
      // left, and leaves the base class for last.
      void TearDown() override
      {
         gResourceManager->setWriteablePath(nullptr);
         gResourceManager->removePath((mRoot + "/*").c_str());
         leave();
         ConsoleStateTest::TearDown();
      }

      // Only the pointers are handed over, so the texts behind them must live until the call
      // returns. A c_str() of a temporary in the same expression does.
      static std::string call(std::vector<const char*> argv) { return callNative(std::move(argv)); }

      // An output stream does not create folders, so the parents are made first. Binary mode keeps
      // the size equal to the text's length, and the temporary stream closes the file at the end
      // of its statement.
      void writeFile(const std::string& relative, const std::string& contents) const
      {
         std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
         std::ofstream(path(relative), std::ios::binary) << contents;
      }

      std::string pattern(const std::string& relative) const { return path(relative); }

      ConsoleCapture mCapture;
   };

   TEST_F(FileSystemFunctionTest, SearchesWalkTheKnownFilesAndShareOneState)
   {
      const std::string one = pattern("docs/one.txt");
      const std::string texts = pattern("docs/*.txt");
      // The MultiExpr functions take several patterns in one text, separated by tabs.
      const std::string both = pattern("docs/one.txt") + "\t" + pattern("docs/*.dat");
      struct Step
      {
         const char* function;
         std::string argument;
         std::string expected;
      };
      // The order of the steps matters, since each starts from the search state the one before
      // left behind. Counting uses that state up as well: after getFileCount the next findNextFile
      // begins again and finds docs/one.txt.
      const std::vector<Step> steps = {
         {"findFirstFile", pattern("nothing*"), ""},
         {"findFirstFile", one, "docs/one.txt"},
         {"findNextFile", one, ""},
         // The search ran out: the next one starts from the beginning.
         {"findNextFile", one, "docs/one.txt"},
         // Both families continue the same search.
         {"findNextFileMultiExpr", one, ""},
         {"getFileCount", texts, "2"},
         {"findNextFile", one, "docs/one.txt"},
         {"getFileCountMultiExpr", both, "2"},
         {"getFileCount", pattern("*"), "4"},
         {"getFileCount", "docs/*.txt", "0"},
      };
      for (const Step& step : steps)
      {
         EXPECT_EQ(call({step.function, step.argument.c_str()}), step.expected)
            << step.function << "(" << step.argument << ")";
      }

      std::vector<std::string> found = {call({"findFirstFileMultiExpr", both.c_str()})};
      found.push_back(call({"findNextFileMultiExpr", both.c_str()}));
      // Sorting keeps the check independent of the order in which the files are walked.
      std::sort(found.begin(), found.end());
      EXPECT_EQ(found, (std::vector<std::string>{"docs/one.txt", "docs/three.dat"}));
      EXPECT_EQ(call({"findNextFileMultiExpr", both.c_str()}), "");
   }

   TEST_F(FileSystemFunctionTest, SearchesSurviveFilesForgottenBetweenCalls)
   {
      const std::string texts = pattern("docs/*.txt");
      const std::string first = call({"findFirstFile", texts.c_str()});
      ASSERT_FALSE(first.empty());
      // Only the resource manager forgets the file; it stays on disk. Two texts exist in docs, so
      // the one not found first is the only possible answer afterwards.
      gResourceManager->removePath(path(first).c_str());
      EXPECT_EQ(call({"findNextFile", texts.c_str()}),
                first == "docs/one.txt" ? "docs/two.txt" : "docs/one.txt")
         << "the forgotten file's successor cannot be told, so the search starts again";
   }

   TEST_F(FileSystemFunctionTest, FilesAreTestedAndMeasured)
   {
      char crc[16];
      // The checksum is taken over the same three bytes the file holds and printed as a signed
      // number, at most 11 characters and a terminator.
      snprintf(crc, sizeof(crc), "%d", S32(computeCRC32("one", 3)));
      struct Case
      {
         const char* function;
         const char* argument;
         std::string expected;
      };
      // The name functions cut at the last separator and then at the last dot behind it:
      // "x/a.b.png" has the base "a.b", and the dot in "x.y/readme" belongs to a folder, so there
      // is no extension. A folder has no file size and gives -1 like a missing file.
      const Case cases[] = {
         {"isFile", "docs/one.txt", "1"},
         {"isFile", "docs/missing.txt", "0"},
         {"fileSize", "docs/two.txt", "4"},
         {"fileSize", "docs/missing.txt", "-1"},
         {"fileSize", "docs", "-1"},
         {"getFileCRC", "docs/one.txt", crc},
         {"getFileCRC", "docs/missing.txt", "-1"},
         {"isWriteableFileName", "new/file.txt", "1"},
         {"getDirectoryList", "tree", "a"},
         {"getDirectoryList", "docs", ""},
         {"fileExt", "x/a.b.png", ".png"},
         {"fileExt", "x.y/readme", ""},
         {"fileBase", "x/a.b.png", "a.b"},
         {"fileBase", "x\\y\\a.png", "a"},
         {"fileName", "x\\y\\a.png", "a.png"},
         {"filePath", "x/a.b.png", "x"},
         {"filePath", "x\\y\\a.png", "x/y"},
         {"filePath", "a.png", ""},
      };
      for (const Case& test : cases)
      {
         EXPECT_EQ(call({test.function, test.argument}), test.expected)
            << test.function << "(" << test.argument << ")";
      }
      // The second argument lets the list go one level further down, so a/b joins a, separated by
      // a tab.
      EXPECT_EQ(call({"getDirectoryList", "tree", "1"}), "a\ta/b");
   }

   TEST_F(FileSystemFunctionTest, FilesAreDeletedOnlyWhereTheGameMayWrite)
   {
      writeFile("outside.txt", "kept");
      mCapture.clear();
      EXPECT_EQ(call({"fileDelete", "outside.txt"}), "0");
      EXPECT_EQ(mCapture.texts(),
                (std::vector<std::string>{
                   "fileDelete - outside.txt lies outside the folders the game may write, so it "
                   "is not deleted."}));
      EXPECT_TRUE(std::filesystem::exists(path("outside.txt")));
      // This name starts inside the writeable folder and climbs out of it, so comparing only its
      // beginning would let the deletion through.
      EXPECT_EQ(call({"fileDelete", "docs/../outside.txt"}), "0");
      EXPECT_TRUE(std::filesystem::exists(path("outside.txt")));

      EXPECT_EQ(call({"fileDelete", "docs/three.dat"}), "1");
      EXPECT_FALSE(std::filesystem::exists(path("docs/three.dat")));
      EXPECT_EQ(call({"fileDelete", "docs/three.dat"}), "0") << "nothing left to delete";

      const std::string prefs = std::string(getPrefsPath("saved/game.txt"));
      // writeFile expects a name relative to the root, so the root and the separator behind it are
      // cut off. This relies on the prefs path lying inside the scratch folder.
      writeFile(prefs.substr(mRoot.size() + 1), "saved");
      mCapture.clear();
      EXPECT_EQ(call({"saveDelete", "saved/game.txt"}), "1");
      // saveDelete prints the name it was given and then the full path it stands for.
      EXPECT_EQ(mCapture.texts(), (std::vector<std::string>{"saved/game.txt", prefs}));
      EXPECT_FALSE(std::filesystem::exists(prefs));
   }
}
