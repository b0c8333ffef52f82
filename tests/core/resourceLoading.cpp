/*
 * Follows a resource through the manager: a known file is found, an instance is built from it by
 * the function registered for its extension, and locks are counted while it is in use. After the
 * last unlock the instance stays cached on the purge list until a load takes it off or a purge
 * deletes it. TextResource counts the instances built and still living, which lets the tests tell
 * a cached instance from a new one. Further tests cover instances added by hand, failed loads,
 * streams and file times.
 */
#include "support/resourceFolder.h"

#include "support/consoleCapture.h"

#include "core/fileStream.h"
#include "core/resizeFilterStream.h"
#include "support/memoryStream.h"

namespace
{
   // Mounts a folder with three files, so their records exist before each test begins. Tests that
   // count console lines call clear first, so that earlier output isn't counted.
   class ResourceLoading : public ResourceFolder
   {
   protected:
      // What the console prints during the test.
      ConsoleCapture mConsole;

      void SetUp() override
      {
         ResourceFolder::SetUp();
         writeFile("game/data/hello.txt", "hello");
         writeFile("game/data/other.txt", "other");
         writeFile("game/readme.md", "# readme");
         mount("game");
      }

      std::string gameFile(const char* relative) const { return path(std::string("game/") + relative); }
   };

   TEST_F(ResourceLoading, FindSplitsAtTheLastSlashAndIgnoresCase)
   {
      ResourceObject* object = manager().find(gameFile("data/hello.txt").c_str());
      ASSERT_NE(object, nullptr);
      EXPECT_STREQ(object->mName, "hello.txt");
      // The record keeps the directory without its trailing slash and the file name apart from it.
      EXPECT_STREQ(object->mPath, path("game/data").c_str());
      EXPECT_EQ(object->mFileSize, 5u);

      EXPECT_EQ(manager().find(gameFile("DATA/Hello.TXT").c_str()), object);
      // The spellings below all lead to the same record, because the path is made full and tidied
      // before the lookup: dot parts are resolved and backslashes read as slashes.
      EXPECT_EQ(manager().find(gameFile("data/../data/./hello.txt").c_str()), object);
      EXPECT_EQ(manager().find(gameFile("data\\hello.txt").c_str()), object);
      EXPECT_EQ(manager().find("game/data/hello.txt"), object) << "relative to the current directory";
      EXPECT_EQ(manager().find(gameFile("data/missing.txt").c_str()), nullptr);
      EXPECT_EQ(manager().find("hello.txt"), nullptr) << "a name without '/' finds only names without one";
   }

   TEST_F(ResourceLoading, NamesWithoutDirectoryFindOnlyObjectsWithout)
   {
      auto* instance = new OtherResource;
      EXPECT_TRUE(manager().add("loose.txt", instance));
      ResourceObject* object = manager().find("loose.txt");
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(object->mPath, nullptr);
      EXPECT_EQ(object->mInstance, instance);
      // The "./" contains a slash, so this name is given a directory and can no longer match the
      // record that has none.
      EXPECT_EQ(manager().find("./loose.txt"), nullptr);
   }

   TEST_F(ResourceLoading, LoadCountsLocksAndUnlockCachesOnThePurgeList)
   {
      const std::string name = gameFile("data/hello.txt");
      ResourceObject* first = manager().load(name.c_str());
      ASSERT_NE(first, nullptr);
      ResourceObject* second = manager().load(name.c_str());
      EXPECT_EQ(first, second);
      // Each load takes a lock of its own, so two unlocks are needed before the instance may be
      // purged.
      EXPECT_EQ(first->mLockCount, 2);
      EXPECT_EQ(TextResource::smBuilt, 1) << "the second load shares the first instance";
      EXPECT_EQ(static_cast<TextResource*>(first->mInstance)->mText, "hello");
      EXPECT_EQ(first->mInstance->mSourceResource, first);

      manager().unlock(first);
      // One lock is left, and a locked object must stay off the purge list.
      EXPECT_FALSE(first->isOnPurgeList());
      manager().unlock(first);
      EXPECT_EQ(first->mLockCount, 0);
      EXPECT_TRUE(first->isOnPurgeList());
      EXPECT_NE(first->mInstance, nullptr) << "cached after the last unlock";
      EXPECT_EQ(TextResource::smLiving, 1);

      ResourceObject* again = manager().load(name.c_str());
      EXPECT_EQ(again, first);
      // Locking a cached object takes it off the list again; otherwise a purge could delete an
      // instance in use.
      EXPECT_FALSE(first->isOnPurgeList());
      EXPECT_EQ(TextResource::smBuilt, 1) << "a cached instance is not built again";
      manager().unlock(again);

      manager().purge();
      EXPECT_EQ(first->mInstance, nullptr);
      // smLiving falls to 0 while smBuilt stays at 1: the first counts instances that exist, the
      // second those ever built.
      EXPECT_EQ(TextResource::smLiving, 0);
      EXPECT_EQ(manager().find(name.c_str()), first) << "the scanned file stays known";

      ASSERT_EQ(manager().load(name.c_str()), first);
      EXPECT_EQ(TextResource::smBuilt, 2) << "built again after the purge";
      manager().unlock(first);
      // Unlocking null is allowed and does nothing, so callers may pass on the result of a failed
      // load.
      manager().unlock(nullptr);
   }

