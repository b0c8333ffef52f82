// The engine's own unit tests of zip archives, run by unitTest_runTests. They work in the folder
// "unitTests/zip" of the main script directory, which must hold the prepared archive
// "zipUnitTestBaseline.zip" with the members "test.txt", "console.log" and
// "folder/OpenAL32.dll"; the other archives there are made and deleted by the tests.

#include "console/unitTest.h"
#include "core/crc.h"
#include "core/fileStream.h"
#include "core/stream.h"
#include "core/zip/centralDir.h"
#include "core/zip/zipArchive.h"
#include "core/zip/zipEntry.h"
#include "platform/platformFileSystem.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

namespace
{
   using UnitTesting::TestRegistration;
   using UnitTesting::UnitTest;

   const char* const ReadTestText =
      "This is a test file for reading from a zip created with the zip code.\r\n"
      "It is pointless by itself, but needs to be long enough that it gets compressed.\r\n";
   // testReadArchive expects these names in whatever archive it is given, so makeTestZip writes
   // the same names as the prepared archive holds.
   const char* const BaselineMembers[] = {"test.txt", "console.log", "folder/OpenAL32.dll"};
   constexpr U32 ReadBlockSize = 1024;
   // In hexadecimal the last index, 4999, is 1387, so writeTons makes the members file0000.txt to
   // file1387.txt.
   constexpr U32 TonsOfMembers = 5000;

   // The test folder and the archives in it, as full paths.
   class ZipTestBase : public UnitTest
   {
   protected:
      ZipTestBase()
      {
         // The folder has to be resolved first, because makePath builds the three archive paths
         // from mDirectory.
         Platform::makeFullPath("unitTests/zip", mDirectory, sizeof(mDirectory),
                                Platform::getMainScriptDirectory());
         makePath("zipUnitTest.zip", mZipPath);
         makePath("zipUnitTestBaseline.zip", mBaselinePath);
         makePath("zipUnitTestWorking.zip", mWorkingPath);
      }

      // The buffer behind path must hold Platform::MaxPathLength characters, since that size is
      // passed on whatever the caller supplies.
      void makePath(const char* name, char* path)
      {
         Platform::makeFullPath(name, path, Platform::MaxPathLength, mDirectory);
      }

      // Gives a test a known start without the two archives that earlier runs may have left. The
      // prepared baseline archive is not in the list, as the tests only read it.
      void deleteScratchArchives()
      {
         const char* const paths[] = {mZipPath, mWorkingPath};
         for (const char* path : paths)
         {
            if (Platform::isFile(path))
            {
               Platform::fileDelete(path);
            }
         }
      }

      // Writes the text without its terminating null as the whole content of one member. The
      // member is closed even when the write failed, so a later open of the same name does not
      // meet a stream left open here.
      static bool writeFile(Zip::ZipArchive& archive, const char* name, const char* text)
      {
         Stream* stream = archive.openFile(name, File::Write);
         if (!stream)
         {
            return false;
         }
         const bool written = stream->write(static_cast<U32>(strLength(text)), text);
         archive.closeFile(stream);
         return written;
      }

      // Reads the whole member and checks its bytes against the CRC of its header.
      bool testReadFile(Zip::ZipArchive& archive, const char* name)
      {
         Stream* stream = archive.openFile(name, File::Read);
         if (!test(stream != nullptr, "testReadFile - Couldn't open the file for reading"))
         {
            return false;
         }
         const Zip::CentralDir* header = archive.findFileInfo(name);
         // A missing record makes passed false, which skips both the read loop and the checksum
         // test, so header is not dereferenced when null.
         bool passed = test(
            header != nullptr,
            "testReadFile - File opened successfully, but couldn't find central directory. This is bad.");
         U32 crc = CRC32InitialValue;
         U8 block[ReadBlockSize];
         // A member of 2500 bytes is read in blocks of 1024, 1024 and 452. Asking for exactly what
         // is left matters, because a read that runs past the end of a member returns false and
         // would count as a failure.
         U32 left = stream->getStreamSize() - stream->getPosition();
         while (passed && left != 0)
         {
            const U32 count = left < ReadBlockSize ? left : ReadBlockSize;
            passed = test(stream->read(count, block), "testReadFile - Couldn't read from stream");
            crc = computeCRC32(block, count, crc);
            left -= count;
         }
         if (passed)
         {
            // The running value starts from CRC32InitialValue and is inverted once at the end, the
            // same way ZipStatFilter finishes the value it stores in the record.
            passed = test(~crc == header->mCRC32, "testReadFile - File failed CRC check");
         }
         archive.closeFile(stream);
         return passed;
      }

