// Game folders scanned into the resource manager: which files become known, which are skipped,
// and how known files are searched and forgotten again.
#include "support/resourceFolder.h"

#include "console/console.h"
#include "core/wildcardMatcher.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{
   // Writes a small folder tree before each test but scans none of it. The tests call addPath
   // themselves, so they can first change the preference, add links or write more files.
   class ResourceFolderScans : public ResourceFolder
   {
   protected:
      void SetUp() override
      {
         ResourceFolder::SetUp();
         // File sizes are checked later: "main" is 4 bytes and "deeper", in b.png, is 6.
         writeFile("game/main.cs", "main");
         writeFile("game/art/a.png", "png");
         writeFile("game/art/deep/er/b.png", "deeper");
         writeFile("game/.hidden/secret.txt", "hidden");
         writeFile("game/.svn/entries", "x");
         writeFile("game/CVS/Root", "x");
         writeFile("game/art/CVS/Entries", "x");
         // Lies beside the game folder, so a scan that strays above its root would make it known.
         writeFile("outside.txt", "outside");
      }

      // Asks the manager, not the disk: a file that exists stays unknown until a scan has met it.
      bool known(const std::string& relative) { return manager().find(path(relative).c_str()) != nullptr; }

      // Every known full path, newest first.
      std::vector<std::string> knownNames(const char* pattern = "*")
      {
         std::vector<std::string> names;
         char fullName[Platform::MaxPathLength];
         // The search starts without an object and then continues from the one found last.
         // fullName is overwritten by each match, so the name is copied into the vector before the
         // next step.
         for (ResourceObject* object = manager().findNextMatch(pattern, fullName); object;
              object = manager().findNextMatch(pattern, fullName, object))
         {
            names.push_back(fullName);
         }
         return names;
      }
   };

   TEST_F(ResourceFolderScans, AGameFolderTreeBecomesKnownWithoutItsExcludedFolders)
   {
      // The link leads from inside the tree back to its root. Were it followed, main.cs would turn
      // up again as game/art/loop/main.cs.
      std::filesystem::create_directory_symlink(path("game"), path("game/art/loop"));
      manager().addPath(path("game").c_str());

      for (const char* file :
           {"game/main.cs", "game/art/a.png", "game/art/deep/er/b.png", "game/.hidden/secret.txt"})
      {
         EXPECT_TRUE(known(file)) << file;
      }
      for (const char* file : {"game/.svn/entries", "game/CVS/Root", "game/art/CVS/Entries", "outside.txt",
                               "game/art/loop/main.cs"})
      {
         EXPECT_FALSE(known(file)) << file;
      }
      // Exactly the four files expected above, so nothing else slipped in under a name the test
      // doesn't list.
      EXPECT_EQ(knownNames().size(), 4u);

      ResourceObject* deep = manager().find(path("game/art/deep/er/b.png").c_str());
      EXPECT_EQ(deep->mFlags, U32(ResourceObject::PlainFile));
      EXPECT_EQ(deep->mFileSize, 6u);
      // A plain file isn't compressed, so both sizes are its 6 bytes on disk.
      EXPECT_EQ(deep->mCompressedFileSize, 6u);
      EXPECT_STREQ(deep->mPath, path("game/art/deep/er").c_str());
      EXPECT_FALSE(Platform::isExcludedDirectory(".svn")) << "the list lives only while a scan runs";
   }

   TEST_F(ResourceFolderScans, ThePreferenceDecidesWhichFoldersAreSkipped)
   {
      // The preference replaces the list and must be set before the scan that uses it. Since .svn
      // and CVS are no longer named, their files become known.
      Con::setVariable("$Pref::ResourceManager::excludedDirectories", "art;.hidden");
      manager().addPath(path("game").c_str());
      EXPECT_TRUE(known("game/.svn/entries"));
      EXPECT_TRUE(known("game/CVS/Root"));
      EXPECT_FALSE(known("game/art/a.png"));
      EXPECT_FALSE(known("game/.hidden/secret.txt"));
   }

   TEST_F(ResourceFolderScans, RelativePathsAreKnownByTheirFullPath)
   {
      manager().addPath("game/art");
      EXPECT_TRUE(known("game/art/a.png"));
      EXPECT_NE(manager().find("game/art/a.png"), nullptr);
      EXPECT_EQ(knownNames("*/art/a.png"), std::vector<std::string>{path("game/art/a.png")});
   }

   TEST_F(ResourceFolderScans, KnownFilesAreNotScannedAgain)
   {
      manager().addPath(path("game").c_str());
      writeFile("game/main.cs", "main grew");
      writeFile("game/art/new.png", "new");
      manager().addPath(path("game").c_str());
      // The file now holds the 9 bytes of "main grew", but its record keeps the 4 from the first
      // scan. Only the unknown new.png is added.
      EXPECT_EQ(manager().getSize(path("game/main.cs").c_str()), 4u);
      EXPECT_TRUE(known("game/art/new.png"));
   }

   TEST_F(ResourceFolderScans, FoldersThatCannotBeListedAddNothing)
   {
      // A missing folder, a plain file and an empty path are each ignored without leaving a
      // record.
      manager().addPath(path("nowhere").c_str());
      manager().addPath(path("outside.txt").c_str());
      manager().addPath("");
      EXPECT_TRUE(knownNames().empty());
   }

   TEST_F(ResourceFolderScans, RemovingAPathForgetsMatchingFilesUnlessTheyHoldAnInstance)
   {
      writeFile("game/art/notes.txt", "notes");
      manager().addPath(path("game").c_str());
      ResourceObject* notes = manager().load(path("game/art/notes.txt").c_str());
      ASSERT_NE(notes, nullptr);
      // The unlock leaves the instance cached, and that alone protects the record from removePath
      // below.
      manager().unlock(notes);

      // The pattern ignores case, and its last star also spans slashes, so it reaches
      // art/deep/er/b.png.
      manager().removePath("*/GAME/ART/*");
      EXPECT_FALSE(known("game/art/a.png"));
      EXPECT_FALSE(known("game/art/deep/er/b.png"));
      EXPECT_TRUE(known("game/art/notes.txt")) << "its instance is cached";
      EXPECT_TRUE(known("game/main.cs"));

      // The purge drops the cached instance, after which the same file can be forgotten.
      manager().purge();
      manager().removePath("*/art/*");
      EXPECT_FALSE(known("game/art/notes.txt"));

      // What was removed comes back with the next scan.
      manager().addPath(path("game").c_str());
      EXPECT_TRUE(known("game/art/a.png"));
   }

   TEST_F(ResourceFolderScans, SearchesWalkTheKnownFilesNewestFirst)
   {
      manager().addPath(path("game/art").c_str());
      // The order of the two scans matters: secret.txt is scanned last and must therefore come
      // first in the search.
      manager().addPath(path("game/.hidden").c_str());
      const std::vector<std::string> pngs = knownNames("*.PNG");
      ASSERT_EQ(pngs.size(), 2u);
      EXPECT_EQ(knownNames().front(), path("game/.hidden/secret.txt"));

      std::vector<std::string> either;
      char fullName[Platform::MaxPathLength];
      // A tab separates the expressions, and a file matching either of them is returned.
      for (ResourceObject* object = manager().findNextMatchMultiExpr("*.txt\t*/b.png", fullName); object;
           object = manager().findNextMatchMultiExpr("*.txt\t*/b.png", fullName, object))
      {
         either.push_back(fullName);
      }
      EXPECT_EQ(either,
                (std::vector<std::string>{path("game/.hidden/secret.txt"), path("game/art/deep/er/b.png")}));
   }

   TEST_F(ResourceFolderScans, FontCacheSearchesStopBeforeTheirNameBufferOverflows)
   {
      // Each name takes 16 bytes with its terminator: 1023 fit in the 16379 bytes.
      const StringTableEntry directory = StringTable::insert("/fonts");
      for (U32 i = 0; i < 1500; i++)
      {
         // Adding 10000 and cutting the first digit pads with zeros: 7 becomes 10007, then "0007".
         // Every name is thus equally long, as the byte count above requires.
         const std::string digits = std::to_string(10000 + i).substr(1);
         manager().createResource(directory, StringTable::insert((digits + ".uft").c_str()));
      }
      // The newest record, yet not a font file: it must not take the place of match 0.
      manager().createResource(directory, StringTable::insert("readme.txt"));

      WildcardMatcher matcher;
      // 1023 names fill 1023 * 16 = 16368 bytes, and the 11 left can't hold another.
      EXPECT_EQ(manager().collectMatches(matcher), 1023u);
      ASSERT_EQ(matcher.getMatchCount(), 1023u);
      EXPECT_STREQ(matcher.getMatch(0), "/fonts/1499.uft") << "newest first";
      // Counting down from 1499, match 1022 is 1499 - 1022 = 477.
      EXPECT_STREQ(matcher.getMatch(1022), "/fonts/0477.uft");
   }

   TEST_F(ResourceFolderScans, FontCacheSearchesSkipOtherFiles)
   {
      manager().addPath(path("game").c_str());
      writeFile("game/fonts/Arial 14.uft", "font");
      // The second scan picks up the font written after the first one, while the files already
      // known don't match.
      manager().addPath(path("game").c_str());
      WildcardMatcher matcher;
      EXPECT_EQ(manager().collectMatches(matcher), 1u);
      EXPECT_EQ(std::string(matcher.getMatch(0)), path("game/fonts/Arial 14.uft"));
   }

   TEST_F(ResourceFolderScans, TheBehaviourUnitTestIsFoundByItsScript)
   {
      EXPECT_FALSE(isBehaviorUnitTestPresent());
      // An empty script is enough, since the test looks for a known file of that name. It has to
      // be scanned before it counts.
      writeFile("unitTests/behaviorUnitTest.cs", "");
      manager().addPath(path("unitTests").c_str());
      EXPECT_TRUE(isBehaviorUnitTestPresent());
   }
}