   TEST_F(ResourceLoading, PurgeLeavesLockedObjectsAlone)
   {
      ResourceObject* held = manager().load(gameFile("data/hello.txt").c_str());
      ResourceObject* released = manager().load(gameFile("data/other.txt").c_str());
      manager().unlock(released);
      // Only the released object is on the purge list, so the held one keeps its instance.
      manager().purge();
      EXPECT_NE(held->mInstance, nullptr);
      EXPECT_EQ(released->mInstance, nullptr);
      manager().unlock(held);
   }

   TEST_F(ResourceLoading, ObjectPurgeDropsOneUnlockedInstanceAtOnce)
   {
      ResourceObject* object = manager().load(gameFile("data/hello.txt").c_str());
      object->purge();
      EXPECT_NE(object->mInstance, nullptr) << "a locked object keeps its instance";
      manager().unlock(object);
      // Unlike the manager's purge, this drops the instance of this object alone and also takes it
      // off the purge list.
      object->purge();
      EXPECT_EQ(object->mInstance, nullptr);
      EXPECT_FALSE(object->isOnPurgeList());
   }

   TEST_F(ResourceLoading, HandlesHoldOneLockEach)
   {
      const std::string name = gameFile("data/hello.txt");
      ResourceObject* object;
      {
         // The handle takes over the lock that load took and gives it back when it is destroyed.
         Resource<TextResource> text(manager().load(name.c_str()));
         ASSERT_FALSE(text.isNull());
         // Kept outside the handles so that the lock count can still be read after they are gone.
         object = text.getObject();
         EXPECT_EQ(text->mText, "hello");
         Resource<TextResource> copy = text;
         // Copying adds a lock, while moving below only hands one over: the count stays at 2 and
         // the source becomes null.
         EXPECT_EQ(object->mLockCount, 2);
         Resource<TextResource> moved = std::move(copy);
         EXPECT_TRUE(copy.isNull());
         EXPECT_EQ(object->mLockCount, 2);
         moved.unlock();
         EXPECT_TRUE(moved.isNull());
         EXPECT_EQ(object->mLockCount, 1);
         Resource<OtherResource> wrongType(manager().load(name.c_str()));
         EXPECT_TRUE(wrongType.isNull()) << "a file that built another type reads as null";
         // The handle of the wrong type reads as null but still holds the lock from its load: 1
         // left by text plus 1 makes 2.
         EXPECT_EQ(object->mLockCount, 2);
      }
      // Leaving the scope released the locks of text and wrongType; moved had already given up its
      // own.
      EXPECT_EQ(object->mLockCount, 0);
      EXPECT_TRUE(object->isOnPurgeList());

      Resource<TextResource> empty;
      EXPECT_TRUE(empty.isNull());
      empty.constructNullHandle();
      EXPECT_EQ(empty.getObject(), nullptr);
   }

   TEST_F(ResourceLoading, TypesAreChosenByTheLastExtensionIgnoringCase)
   {
      EXPECT_EQ(manager().getCreateFunction("a.txt"), &createTextResource);
      // Only what follows the last dot counts, so the ".png" in the folder name is ignored. By the
      // same rule "a.txt.bak" is a .bak file, and "txt" without a dot has no extension.
      EXPECT_EQ(manager().getCreateFunction("dir.png/A.TXT"), &createTextResource);
      EXPECT_EQ(manager().getCreateFunction("a.txt.bak"), nullptr);
      EXPECT_EQ(manager().getCreateFunction("txt"), nullptr);
      EXPECT_EQ(manager().getCreateFunction("a.unknownextension"), nullptr);

      // Registration also accepts a whole file name and uses its extension, in any case.
      manager().registerExtension("latest.TXT", createNothing);
      EXPECT_EQ(manager().getCreateFunction("a.txt"), &createNothing) << "the latest registration wins";
   }

