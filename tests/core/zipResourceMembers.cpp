// Archive members served through the resource manager, mounted the way a scan mounts an archive:
// the archive file's object owns the archive, every member's object keeps its header.
#include "support/resourceFolder.h"
#include "support/zipTestArchives.h"

#include "core/zip/centralDir.h"
#include "core/zip/zipArchive.h"
#include "core/zip/zipEntry.h"

namespace
{
   // Each test gets a fresh game/pack.zip with two members. mountArchive then registers one
   // resource object for the archive itself and one per member, so the tests can reach members by
   // ordinary paths under game/pack.
   class ZipResourceMembers : public ResourceFolder
   {
   protected:
      void SetUp() override
      {
         ResourceFolder::SetUp();
         writeFile("src/sprites/a.txt", zipTest::sampleText(10000));
         writeFile("src/b.txt", "stored member");
         std::filesystem::create_directories(path("game"));
         // zip records member names as they are given on its command line. Running it from src
         // yields "sprites/a.txt" and "b.txt" with no src prefix, and these names later become the
         // paths under game/pack.
         std::filesystem::current_path(path("src"));
         ASSERT_TRUE(zipTest::runZip({"-r", path("game/pack.zip"), "sprites/a.txt"}));
         // Option -0 stores without compressing and adds to the existing archive, so one archive
         // covers both a stored member and one added with default compression.
         ASSERT_TRUE(zipTest::runZip({"-0", path("game/pack.zip"), "b.txt"}));
         std::filesystem::current_path(mRoot);
      }

      // Mounts the archive under the directory named after it, as the scan does.
      void mountArchive()
      {
         const StringTableEntry directory = StringTable::insert(path("game").c_str());
         const StringTableEntry name = StringTable::insert("pack.zip");
         ResourceObject* owner = manager().createResource(directory, name);
         ASSERT_NE(owner, nullptr);
         owner->mFlags = ResourceObject::PlainFile;
         owner->mArchivePath = directory;
         owner->mArchiveName = name;
         owner->mArchive = new Zip::ZipArchive;
         ASSERT_TRUE(owner->mArchive->openArchiveFile(path("game/pack.zip").c_str(), File::Read));

         for (ZipEntry* entry : owner->mArchive->getFileEntries())
         {
            // The prefix guarantees a slash, so rfind can't fail even for a member at the
            // archive's root: "b.txt" splits into game/pack and b.txt, "sprites/a.txt" into
            // game/pack/sprites and a.txt.
            const std::string member = path("game/pack/") + entry->mHeader.getFileName();
            const size_t slash = member.rfind('/');
            ResourceObject* object = manager().createArchiveResource(
               member.substr(0, slash).c_str(), StringTable::insert(member.substr(slash + 1).c_str()),
               directory, name);
            ASSERT_NE(object, nullptr);
            object->mFlags = ResourceObject::ArchiveMember;
            object->mArchive = owner->mArchive;
            // This points into the archive's own entry instead of copying the header, so the
            // archive must outlive every use of the object.
            object->mArchiveEntry = &entry->mHeader;
            object->mFileSize = entry->mHeader.mUncompressedSize;
            object->mCompressedFileSize = entry->mHeader.mCompressedSize;
            object->mFileOffset = entry->mHeader.mLocalHeadOffset;
         }
      }
   };

   TEST_F(ZipResourceMembers, MembersOpenAsStreamsAndLoadAsResources)
   {
      mountArchive();
      // The second round shows that closing a member's stream leaves the member able to be opened
      // again.
      for (int round = 0; round < 2; ++round)
      {
         Stream* stream = manager().openStream(path("game/pack/sprites/a.txt").c_str());
         ASSERT_NE(stream, nullptr);
         std::string contents(stream->getStreamSize(), '\0');
         EXPECT_TRUE(stream->read(static_cast<U32>(contents.size()), contents.data()));
         EXPECT_EQ(contents, zipTest::sampleText(10000));
         manager().closeStream(stream);
      }

      ResourceObject* object = manager().load(path("game/pack/b.txt").c_str());
      ASSERT_NE(object, nullptr);
      // The cast is unchecked and relies on the manager building a TextResource for a .txt name.
      EXPECT_EQ(static_cast<TextResource*>(object->mInstance)->mText, "stored member");
      manager().unlock(object);

      U32 crc = 0;
      EXPECT_TRUE(manager().getCrc(path("game/pack/sprites/a.txt").c_str(), crc));
      const std::string text = zipTest::sampleText(10000);
      // The expected value is computed over the unpacked text, so the manager's CRC must describe
      // the member's contents and not its compressed bytes.
      EXPECT_EQ(crc, computeCRC32(text.data(), static_cast<U32>(text.size())));
   }
}
