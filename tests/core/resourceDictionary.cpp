/*
 * Exercises the table that finds resource records by directory and file name. The tests insert
 * records, mostly through the fixture's make, and then ask which record answers to a name. Several
 * records may share one directory and name: the newest insertion answers first until pushBehind
 * moves it behind records whose flags are in the given mask. The other checks cover how paths are
 * normalized and interned, which paths are refused, and how the table grows without losing records
 * or their order.
 */
#include "support/resourceFolder.h"

#include <memory>
#include <vector>

namespace
{
   class ResourceDictionaryTest : public ResourceFolder
   {
   protected:
      ResourceObject* make(U32 flags, const char* directory, const char* file,
                           const char* archiveName = nullptr)
      {
         // The fixture owns the records and the dictionary is handed plain pointers. Holding each
         // record by unique_ptr keeps its address fixed when the vector reallocates.
         mObjects.push_back(std::make_unique<ResourceObject>());
         ResourceObject* object = mObjects.back().get();
         object->mFlags = flags;
         if (archiveName)
         {
            // The archive's folder is fixed to "/game", so a lookup that names the archive must
            // pass "/game" together with archiveName.
            object->mArchivePath = StringTable::insert("/game");
            object->mArchiveName = StringTable::insert(archiveName);
         }
         EXPECT_TRUE(mDictionary.insert(object, directory, StringTable::insert(file)));
         return object;
      }

      ResourceObject* find(const char* directory, const char* file) const
      {
         return mDictionary.find(directory, StringTable::insert(file));
      }

      ResourceDictionary mDictionary;
      std::vector<std::unique_ptr<ResourceObject>> mObjects;
   };

   TEST_F(ResourceDictionaryTest, PathsAreStoredFullAndInterned)
   {
      ResourceObject* object = make(ResourceObject::PlainFile, "game/data/../art", "a.png");
      EXPECT_STREQ(object->mPath, path("game/art").c_str());
      // Comparing pointers, not text, proves that the stored path is the interned string itself.
      EXPECT_EQ(object->mPath, StringTable::insert(path("game/art").c_str()));
      EXPECT_EQ(find(path("GAME/ART").c_str(), "A.PNG"), object);
      EXPECT_EQ(find(path("game/art/").c_str(), "a.png"), object);
      EXPECT_EQ(find(path("game/never/interned").c_str(), "a.png"), nullptr);
      EXPECT_EQ(find(nullptr, "a.png"), nullptr) << "a null path matches only records without one";

      ResourceObject* loose = make(ResourceObject::Added, nullptr, "a.png");
      EXPECT_EQ(loose->mPath, nullptr);
      EXPECT_EQ(find(nullptr, "a.png"), loose);
   }

   TEST_F(ResourceDictionaryTest, PathsThatDoNotFitAreRefused)
   {
      // The slash and MaxPathLength letters make MaxPathLength + 1 characters, too long even
      // before a terminator is counted.
      const std::string longPath = "/" + std::string(Platform::MaxPathLength, 'x');
      ResourceObject object;
      EXPECT_FALSE(mDictionary.insert(&object, longPath.c_str(), StringTable::insert("a.png")));
      EXPECT_EQ(mDictionary.getEntryCount(), 0u);
      EXPECT_EQ(find(longPath.c_str(), "a.png"), nullptr);
   }

   TEST_F(ResourceDictionaryTest, GrowsAndKeepsEveryRecordFindable)
   {
      EXPECT_EQ(mDictionary.getBucketCount(), 1023u);
      for (U32 i = 0; i < 2100; i++)
      {
         make(ResourceObject::PlainFile, "/game", ("file" + std::to_string(i) + ".cs").c_str());
      }
      // Each growth goes from n to 2n - 1 buckets: 2 * 1023 - 1 = 2045 and 2 * 2045 - 1 = 4089.
      // The 2100 records exceed 2045, so both steps are taken.
      EXPECT_EQ(mDictionary.getBucketCount(), 4089u) << "1023, then 2045, then 4089";
      EXPECT_EQ(mDictionary.getEntryCount(), 2100u);
      for (U32 i = 0; i < 2100; i++)
      {
         EXPECT_EQ(find("/game", ("file" + std::to_string(i) + ".cs").c_str()), mObjects[i].get());
      }

      // Removal only takes the record out of the table; mObjects still owns it.
      mDictionary.remove(mObjects[5].get());
      EXPECT_EQ(find("/game", "file5.cs"), nullptr);
      EXPECT_EQ(mDictionary.getEntryCount(), 2099u);
   }

