// The directory tree of an archive: paths, directories, shadowed and colliding names, and the
// member names that are refused because they would lead outside the archive.
#include "support/zipTestArchives.h"

#include "core/utility.h"
#include "core/zip/centralDir.h"
#include "core/zip/zipArchive.h"
#include "core/zip/zipEntry.h"
#include "platform/platformString.h"
#include "support/memoryStream.h"

using namespace zipTest;

namespace
{
   class ZipDirectoryTree : public ZipArchiveTest
   {
   protected:
      bool open(const std::vector<Member>& members)
      {
         mBytes = std::make_unique<MemoryStream>(buildArchive(members));
         return mArchive.openArchive(mBytes.get(), File::Read);
      }

      // A missing member gives a marker text instead of a null stream, so callers can compare the
      // result directly. The stream is closed here before returning.
      std::string contentsOf(const char* path)
      {
         Stream* stream = mArchive.openFile(path, File::Read);
         if (!stream)
         {
            return "<none>";
         }
         std::string contents = readPieces(stream, 4096);
         mArchive.closeFile(stream);
         return contents;
      }

      std::unique_ptr<MemoryStream> mBytes;
      Zip::ZipArchive mArchive;
   };

   TEST_F(ZipDirectoryTree, BackslashesAreSlashesAndCaseMatters)
   {
      // The name is stored with backslashes and found with either kind of slash, so both the
      // stored name and the path asked for are converted. Case is kept, and a path with a slash at
      // its end finds nothing.
      ASSERT_TRUE(open({stored("a\\b\\c.txt", "abc")}));
      EXPECT_EQ(contentsOf("a/b/c.txt"), "abc");
      EXPECT_EQ(contentsOf("a\\b\\c.txt"), "abc");
      EXPECT_EQ(mArchive.findEntry("A/B/C.TXT"), nullptr);
      EXPECT_EQ(mArchive.findEntry("a/b/"), nullptr);

      // No record names a/b. The directory comes from the member's path, with its last part in
      // mName and its full path in the header.
      ZipEntry* directory = mArchive.findEntry("a/b");
      ASSERT_NE(directory, nullptr);
      EXPECT_TRUE(directory->mIsDirectory);
      EXPECT_STREQ(directory->mName, "b");
      EXPECT_STREQ(directory->mHeader.getFileName(), "a/b");
      EXPECT_STREQ(directory->mParent->mHeader.getFileName(), "a");
      EXPECT_STREQ(mArchive.findEntry("a/b/c.txt")->mName, "c.txt");
   }

   TEST_F(ZipDirectoryTree, DirectoryRecordsAddNoFileEntry)
   {
      // d has a record of its own and d/e is only implied by the file below it. Both become
      // directories in the tree, but the list holds the file alone.
      ASSERT_TRUE(open({stored("d/", ""), stored("d/e/f.txt", "f")}));
      ASSERT_EQ(mArchive.getFileEntries().size(), 1u);
      EXPECT_STREQ(mArchive.getFileEntries()[0]->mHeader.getFileName(), "d/e/f.txt");
      EXPECT_TRUE(mArchive.findEntry("d")->mIsDirectory);
      EXPECT_TRUE(mArchive.findEntry("d/e")->mIsDirectory);
   }

   TEST_F(ZipDirectoryTree, ADirectoryOpensAsAnEmptyStreamWhenTheArchiveBeginsWithAHeader)
   {
      // Only the path of d/f.txt brings d into the tree, and that member's local header is the
      // first thing in the archive. Opening d must not deliver the member's data.
      ASSERT_TRUE(open({stored("d/f.txt", "f")}));
      Stream* stream = mArchive.openFile("d", File::Read);
      ASSERT_NE(stream, nullptr);
      EXPECT_EQ(stream->getStreamSize(), 0u);
      mArchive.closeFile(stream);
   }

