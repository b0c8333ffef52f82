// Zip archives found by folder scans: mounted as the folder named after them, their members read
// through the resource manager, and files on disk in front of members of the same path.
#include "support/resourceFolder.h"
#include "support/zipTestArchives.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{
   // Tests stage files under "staging", zip them into another folder and mount only that one, so
   // the staged originals do not become known themselves.
   class ResourceArchiveMounts : public ResourceFolder
   {
   protected:
      // Zips the staged files (paths relative to "staging") into the archive with Debian's zip.
      void makeArchive(const std::string& archive, const std::vector<std::string>& files, bool store = false)
      {
         // The target folder may not exist yet, as with game/sub, and zip does not create it.
         std::filesystem::create_directories(std::filesystem::path(path(archive)).parent_path());
         // zip records names as given, relative to the working directory, so running it here makes
         // "sprites/a.png" the member name. The archive therefore needs its full path. The
         // directory belongs to the whole process and is set back before the assertion, which
         // returns from the function when it fails.
         std::filesystem::current_path(path("staging"));
         std::vector<std::string> arguments;
         if (store)
         {
            // With -0 zip stores the members without compressing them.
            arguments.push_back("-0");
         }
         arguments.push_back(path(archive));
         arguments.insert(arguments.end(), files.begin(), files.end());
         const bool made = zipTest::runZip(arguments);
         std::filesystem::current_path(mRoot);
         ASSERT_TRUE(made) << archive;
      }

      bool known(const std::string& relative) { return manager().find(path(relative).c_str()) != nullptr; }

      std::string contents(const std::string& relative)
      {
         Stream* stream = manager().openStream(path(relative).c_str());
         if (!stream)
         {
            return "<none>";
         }
         const std::string text = zipTest::readPieces(stream, 1000);
         manager().closeStream(stream);
         return text;
      }

      std::vector<std::string> knownNames()
      {
         std::vector<std::string> names;
         char fullName[Platform::MaxPathLength];
         for (ResourceObject* object = manager().findNextMatch("*", fullName); object;
              object = manager().findNextMatch("*", fullName, object))
         {
            names.push_back(fullName);
         }
         return names;
      }

      // The new manager has no files and needs the .txt loader registered again. Object pointers
      // from the old manager must not be used past this call.
      void restartManager()
      {
         ResourceManager::destroy();
         ResourceManager::create();
         manager().registerExtension(".txt", createTextResource);
      }
   };

   TEST_F(ResourceArchiveMounts, AnArchiveBecomesTheFolderNamedAfterIt)
   {
      writeFile("game/x.png", "x");
      writeFile("staging/sprites/a.png", "sprite");
      makeArchive("game/pack.zip", {"sprites/a.png"});

      // With archives ignored, x.png and pack.zip are known, two names; otherwise the member makes
      // a third.
      for (const bool ignoreArchives : {false, true})
      {
         restartManager();
         manager().addPath(path("game").c_str(), ignoreArchives);
         EXPECT_TRUE(known("game/x.png"));
         EXPECT_TRUE(known("game/pack.zip"));
         EXPECT_EQ(known("game/pack/sprites/a.png"), !ignoreArchives);
         EXPECT_EQ(knownNames().size(), ignoreArchives ? 2u : 3u);
      }

      restartManager();
      manager().addPath(path("game").c_str());
      ResourceObject* member = manager().find(path("game/pack/sprites/a.png").c_str());
      ASSERT_NE(member, nullptr);
      // A member records its own size, 6 for "sprite", and finds its archive by folder and file
      // name. The opened archive belongs to the entry of pack.zip, as the last check shows.
      EXPECT_EQ(member->mFlags, U32(ResourceObject::ArchiveMember));
      EXPECT_EQ(member->mFileSize, 6u);
      EXPECT_STREQ(member->mArchivePath, path("game").c_str());
      EXPECT_STREQ(member->mArchiveName, "pack.zip");
      EXPECT_EQ(contents("game/pack/sprites/a.png"), "sprite");
      EXPECT_TRUE(manager().find(path("game/pack.zip").c_str())->ownsArchive());
   }

   TEST_F(ResourceArchiveMounts, StoredAndDeflatedMembersReadAndLoad)
   {
      const std::string text = zipTest::sampleText(20000);
      writeFile("staging/levels/one.txt", text);
      writeFile("staging/levels/two.txt", "stored");
      makeArchive("game/data.zip", {"levels/one.txt"});
      // zip adds to an archive that already exists, so data.zip ends up with one deflated and one
      // stored member.
      makeArchive("game/data.zip", {"levels/two.txt"}, true);
      manager().addPath(path("game").c_str());

      EXPECT_EQ(contents("game/data/levels/one.txt"), text);
      // A size below 20000 proves that the member was really compressed; without this the test
      // could pass on two stored members.
      EXPECT_LT(manager().find(path("game/data/levels/one.txt").c_str())->mCompressedFileSize, 20000u);
      ResourceObject* stored = manager().load(path("game/data/levels/two.txt").c_str());
      ASSERT_NE(stored, nullptr);
      EXPECT_EQ(static_cast<TextResource*>(stored->mInstance)->mText, "stored");
      manager().unlock(stored);
   }

   TEST_F(ResourceArchiveMounts, ArchivesInSubfoldersAndUnderTheOtherExtensionMountToo)
   {
      writeFile("staging/a.txt", "a");
      // The extension is matched in any case but as a whole, so .ZIP and .Nfe mount and .zipped
      // does not. The mount folder is the archive's path without its extension: game/sub/first.ZIP
      // becomes game/sub/first.
      makeArchive("game/sub/first.ZIP", {"a.txt"});
      makeArchive("game/levels.Nfe", {"a.txt"});
      makeArchive("game/not.zipped", {"a.txt"});
      manager().addPath(path("game").c_str());
      EXPECT_EQ(contents("game/sub/first/a.txt"), "a");
      EXPECT_EQ(contents("game/levels/a.txt"), "a");
      EXPECT_FALSE(known("game/not/a.txt"));
   }

   TEST_F(ResourceArchiveMounts, AFileOnDiskShadowsTheMemberWhicheverWasScannedFirst)
   {
      writeFile("staging/readme.txt", "from the archive");
      writeFile("staging/only.txt", "only in the archive");

      // The archive first, the file on disk later.
      makeArchive("first/pack.zip", {"readme.txt", "only.txt"});
      manager().addPath(path("first").c_str());
      EXPECT_EQ(contents("first/pack/readme.txt"), "from the archive");
      writeFile("first/pack/readme.txt", "from the disk");
      // The new file is picked up by scanning the folder again, and it takes the place of the
      // member known under the same path.
      manager().addPath(path("first").c_str());
      EXPECT_EQ(contents("first/pack/readme.txt"), "from the disk");

      // The file on disk first, the archive later.
      writeFile("second/pack/readme.txt", "from the disk");
      manager().addPath(path("second").c_str());
      makeArchive("second/pack.zip", {"readme.txt", "only.txt"});
      manager().addPath(path("second").c_str());
      EXPECT_EQ(contents("second/pack/readme.txt"), "from the disk");

      // Both in one scan.
      writeFile("third/pack/readme.txt", "from the disk");
      makeArchive("third/pack.zip", {"readme.txt", "only.txt"});
      manager().addPath(path("third").c_str());

      // The first two folders are checked again after the later scans, which went into the same
      // manager. Shadowing works file by file: only.txt has no counterpart on disk and still comes
      // from the archive.
      for (const char* folder : {"first", "second", "third"})
      {
         const std::string base = std::string(folder) + "/pack/";
         EXPECT_EQ(contents(base + "readme.txt"), "from the disk") << folder;
         EXPECT_EQ(contents(base + "only.txt"), "only in the archive") << folder;
         // load is checked besides openStream, so that both ways to a file agree on which copy
         // wins.
         ResourceObject* loaded = manager().load(path(base + "readme.txt").c_str());
         ASSERT_NE(loaded, nullptr);
         EXPECT_EQ(static_cast<TextResource*>(loaded->mInstance)->mText, "from the disk") << folder;
         manager().unlock(loaded);
      }
   }

   TEST_F(ResourceArchiveMounts, MemberNamesCannotLeaveTheArchivesFolder)
   {
      // The names try parent steps, an absolute path, a drive letter and backslashes.
      // a/../../climbed.txt goes one folder down and two up, so it would land in game/ beside the
      // archive. "folder/" is a directory entry and must not become a file.
      const std::string archive = zipTest::buildArchive(
         {zipTest::stored("../escaped.txt", "bad"), zipTest::stored("/absolute.txt", "bad"),
          zipTest::stored("C:/drive.txt", "bad"), zipTest::stored("a/../../climbed.txt", "bad"),
          zipTest::stored("a\\..\\..\\back.txt", "bad"), zipTest::stored("folder/", ""),
          zipTest::stored("fine/inside.txt", "good")});
      writeFile("game/pack.zip", archive);
      manager().addPath(path("game").c_str());

      EXPECT_EQ(contents("game/pack/fine/inside.txt"), "good");
      for (const std::string& name : knownNames())
      {
         // rfind with position 0 can match only at the start, so this tests for a prefix.
         EXPECT_TRUE(name == path("game/pack.zip") || name.rfind(path("game/pack/"), 0) == 0) << name;
      }
      // pack.zip and fine/inside.txt are the two names: the bad members are dropped, not moved to
      // a place inside the folder.
      EXPECT_EQ(knownNames().size(), 2u);
   }

   TEST_F(ResourceArchiveMounts, AnArchiveThatCannotBeOpenedStaysAPlainFile)
   {
      // Both files have an archive's extension but no archive inside. The failed mount must leave
      // their entries readable and without any archive fields set.
      writeFile("game/broken.zip", "this is no archive");
      writeFile("game/empty.zip", "");
      manager().addPath(path("game").c_str());
      EXPECT_EQ(knownNames().size(), 2u);
      EXPECT_EQ(contents("game/broken.zip"), "this is no archive");
      ResourceObject* broken = manager().find(path("game/broken.zip").c_str());
      EXPECT_EQ(broken->mArchive, nullptr);
      EXPECT_EQ(broken->mArchiveName, nullptr);
   }

   TEST_F(ResourceArchiveMounts, ForgettingTheArchiveLeavesItsMembersUnreadable)
   {
      writeFile("staging/a.txt", "a");
      writeFile("staging/b.txt", "b");
      makeArchive("game/pack.zip", {"a.txt", "b.txt"});
      manager().addPath(path("game").c_str());
      // Members have entries of their own, so they stay known when the archive's entry goes. Their
      // bytes come through the archive, though, so opening one now fails.
      manager().removePath("*/pack.zip");
      EXPECT_FALSE(known("game/pack.zip"));
      EXPECT_TRUE(known("game/pack/a.txt"));
      EXPECT_EQ(contents("game/pack/a.txt"), "<none>");

      // With the members removed too, the next scan starts from nothing and mounts the archive
      // from disk again.
      manager().removePath("*/pack/*");
      EXPECT_TRUE(knownNames().empty());
      manager().addPath(path("game").c_str());
      EXPECT_EQ(contents("game/pack/b.txt"), "b") << "mounted again";
   }
}