   TEST_F(ResourceDictionaryTest, GrowingKeepsTheOrderOfRecordsOfOneName)
   {
      ResourceObject* file = make(ResourceObject::PlainFile, "/game/pack", "a.png");
      ResourceObject* member = make(ResourceObject::ArchiveMember, "/game/pack", "a.png", "pack.zip");
      // The member was inserted last and would answer first, so it has to be moved behind the file
      // before the order is worth checking.
      mDictionary.pushBehind(member, ResourceObject::PlainFile);
      ASSERT_EQ(find("/game/pack", "a.png"), file);
      // Inserts until the bucket count first changes, so the test doesn't depend on the exact load
      // that triggers growth.
      for (U32 i = 0; mDictionary.getBucketCount() == 1023u; i++)
      {
         make(ResourceObject::PlainFile, "/game", ("file" + std::to_string(i) + ".cs").c_str());
      }
      EXPECT_EQ(find("/game/pack", "a.png"), file) << "the file on disk still shadows the member";
      // Leaving out plain files uncovers the member, which shows that it is still there behind the
      // file.
      EXPECT_EQ(mDictionary.findWithout("/game/pack", StringTable::insert("a.png"), ResourceObject::PlainFile),
                member);
   }

   TEST_F(ResourceDictionaryTest, FilesOnDiskShadowArchiveMembersWhicheverCameFirst)
   {
      // The archive is mounted first: the file found later is put ahead of its member.
      ResourceObject* member = make(ResourceObject::ArchiveMember, "/game/pack", "a.png", "pack.zip");
      ResourceObject* file = make(ResourceObject::PlainFile, "/game/pack", "b.png");
      ResourceObject* shadowing = make(ResourceObject::PlainFile, "/game/pack", "a.png");
      EXPECT_EQ(find("/game/pack", "a.png"), shadowing);

      // The file is scanned first: the member mounted later goes behind the plain files.
      ResourceObject* later = make(ResourceObject::ArchiveMember, "/game/pack", "b.png", "pack.zip");
      EXPECT_EQ(find("/game/pack", "b.png"), later);
      mDictionary.pushBehind(later, ResourceObject::PlainFile);
      EXPECT_EQ(find("/game/pack", "b.png"), file);
      // Naming the archive reaches the member directly, even though the plain lookup above gives
      // the file that shadows it.
      EXPECT_EQ(mDictionary.find("/game/pack", StringTable::insert("b.png"), StringTable::insert("/game"),
                                 StringTable::insert("pack.zip")),
                later);
      EXPECT_EQ(mDictionary.find("/game/pack", StringTable::insert("a.png"), StringTable::insert("/game"),
                                 StringTable::insert("pack.zip")),
                member);

      // Added by hand, a name goes behind both.
      ResourceObject* scanned = make(ResourceObject::PlainFile, "/game/pack", "c.png");
      ResourceObject* added = make(ResourceObject::Added, "/game/pack", "c.png");
      EXPECT_EQ(find("/game/pack", "c.png"), added);
      mDictionary.pushBehind(added, ResourceObject::ArchiveMember | ResourceObject::PlainFile);
      EXPECT_EQ(find("/game/pack", "c.png"), scanned);
      // Shadowed records count too: two each for a.png, b.png and c.png.
      EXPECT_EQ(mDictionary.getEntryCount(), 6u);
   }
}