   TEST_F(ZipDirectoryTree, TheLaterOfTwoSameNamesIsFoundAndBothAreListed)
   {
      ASSERT_TRUE(open({stored("x.txt", "first"), stored("x.txt", "second")}));
      EXPECT_EQ(contentsOf("x.txt"), "second");
      ASSERT_EQ(mArchive.getFileEntries().size(), 2u);
      // Both records are listed in archive order, and the name in the tree leads to the second
      // one.
      EXPECT_EQ(mArchive.getFileEntries()[1], mArchive.findEntry("x.txt"));
   }

   TEST_F(ZipDirectoryTree, NamesWithTheSameHashServeTheirOwnMembers)
   {
      const char* a = "m18451.txt";
      const char* b = "m48655.txt";
      // The test proves something only while these two names collide. Should the hash function
      // change, this fails first and a new pair is needed.
      ASSERT_EQ(hashBytes(a, static_cast<U32>(strLength(a))), hashBytes(b, static_cast<U32>(strLength(b))));
      ASSERT_TRUE(
         open({stored(a, "member a"), stored(b, "member b"), stored(std::string("d/") + a, "deep a")}));
      EXPECT_EQ(contentsOf(a), "member a");
      EXPECT_EQ(contentsOf(b), "member b");
      EXPECT_EQ(contentsOf((std::string("d/") + a).c_str()), "deep a");
      // The directory d holds only the first name. Looking for the second meets an entry with the
      // same hash, so the names themselves must be compared to give null.
      EXPECT_EQ(mArchive.findEntry((std::string("d/") + b).c_str()), nullptr);
   }

   TEST_F(ZipDirectoryTree, ADeflateMemberWithoutBytesIsReadAsStored)
   {
      Member member = deflated("nothing.txt", "");
      // Replaces the compressed data with no bytes at all, whereas even an empty deflate stream
      // takes a few. Reading the directory turns the method into 0, so nothing tries to inflate
      // what is not there.
      member.useRawData = true;
      ASSERT_TRUE(open({member}));
      EXPECT_EQ(mArchive.findFileInfo("nothing.txt")->mCompressMethod, 0);
      Stream* stream = mArchive.openFile("nothing.txt", File::Read);
      ASSERT_NE(stream, nullptr);
      char byte;
      EXPECT_FALSE(stream->read(1, &byte));
      mArchive.closeFile(stream);
   }

   TEST_F(ZipDirectoryTree, NamesLeadingOutsideTheArchiveAreRefused)
   {
      const char* refused[] = {"../escape.txt", "a/../../escape.txt", "a\\..\\..\\escape.txt", "..",
                               "/etc/passwd",   "\\root.txt",         "c:/windows/x.txt",      "C:x.txt"};
      // Two dots are refused only as a whole part of a path. Inside a name, as in a..b or c...txt,
      // they are ordinary characters.
      std::vector<Member> members = {stored("kept/a..b/c...txt", "kept")};
      for (const char* name : refused)
      {
         members.push_back(stored(name, "bad"));
      }
      // Refused members do not make the archive fail to open; they are left out, each with one
      // message, and the rest stays usable.
      ASSERT_TRUE(open(members));
      ASSERT_EQ(mArchive.getFileEntries().size(), 1u);
      EXPECT_EQ(contentsOf("kept/a..b/c...txt"), "kept");
      // For a/../../escape.txt the check has to come before the tree is changed, otherwise the
      // directory a would be left behind.
      EXPECT_EQ(mArchive.findEntry("a"), nullptr) << "a refused name makes no directories";
      EXPECT_EQ(mArchive.findEntry("etc"), nullptr);
      EXPECT_EQ(mConsole.texts().size(), std::size(refused));
      EXPECT_TRUE(
         printed("ZipArchive::insertEntry - <no filename>: Refused the member ../escape.txt, whose name "
                 "leads outside the archive."));
   }

   TEST_F(ZipDirectoryTree, LongNamesAreCutToThePathBuffer)
   {
      const std::string name = std::string(1500, 'n');
      ASSERT_TRUE(open({stored(name, "long")}));
      // The lookup uses the first PathBufferSize - 1 characters, as one place in the buffer is
      // taken by the terminator.
      EXPECT_EQ(contentsOf(name.substr(0, Zip::ZipArchive::PathBufferSize - 1).c_str()), "long");
   }
}