      // Runs the same checks on the baseline archive and on one the tests wrote. A member that
      // fails does not stop the loop, so the others are still tested.
      void testReadArchive(const char* path)
      {
         Zip::ZipArchive archive;
         if (!test(archive.openArchiveFile(path, File::Read), "Unable to open zip file"))
         {
            return;
         }
         for (const char* member : BaselineMembers)
         {
            testReadFile(archive, member);
         }
         // The opposite case: a name that is not in the archive must give null. If a stream does
         // come back, it is closed so that the archive can still be closed in order.
         Stream* missing = archive.openFile("hopefullyDoesntExist.bla.bla.foo", File::Read);
         test(missing == nullptr, "Opening a file the didn't exist succeeded");
         if (missing)
         {
            archive.closeFile(missing);
         }
         archive.closeArchive();
      }

      char mDirectory[Platform::MaxPathLength];
      char mZipPath[Platform::MaxPathLength];
      char mBaselinePath[Platform::MaxPathLength];
      char mWorkingPath[Platform::MaxPathLength];
   };

   // Works on a copy of the baseline archive, so members can be deleted while the original stays
   // as it was. It checks that a member cannot be opened for reading and writing at once, then
   // extracts and deletes the largest member and expects the file size to differ after closing and
   // reopening.
   class ZipTestMisc : public ZipTestBase
   {
   public:
      void run() override
      {
         deleteScratchArchives();
         if (!test(makeWorkingCopy(), "Failed to create test zip"))
         {
            return;
         }

         Zip::ZipArchive archive;
         if (!test(archive.openArchiveFile(mWorkingPath, File::ReadWrite), "Unable to open zip file"))
         {
            return;
         }
         Stream* both = archive.openFile("readWriteTest.txt", File::ReadWrite);
         test(both == nullptr, "File opened successfully as read/write");
         if (both)
         {
            archive.closeFile(both);
         }
         // Taken before anything is deleted, to be compared with the size after the archive has
         // been closed and opened again.
         const S32 sizeBefore = Platform::getFileSize(mWorkingPath);

         if (!test(!archive.getFileEntries().empty(), "Baseline zip has no files."))
         {
            return;
         }
         const Zip::CentralDir* largest = nullptr;
         for (const ZipEntry* entry : archive.getFileEntries())
         {
            // The strict comparison keeps the first of equal sizes: with 10, 50 and 50 the second
            // entry is chosen. The largest member is used so that its removal shows clearly in the
            // file size.
            if (!largest || entry->mHeader.mUncompressedSize > largest->mUncompressedSize)
            {
               largest = &entry->mHeader;
            }
         }
         if (!test(largest != nullptr, "Couldn't find a file to delete?!"))
         {
            return;
         }
         const char* memberPath = largest->getFileName();
         const char* slash = strFindLastChar(memberPath, '/');
         char extractPath[Platform::MaxPathLength];
         // Only the part after the last slash is used, so "folder/OpenAL32.dll" is extracted as
         // "OpenAL32.dll" straight into the test folder and needs no subfolder there. A name
         // without a slash is used whole.
         makePath(slash ? slash + 1 : memberPath, extractPath);
         // Extraction has to come before the deletion, while the member is still in the archive.
         test(archive.extractFile(memberPath, extractPath), "Failed to extract file.");
         test(archive.deleteFile(memberPath), "ZipArchive::deleteFile() failed?!");
         archive.closeArchive();
         if (!test(archive.openArchiveFile(mWorkingPath, File::ReadWrite), "Unable to re-open zip file?!"))
         {
            return;
         }
         test(Platform::getFileSize(mWorkingPath) != sizeBefore,
              "Zip file size didn't change when deleting a file ?!");
         archive.closeArchive();
      }