   TEST_F(ResourceLoading, AFileWithoutCreateFunctionReportsIt)
   {
      mConsole.clear();
      EXPECT_EQ(manager().load(gameFile("readme.md").c_str()), nullptr);
      ASSERT_EQ(mConsole.texts().size(), 1u);
      EXPECT_EQ(mConsole.texts()[0],
                "ResourceObject::construct: NULL resource create function for 'readme.md'.");
      ResourceObject* object = manager().find(gameFile("readme.md").c_str());
      // The failed load leaves no lock behind, and without an instance there is nothing to put on
      // the purge list.
      EXPECT_EQ(object->mLockCount, 0);
      EXPECT_FALSE(object->isOnPurgeList());
   }

   TEST_F(ResourceLoading, ACreateFunctionThatFailsLeavesNoInstanceAndNoLock)
   {
      // Replaces the function registered for .txt with one that builds no instance.
      manager().registerExtension(".txt", createNothing);
      mConsole.clear();
      EXPECT_EQ(manager().load(gameFile("data/hello.txt").c_str()), nullptr);
      ResourceObject* object = manager().find(gameFile("data/hello.txt").c_str());
      EXPECT_EQ(object->mInstance, nullptr);
      EXPECT_EQ(object->mLockCount, 0);
      // Having a function that builds nothing isn't reported, unlike having no function at all.
      EXPECT_TRUE(mConsole.texts().empty());
   }

   TEST_F(ResourceLoading, AFileGoneFromDiskDoesNotLoad)
   {
      // The record made by the mount remains, so the load fails on opening the file and not on
      // finding its name.
      std::filesystem::remove(gameFile("data/hello.txt"));
      EXPECT_EQ(manager().load(gameFile("data/hello.txt").c_str()), nullptr);
      EXPECT_EQ(manager().openStream(gameFile("data/hello.txt").c_str()), nullptr);
   }

   TEST_F(ResourceLoading, LoadInstanceBuildsAFreshInstanceForTheCaller)
   {
      ResourceInstance* instance = manager().loadInstance(gameFile("data/hello.txt").c_str());
      ASSERT_NE(instance, nullptr);
      ResourceObject* object = manager().find(gameFile("data/hello.txt").c_str());
      EXPECT_EQ(object->mInstance, nullptr);
      EXPECT_EQ(object->mLockCount, 0);
      // The instance belongs to the caller. The record neither stores nor locks it, so no purge
      // would ever delete it.
      delete instance;
      EXPECT_EQ(manager().loadInstance(gameFile("data/none.txt").c_str()), nullptr);
   }

   TEST_F(ResourceLoading, AddedInstancesStayCachedUntilThePurgeThenGo)
   {
      const std::string name = gameFile("made/in/memory.txt");
      auto* instance = new TextResource("built");
      ASSERT_TRUE(manager().add(name.c_str(), instance));
      // Lives on the stack, so the manager must not take it over. The null mSourceResource shows
      // that the refused add left it untouched.
      OtherResource refused;
      EXPECT_FALSE(manager().add(name.c_str(), &refused)) << "the name already has an instance";
      EXPECT_EQ(refused.mSourceResource, nullptr);

      ResourceObject* object = manager().find(name.c_str());
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(object->mFlags, U32(ResourceObject::Added));
      EXPECT_EQ(object->mInstance, instance);
      EXPECT_EQ(instance->mSourceResource, object);
      // An added instance has no lock yet, so it goes straight onto the purge list and lasts only
      // until the next purge unless it is loaded.
      EXPECT_TRUE(object->isOnPurgeList());

      ASSERT_EQ(manager().load(name.c_str()), object);
      EXPECT_EQ(object->mLockCount, 1);
      manager().unlock(object);

      manager().purge();
      // With no file to build it from again, the record goes together with its instance.
      EXPECT_EQ(manager().find(name.c_str()), nullptr) << "a purge deletes objects added by hand";
      EXPECT_EQ(TextResource::smLiving, 0);
   }

   TEST_F(ResourceLoading, AddingToAScannedFileKeepsTheFile)
   {
      const std::string name = gameFile("data/hello.txt");
      ASSERT_TRUE(manager().add(name.c_str(), new TextResource("in memory")));
      ResourceObject* object = manager().find(name.c_str());
      // The instance is attached to the record that the mount made, whose flags stay as they were.
      // That is why the purge deletes the instance but keeps the record.
      EXPECT_EQ(object->mFlags, U32(ResourceObject::PlainFile));
      manager().purge();
      EXPECT_EQ(manager().find(name.c_str()), object) << "only objects added by hand are deleted";
   }

