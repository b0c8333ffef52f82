// The mod directories a game chooses: which folders and archives of the game folder stay known,
// and what an unusable list leaves alone.
#include "support/resourceFolder.h"
#include "support/zipTestArchives.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{
   // Lays out a game folder with each kind of candidate: plain folders, a folder and an archive of
   // one name, an archive alone, two archives of one name, and version-control folders. The whole
   // tree is mounted before a test starts, and setModPaths then narrows what is known.
   class ModPaths : public ResourceFolder
   {
   protected:
      // What the console prints during the test.
      ConsoleCapture mConsole;

      void SetUp() override
      {
         ResourceFolder::SetUp();
         writeFile("main.cs", "main");
         writeFile("common/notes.txt", "common notes");
         writeFile("common/ui/frame.png", "frame");
         writeFile("common/.svn/entries", "x");
         writeFile("editor/tools.cs", "tools");
         writeFile("CVS/Root", "x");
         // shared.txt is in game.zip and in the folder game with different texts, so the text read
         // shows which of them won.
         writeFile("game.zip", zipTest::buildArchive({zipTest::stored("levels/one.mis", "one"),
                                                      zipTest::stored("shared.txt", "from the archive")}));
         writeFile("game/shared.txt", "from the disk");
         writeFile("addon.nfe", zipTest::buildArchive({zipTest::stored("addon.txt", "addon")}));
         writeFile("both.zip", zipTest::buildArchive({zipTest::stored("which.txt", "zip")}));
         writeFile("both.nfe", zipTest::buildArchive({zipTest::stored("which.txt", "nfe")}));
         // The start-up mounts the game folder.
         manager().addPath(mRoot.c_str());
         // Drops what was printed up to here, so the tests can compare the whole console text with
         // the messages of setModPaths.
         mConsole.clear();
      }

      bool known(const std::string& relative) { return manager().find(path(relative).c_str()) != nullptr; }

      void setModPaths(std::vector<const char*> paths)
      {
         manager().setModPaths(static_cast<U32>(paths.size()), paths.data());
      }

      // Loading locks the object, so the text is copied before the unlock. The cast is unchecked:
      // ask only for files whose loader makes a TextResource.
      std::string contents(const std::string& relative)
      {
         ResourceObject* object = manager().load(path(relative).c_str());
         if (!object)
         {
            return "<none>";
         }
         const std::string text = static_cast<TextResource*>(object->mInstance)->mText;
         manager().unlock(object);
         return text;
      }

      U32 knownCount()
      {
         U32 count = 0;
         char fullName[Platform::MaxPathLength];
         // The first call starts the walk; each later one passes the last object to go on from
         // there, until null comes back.
         for (ResourceObject* object = manager().findNextMatch("*", fullName); object;
              object = manager().findNextMatch("*", fullName, object))
         {
            count++;
         }
         return count;
      }
   };

   TEST_F(ModPaths, OnlyTheChosenFoldersAndArchivesStayKnown)
   {
      // Before a list is set the result is null, not an empty string.
      EXPECT_EQ(manager().getModPaths(), nullptr);
      setModPaths({"common", "game"});
      EXPECT_STREQ(manager().getModPaths(), "common;game");
      EXPECT_TRUE(mConsole.texts().empty());

      // The name "game" covers both the folder and game.zip, so members of the archive appear
      // under game/ beside the files on disk.
      for (const char* file :
           {"common/notes.txt", "common/ui/frame.png", "game.zip", "game/levels/one.mis", "game/shared.txt"})
      {
         EXPECT_TRUE(known(file)) << file;
      }
      // main.cs lies directly in the game folder and so belongs to no mod. The .svn folder stays
      // out even though it is inside a chosen one.
      for (const char* file :
           {"main.cs", "editor/tools.cs", "addon.nfe", "addon/addon.txt", "common/.svn/entries"})
      {
         EXPECT_FALSE(known(file)) << file;
      }
      EXPECT_EQ(contents("game/shared.txt"), "from the disk") << "the folder shadows its archive";

      // A new list replaces the old one.
      setModPaths({"editor"});
      EXPECT_STREQ(manager().getModPaths(), "editor");
      EXPECT_TRUE(known("editor/tools.cs"));
      EXPECT_FALSE(known("common/notes.txt"));
      EXPECT_FALSE(known("game/levels/one.mis"));
   }

   TEST_F(ModPaths, AModMayBeAnArchiveAloneAndZipComesBeforeNfe)
   {
      // addon exists only as addon.nfe. both exists as .zip and .nfe holding the same member name,
      // so just one of them can supply its text.
      setModPaths({"addon", "both"});
      EXPECT_STREQ(manager().getModPaths(), "addon;both");
      EXPECT_EQ(contents("addon/addon.txt"), "addon");
      EXPECT_EQ(contents("both/which.txt"), "zip");
   }

   TEST_F(ModPaths, FilesHoldingAnInstanceOutliveTheirMod)
   {
      ResourceObject* notes = manager().load(path("common/notes.txt").c_str());
      ASSERT_NE(notes, nullptr);
      // After the unlock the instance stays cached, and that alone keeps the file known. frame.png
      // was not loaded, so it goes with its mod.
      manager().unlock(notes);
      setModPaths({"editor"});
      EXPECT_TRUE(known("common/notes.txt"));
      EXPECT_FALSE(known("common/ui/frame.png"));
      // Once its instance is purged, the file of a mod no longer chosen goes too.
      manager().purge();
      EXPECT_FALSE(known("common/notes.txt"));
   }

   TEST_F(ModPaths, UnusableNamesAreReportedAndSkipped)
   {
      // The one usable name comes last, which shows that the bad ones before it do not end the
      // list. common/ui is a real folder, but a mod has to be a single name directly in the game
      // folder.
      setModPaths({"nowhere", "CVS", ".", "..", "common/ui", "", "editor"});
      EXPECT_STREQ(manager().getModPaths(), "editor");
      EXPECT_EQ(mConsole.texts(), (std::vector<std::string>{
                                   "setModPaths: invalid mod path directory name: 'nowhere'",
                                   "setModPaths: invalid mod path directory name: 'CVS'",
                                   "setModPaths: invalid mod path directory name: '.'",
                                   "setModPaths: invalid mod path directory name: '..'",
                                   "setModPaths: invalid mod path directory name: 'common/ui'",
                                   "setModPaths: invalid mod path directory name: ''",
                                }));
   }

   TEST_F(ModPaths, AListWithoutAnyUsableNameChangesNothing)
   {
      setModPaths({"common"});
      const U32 before = knownCount();
      // Gives the file a cached instance for the purge below to drop. If the failed list had left
      // the file marked, it would vanish there and the count would fall.
      ResourceObject* notes = manager().load(path("common/notes.txt").c_str());
      ASSERT_NE(notes, nullptr);
      manager().unlock(notes);

      setModPaths({"nowhere", "CVS"});
      EXPECT_EQ(mConsole.texts().size(), 2u);
      EXPECT_STREQ(manager().getModPaths(), "common");
      EXPECT_EQ(knownCount(), before);
      // The mark that a successful list clears with is gone again, so a purge keeps the files.
      manager().purge();
      EXPECT_EQ(knownCount(), before);
      EXPECT_EQ(contents("common/notes.txt"), "common notes");
   }
}