   private:
      // The chain stops at the first failure, so without a baseline archive no working file is
      // opened. Both streams are local and are destroyed on return, before run opens the copy as
      // an archive.
      bool makeWorkingCopy()
      {
         FileStream baseline;
         FileStream working;
         return test(baseline.open(mBaselinePath, File::Read), "Failed to open baseline zip for read") &&
                test(working.open(mWorkingPath, File::Write), "Failed to open working zip for write") &&
                test(working.copyFrom(&baseline), "Failed to copy baseline zip");
      }
   };

   // Reads the prepared archive, then an archive written here with the same member names, so that
   // reading is checked against both. The last part mixes writing and reading in one open archive.
   class ZipTestRead : public ZipTestBase
   {
   public:
      void run() override
      {
         deleteScratchArchives();
         testReadArchive(mBaselinePath);
         // Reading back is skipped when the archive could not be made, so one cause is not
         // reported again for each member.
         if (test(makeTestZip(), "Failed to make test zip"))
         {
            testReadArchive(mWorkingPath);
         }
         testReadWrite();
      }

   private:
      bool makeTestZip()
      {
         Zip::ZipArchive archive;
         if (!archive.openArchiveFile(mWorkingPath, File::Write))
         {
            return false;
         }
         bool made = true;
         for (const char* member : BaselineMembers)
         {
            // The write stands before made in the condition, so the remaining members are still
            // written and tested after one has failed. The members all hold ReadTestText, whatever
            // their names suggest.
            made =
               test(writeFile(archive, member, ReadTestText), "Failed to write file into test zip") && made;
         }
         // closeArchive stands first so that it runs even when made is already false.
         return archive.closeArchive() && made;
      }

      void testReadWrite()
      {
         Zip::ZipArchive archive;
         // run has deleted this archive and nothing since has made it, so opening for ReadWrite is
         // expected to create a new one.
         if (!test(archive.openArchiveFile(mZipPath, File::ReadWrite), "Unable to open zip file"))
         {
            return;
         }
         // The member is read back before the archive is closed, so data written in the same
         // session must be readable and must match the checksum in its record.
         if (test(writeFile(archive, "test.txt", ReadTestText), "Failed to write file to test zip"))
         {
            test(testReadFile(archive, "test.txt"), "Failed to read file back from test zip");
         }
         Stream* stream = archive.openFile("writeTest.txt", File::Write);
         if (test(stream != nullptr, "Could not open file for write"))
         {
            const char* text = "Test text to make a valid file";
            stream->write(static_cast<U32>(strLength(text)), text);
            // The writer is deliberately still open here. Closing it before this call would remove
            // the conflict that the test looks for.
            Stream* reader = archive.openFile("writeTest.txt", File::Read);
            test(reader == nullptr, "Succeeded in opening a file for read that's already open for write");
            if (reader)
            {
               archive.closeFile(reader);
            }
            archive.closeFile(stream);
         }
         archive.closeArchive();
      }
   };

   // Repeats one writing sequence under different access modes, on a missing archive and on one
   // left by the pass before, and then writes an archive with thousands of members. The order of
   // the passes matters, because they share mZipPath.
   class ZipTestWrite : public ZipTestBase
   {
   public:
      void run() override
      {
         deleteScratchArchives();
         // The archive does not exist yet, so opening it for Read may fail, and testWriting then
         // returns without reporting anything. The ReadWrite pass after it must succeed.
         testWriting(mZipPath, File::Read);
         testWriting(mZipPath, File::ReadWrite);
         deleteScratchArchives();
         // Starting again without the archive, Write has to create it, and the three later modes
         // meet the file that the pass before them left behind.
         const File::AccessMode modes[] = {File::Write, File::ReadWrite, File::Write, File::Read};
         for (File::AccessMode mode : modes)
         {
            testWriting(mZipPath, mode);
         }
         writeTons();
      }