   TEST_F(ResourceLoading, StreamsOpenKnownFilesAndEchoWhenAsked)
   {
      const std::string name = gameFile("data/hello.txt");
      Stream* stream = manager().openStream(name.c_str());
      ASSERT_NE(stream, nullptr);
      // Six zeroed bytes for five characters leave the terminator in place, as read itself writes
      // none.
      char text[6] = {};
      EXPECT_TRUE(stream->read(5, text));
      EXPECT_STREQ(text, "hello");
      manager().closeStream(stream);
      EXPECT_EQ(manager().openStream(gameFile("data/none.txt").c_str()), nullptr);

      // The file grows from 5 to 13 bytes after the mount, so the size checked below can only come
      // from opening it again.
      writeFile("game/data/hello.txt", "hello, longer");
      mConsole.clear();
      manager().setFileAccessEcho(true);
      stream = manager().openStream(name.c_str());
      ASSERT_NE(stream, nullptr);
      manager().closeStream(stream);
      manager().setFileAccessEcho(false);
      ASSERT_EQ(mConsole.texts().size(), 1u);
      EXPECT_EQ(mConsole.texts()[0], "FILE ACCESS: " + path("game/data") + "/hello.txt");
      EXPECT_EQ(manager().getSize(name.c_str()), 13u) << "opening updates the recorded size";
      // An unknown file has size 0, just like an empty one; getFilePath tells them apart by
      // returning null.
      EXPECT_EQ(manager().getSize(gameFile("data/none.txt").c_str()), 0u);
      EXPECT_STREQ(manager().getFilePath(name.c_str()), path("game/data").c_str());
      EXPECT_EQ(manager().getFilePath(gameFile("data/none.txt").c_str()), nullptr);
   }

   TEST_F(ResourceLoading, ObjectsWithoutAFileOpenNoStream)
   {
      ResourceObject* object =
         manager().createResource(path("game").c_str(), StringTable::insert("only.txt"));
      // A record made by hand is flagged as added, not as a file or a member, so there is nothing
      // to open a stream on.
      EXPECT_EQ(object->mFlags, U32(ResourceObject::Added));
      EXPECT_EQ(manager().openObjectStream(object), nullptr);
      object->mFlags = ResourceObject::ArchiveMember;
      EXPECT_EQ(manager().openObjectStream(object), nullptr) << "a member of no mounted archive";
   }

   TEST_F(ResourceLoading, FileTimesComeFromDiskAndOnlyThere)
   {
      ResourceObject* object = manager().find(gameFile("data/hello.txt").c_str());
      Platform::FileTime time = {0, 0};
      object->getFileTime(&time);
      Platform::FileTime expected;
      ASSERT_TRUE(Platform::getFileTimes(gameFile("data/hello.txt").c_str(), &expected));
      EXPECT_EQ(time.low, expected.low);
      EXPECT_EQ(time.high, expected.high);

      ResourceObject* loose = manager().createResource(nullptr, StringTable::insert("loose.txt"));
      // The sevens are markers: if the time can't be read, they must survive. The first object has
      // no directory, the second has one but no file on disk.
      Platform::FileTime untouched = {7, 7};
      loose->getFileTime(&untouched);
      EXPECT_EQ(untouched.low, 7u);
      ResourceObject* absent =
         manager().createResource(path("game").c_str(), StringTable::insert("absent.txt"));
      absent->getFileTime(&untouched);
      EXPECT_EQ(untouched.high, 7u);
   }

   TEST_F(ResourceLoading, FreedObjectsAreForgotten)
   {
      ResourceObject* object = manager().load(gameFile("data/hello.txt").c_str());
      // The unlock puts the object on the purge list, so freeing it must also take it off that
      // list.
      manager().unlock(object);
      manager().freeResource(object);
      EXPECT_EQ(manager().find(gameFile("data/hello.txt").c_str()), nullptr);
      EXPECT_EQ(TextResource::smLiving, 0);
      // Walks the purge list once more, which would touch the deleted object if it were still
      // linked there.
      manager().purge();
   }

   TEST_F(ResourceLoading, ClosingAMemberStreamDeletesItsFiltersButNotTheArchiveStream)
   {
      // Stands for the archive's own stream, which outlives its members' streams.
      MemoryStream archiveStream("member bytes");
      auto* window = new ResizeFilterStream;
      window->attachStream(&archiveStream);
      auto* outer = new ResizeFilterStream;
      // The chain runs from outer through window to archiveStream. Closing outer deletes the two
      // filters made with new and stops at the stream beneath them.
      outer->attachStream(window);
      manager().closeStream(outer);
      // All 12 bytes of "member bytes" are still there, and the read below shows that the stream
      // still works.
      EXPECT_EQ(archiveStream.getStreamSize(), 12u);
      char text[7] = {};
      EXPECT_TRUE(archiveStream.read(6, text));
   }
}