   private:
      void testWriting(const char* path, File::AccessMode mode)
      {
         Zip::ZipArchive archive;
         if (!archive.openArchiveFile(path, mode))
         {
            // Only Read is allowed to fail at this point; in the other modes the archive must
            // open.
            if (mode != File::Read)
            {
               fail("Unable to open zip file");
            }
            return;
         }

         char name[Platform::MaxPathLength];
         strCopy(name, "testWriteNew.txt");
         // Tries "testWriteNew.txt", then "testWriteNew.txt.0001" and so on to
         // "testWriteNew.txt.ffff". The counter has 16 bits, so after 65535 it wraps to 0, which
         // means that every suffix is taken and the search must end.
         for (U16 counter = 1; archive.findFileInfo(name); ++counter)
         {
            if (counter == 0)
            {
               fail("writeFile - got stuck in an infinite loop looking for a unique filename");
               return;
            }
            strFormat(name, sizeof(name), "testWriteNew.txt.%04x", counter);
         }

         // The same name is written three times: as a new member, again in the same session, and
         // once more after the archive has been closed and reopened in the same mode. These checks
         // run in Read mode too.
         test(writeFile(archive, name, "This is a test of writing to a file."),
              "Couldn't write to a file that didn't already exist");
         test(writeFile(archive, name, "This is a test of overwriting the file."),
              "Couldn't write to a file that we've already written to");

         archive.closeArchive();
         if (!test(archive.openArchiveFile(path, mode), "Unable to re-open zip file. Strange!"))
         {
            return;
         }
         test(writeFile(archive, name, "This is a test of overwriting the file again."),
              "Couldn't write to a file that already existed");

         Stream* stream = archive.openFile("writeLockTest.txt", File::Write);
         if (stream)
         {
            const char* text = "Test text to make a valid file";
            stream->write(static_cast<U32>(strLength(text)), text);
            Stream* second = archive.openFile("writeLockTest.txt", File::Write);
            // The first stream is still open, so a second open for writing must give null. This is
            // not demanded in Read mode, where a second stream is simply closed.
            if (mode != File::Read)
            {
               test(second == nullptr, "Opening a file for write multiple times should have failed");
            }
            if (second)
            {
               archive.closeFile(second);
            }
            archive.closeFile(stream);
         }
         archive.closeArchive();
      }

      // Each member is opened, written and closed before the next, so the archive collects 5000
      // finished members and has one open at a time. They are all dealt with by the single
      // closeArchive at the end.
      void writeTons()
      {
         char path[Platform::MaxPathLength];
         makePath("WriteTons.zip", path);
         Zip::ZipArchive archive;
         if (!test(archive.openArchiveFile(path, File::Write), "Unable to open zip file"))
         {
            return;
         }
         for (U32 i = 0; i < TonsOfMembers; ++i)
         {
            // The longest name, such as "file1387.txt", takes 12 characters and a terminating
            // null, well within the 32.
            char name[32];
            strFormat(name, sizeof(name), "file%04x.txt", i);
            test(writeFile(archive, name, "This is a test of writing to a file."), "Failed to write file");
         }
         archive.closeArchive();
      }
   };
}

// The registration is a local static, so it is constructed on the first call and later calls add
// nothing. The test is not registered until this function has been called, and the same holds for
// the two functions below.
void registerZipTestMisc()
{
   static TestRegistration<ZipTestMisc> registration("Zip/Misc");
}

void registerZipTestRead()
{
   static TestRegistration<ZipTestRead> registration("Zip/Read");
}

void registerZipTestWrite()
{
   static TestRegistration<ZipTestWrite> registration("Zip/Write");
}
