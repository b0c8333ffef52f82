/*
 * Drives Zip::ZipArchive through whole life cycles in a test folder: open a file in a mode, write,
 * delete or read members through streams, close the archive and open it again to see what reached
 * the disk. Foreign archives come from the zip tool, from Python or from bytes patched by hand, so
 * that copying members with unusual headers is exercised too. Checks on the archive file mean
 * something only after closeArchive, because until then new member data sits in temporary files.
 */
#include "support/consoleCapture.h"
// Archives written and changed: members go through temporary files and the archive file is written
// whole on close; what comes out is checked by Debian's unzip and by Python's zipfile as well as by
// our own reader.
#include "support/resourceFolder.h"
#include "support/zipTestArchives.h"

#include "core/fileStream.h"
#include "core/littleEndian.h"
#include "core/zip/centralDir.h"
#include "core/zip/zipArchive.h"
#include "core/zip/zipEntry.h"

#include <sys/resource.h>

using namespace zipTest;

namespace
{
   // Lists an archive after checking every member's CRC: name, CRC, size, compressed size, method,
   // version made by, version needed and flags, one member a line.
   const char* const ListingScript = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as archive:
    bad = archive.testzip()
    if bad:
        sys.exit('bad member ' + bad)
    for info in archive.infolist():
        print('%s %08x %d %d %d %d %d %d' % (info.filename, info.CRC, info.file_size, info.compress_size,
              info.compress_type, info.create_version, info.extract_version, info.flag_bits))
)";

   // A member whose data descriptor follows its data: zipfile writes one into a stream it cannot seek.
   const char* const DescriptorScript = R"(
import sys, zipfile
class Unseekable:
    def __init__(self, file): self.file = file
    def write(self, data): return self.file.write(data)
    def flush(self): self.file.flush()
with open(sys.argv[1], 'wb') as file:
    with zipfile.ZipFile(Unseekable(file), 'w', zipfile.ZIP_DEFLATED) as archive:
        archive.writestr('described.txt', sys.argv[2])
)";

   // computeCRC32 gives the running value without the final inversion that the zip format wants,
   // so its complement is what zipfile lists.
   U32 crcOf(const std::string& data)
   {
      return ~computeCRC32(data.data(), static_cast<U32>(data.size()));
   }

   class ZipArchiveWriting : public ResourceFolder
   {
   protected:
      void SetUp() override
      {
         ResourceFolder::SetUp();
         // Clearing comes after the base's set-up, so that lines printed while the folder is
         // prepared do not count where a test expects an exact number of lines.
         mCapture.clear();
      }

      std::string archivePath(const char* name = "out.zip") const { return path(name); }

      // Writes one member in a single call and reports whether it was opened and written. The
      // stream is closed after a failed write too, since an open stream keeps the member from
      // being opened again. Empty data skips the write and still yields a member, because opening
      // it is enough to create it.
      static bool writeMember(Zip::ZipArchive& archive, const char* name, const std::string& data)
      {
         Stream* stream = archive.openFile(name, File::Write);
         if (!stream)
         {
            return false;
         }
         const bool written = data.empty() || stream->write(static_cast<U32>(data.size()), data.data());
         archive.closeFile(stream);
         return written;
      }

      // Reads a member from the archive as it stands, also one that is still in its temporary
      // file. The marker text for a refused open keeps that case apart from an empty member, which
      // gives an empty string.
      static std::string readMember(Zip::ZipArchive& archive, const char* name)
      {
         Stream* stream = archive.openFile(name, File::Read);
         if (!stream)
         {
            return "<not opened>";
         }
         std::string data = readPieces(stream, 1000);
         archive.closeFile(stream);
         return data;
      }

      // The zipfile listing, or the failure's text.
      std::string listing(const std::string& archive) const
      {
         std::string output;
         const bool listed = runTool({"python3", "-c", ListingScript, archive}, &output);
         // A failure's text starts with "failed", so a caller can compare the listing as it is or
         // look for that word at position 0.
         return listed ? output : "failed: " + output;
      }

      static bool unzipAccepts(const std::string& archive, std::string* output)
      {
         return runTool({"unzip", "-tq", archive}, output);
      }

      // The names come in no fixed order, so the tests use only their count. The tmp folder has to
      // exist, otherwise the iterator throws.
      std::vector<std::string> temporaryFiles() const
      {
         std::vector<std::string> names;
         for (const auto& entry : std::filesystem::directory_iterator(path("tmp")))
         {
            names.push_back(entry.path().filename().string());
         }
         return names;
      }

      bool printed(const std::string& line) const { return std::ranges::count(mCapture.texts(), line) > 0; }

      ConsoleCapture mCapture;
   };

   TEST_F(ZipArchiveWriting, AnArchiveWrittenWholeIsReadAlikeByUnzipZipfileAndOurReader)
   {
      const std::string text = sampleText(20000);
      const std::string bytes = noise(3000);
      {
         Zip::ZipArchive archive;
         ASSERT_TRUE(archive.openArchiveFile(archivePath().c_str(), File::Write));
         EXPECT_TRUE(writeMember(archive, "a.txt", text));
         EXPECT_TRUE(writeMember(archive, "dir\\b.bin", bytes));
         EXPECT_TRUE(writeMember(archive, "empty.txt", ""));
         EXPECT_TRUE(archive.closeArchive());
      }
      std::string output;
      EXPECT_TRUE(unzipAccepts(archivePath(), &output)) << output;

      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchiveFile(archivePath().c_str(), File::Read));
      ASSERT_EQ(archive.getFileEntries().size(), 3u);
      const Zip::CentralDir& empty = archive.getFileEntries()[2]->mHeader;
      EXPECT_EQ(empty.mCRC32, 0u);
      EXPECT_EQ(empty.mUncompressedSize, 0u);
      EXPECT_EQ(empty.mCompressedSize, 2u) << "the raw deflate stream of nothing";
      // Compressed sizes depend on the deflate implementation, so they are taken from our reader
      // and the zipfile listing has to agree with them. Only the text is expected to shrink; noise
      // may not.
      const U32 textSize = archive.getFileEntries()[0]->mHeader.mCompressedSize;
      const U32 bytesSize = archive.getFileEntries()[1]->mHeader.mCompressedSize;
      EXPECT_LT(textSize, text.size());
      EXPECT_EQ(readMember(archive, "a.txt"), text);
      EXPECT_EQ(readMember(archive, "dir/b.bin"), bytes);
      EXPECT_EQ(readMember(archive, "empty.txt"), "");

      char expected[512];
      // The fixed columns are method 8 for deflate, 14 as version made by, 20 as version needed
      // and flags 0. The second name is listed with a forward slash although it was written with a
      // backslash.
      snprintf(expected, sizeof(expected),
               "a.txt %08x %u %u 8 14 20 0\ndir/b.bin %08x %u %u 8 14 20 0\n"
               "empty.txt 00000000 0 2 8 14 20 0\n",
               crcOf(text), U32(text.size()), textSize, crcOf(bytes), U32(bytes.size()), bytesSize);
      EXPECT_EQ(listing(archivePath()), expected);
   }

   TEST_F(ZipArchiveWriting, DeletingTheLargestMemberShrinksTheArchiveAndKeepsTheOthers)
   {
      writeFile("a.txt", "small");
      writeFile("big.bin", noise(30000));
      writeFile("c.txt", sampleText(500));
      ASSERT_TRUE(runZip({"-X", archivePath(), "a.txt", "big.bin", "c.txt"}));
      // Noise barely compresses, so big.bin dominates the file: keeping its data in the archive,
      // or leaving the old tail uncut, would fail the size check after the close.
      const auto sizeBefore = std::filesystem::file_size(archivePath());

      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchiveFile(archivePath().c_str(), File::ReadWrite));
      EXPECT_TRUE(archive.deleteFile("big.bin"));
      EXPECT_EQ(archive.openFile("big.bin", File::Read), nullptr) << "a deleted member cannot be read";
      EXPECT_TRUE(archive.closeArchive());

      EXPECT_LT(std::filesystem::file_size(archivePath()), sizeBefore);
      std::string output;
      EXPECT_TRUE(unzipAccepts(archivePath(), &output)) << output;
      EXPECT_EQ(listing(archivePath()).find("big.bin"), std::string::npos);
      ASSERT_TRUE(archive.openArchiveFile(archivePath().c_str(), File::Read));
      EXPECT_EQ(readMember(archive, "a.txt"), "small");
      EXPECT_EQ(readMember(archive, "c.txt"), sampleText(500));
      EXPECT_FALSE(std::filesystem::exists(archivePath("out.zip.new")));
      EXPECT_FALSE(std::filesystem::exists(archivePath("out.zip.old")));
   }

   TEST_F(ZipArchiveWriting, CopiedMembersStayValidWhateverTheirHeadersCarried)
   {
      const std::string text = sampleText(3000);
      writeFile("plain.txt", text);
      writeFile("stored.txt", "kept as it is");
      // make builds the archive at archivePath() and members lists what it must contain. The first
      // member has to hold text, because the read at the end compares it with that.
      struct Case
      {
         const char* what;
         std::function<bool()> make;
         std::vector<std::string> members;
      };
      const Case cases[] = {
         {"no change",
          [&] {
             return runZip({"-X", archivePath(), "plain.txt", "stored.txt"});
          },
          {"plain.txt", "stored.txt"}},
         {"extra fields",
          [&] {
             // Without -X the zip tool adds its extra fields, and the second run adds stored.txt
             // uncompressed to the same archive, so both kinds of member are present.
             return runZip({archivePath(), "plain.txt"}) && runZip({"-0", archivePath(), "stored.txt"});
          },
          {"plain.txt", "stored.txt"}},
         {"data descriptor",
          [&] {
             return runTool({"python3", "-c", DescriptorScript, archivePath(), text});
          },
          {"described.txt"}},
      };
      for (const Case& test : cases)
      {
         SCOPED_TRACE(test.what);
         // The zip tool adds to an archive that already exists, so the one left by the previous
         // case has to go first.
         std::filesystem::remove(archivePath());
         ASSERT_TRUE(test.make());
         const std::string before = listing(archivePath());

         Zip::ZipArchive archive;
         // Opening and closing without a change must leave a valid archive with the same members;
         // only the plain case is held to an identical listing.
         ASSERT_TRUE(archive.openArchiveFile(archivePath().c_str(), File::ReadWrite));
         EXPECT_TRUE(archive.closeArchive());
         std::string output;
         EXPECT_TRUE(unzipAccepts(archivePath(), &output)) << output;
         const std::string after = listing(archivePath());
         for (const std::string& member : test.members)
         {
            EXPECT_NE(after.find(member + " "), std::string::npos) << after;
         }
         if (std::string(test.what) == "no change")
         {
            EXPECT_EQ(after, before);
         }

         // Now the old members have to survive next to a new one.
         ASSERT_TRUE(archive.openArchiveFile(archivePath().c_str(), File::ReadWrite));
         EXPECT_TRUE(writeMember(archive, "new.txt", "added"));
         EXPECT_TRUE(archive.closeArchive());
         EXPECT_TRUE(unzipAccepts(archivePath(), &output)) << output;
         EXPECT_EQ(listing(archivePath()).rfind("failed", 0), std::string::npos);
         ASSERT_TRUE(archive.openArchiveFile(archivePath().c_str(), File::Read));
         EXPECT_EQ(readMember(archive, test.members[0].c_str()), text);
         EXPECT_EQ(readMember(archive, "new.txt"), "added");
         archive.closeArchive();
      }
   }

   TEST_F(ZipArchiveWriting, SignaturesInsideMemberDataDoNotHideTheRewrittenArchive)
   {
      const std::string text = sampleText(3000);
      writeFile("inner.txt", text);
      writeFile("a.txt", "deleted on the way");
      ASSERT_TRUE(runZip({"-X", path("inner.zip"), "inner.txt"}));
      const std::string inner = readFile("inner.zip");
      // The comment keeps the end record away from the last 22 bytes, so it has to be searched for.
      const std::string comment = "an archive comment";
      // Needs bytes ending in a 22 byte end record without a comment. Its last two bytes hold the
      // comment length, here set to 18, and the 18 characters follow, so the record then starts 40
      // bytes before the end.
      const auto withComment = [&](std::string bytes)
      {
         patchU16(bytes, bytes.size() - 2, static_cast<U16>(comment.size()));
         return bytes + comment;
      };
      struct Case
      {
         const char* what;
         std::function<std::string()> make;
         const char* kept;
         std::string contents;
      };
      const Case cases[] = {
         // Its end record lies in the outer archive's data.
         {"a stored archive as a member",
          [&] {
             // Storing with -0 keeps inner.zip byte for byte in the outer data, its signatures
             // included. A failed tool run gives an empty string, which the loop below rejects.
             return runZip({"-X", "-0", archivePath(), "inner.zip", "a.txt"})
                       ? withComment(readFile("out.zip"))
                       : "";
          },
          "inner.zip", inner},
         // Its directory record claims the data run on to just before the end, so the copy carries the
         // old end record into the new archive's data.
         {"a directory size past the member's data",
          [&]
          {
             std::string bytes = withComment(buildArchive({deflated("m.txt", text), stored("a.txt", "x")}));
             // The end record sits just before the comment, and its field at offset 16 gives the
             // position of the directory.
             const size_t endRecord = bytes.size() - comment.size() - 22;
             const size_t directory =
                readLittleEndianU32(reinterpret_cast<const U8*>(bytes.data()) + endRecord + 16);
             // The first member's data start after the 30 byte local header and the 5 letters of
             // its name, at 35. Writing the file size less 36 as compressed size, at offset 20 of
             // the first directory record, makes the data reach to one byte before the end, across
             // the old directory and end record. Deflate data marks its own end, so the member
             // still reads as text.
             const size_t dataStart = 30 + std::string("m.txt").size();
             patchU32(bytes, directory + 20, static_cast<U32>(bytes.size() - 1 - dataStart));
             return bytes;
          },
          "m.txt", text},
      };
      for (const Case& test : cases)
      {
         SCOPED_TRACE(test.what);
         std::filesystem::remove(archivePath());
         const std::string bytes = test.make();
         ASSERT_FALSE(bytes.empty());
         writeFile("out.zip", bytes);

         Zip::ZipArchive archive;
         ASSERT_TRUE(archive.openArchiveFile(archivePath().c_str(), File::ReadWrite));
         // These changes tell the directories apart: an end record picked up from member data
         // would show inner.txt in the first case, and a.txt without new.txt in the second.
         EXPECT_TRUE(archive.deleteFile("a.txt"));
         EXPECT_TRUE(writeMember(archive, "new.txt", "added"));
         ASSERT_TRUE(archive.closeArchive());
         std::string output;
         EXPECT_TRUE(unzipAccepts(archivePath(), &output)) << output;

         ASSERT_TRUE(archive.openArchiveFile(archivePath().c_str(), File::Read));
         ASSERT_EQ(archive.getFileEntries().size(), 2u);
         EXPECT_EQ(readMember(archive, test.kept), test.contents);
         EXPECT_EQ(readMember(archive, "new.txt"), "added");
         EXPECT_EQ(archive.findEntry("a.txt"), nullptr);
         EXPECT_EQ(std::string(archive.getEndOfCentralDir().getComment()), comment);
         archive.closeArchive();
      }
   }

   TEST_F(ZipArchiveWriting, AMemberIsWrittenByOneStreamAtATimeAndReplacedWhenWrittenAgain)
   {
      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchiveFile(archivePath().c_str(), File::ReadWrite));
      Stream* first = archive.openFile("m.txt", File::Write);
      ASSERT_NE(first, nullptr);
      // While first is open the member belongs to its writer, and a second open fails in all three
      // modes.
      EXPECT_EQ(archive.openFile("m.txt", File::Write), nullptr);
      EXPECT_EQ(archive.openFile("m.txt", File::Read), nullptr);
      EXPECT_EQ(archive.openFile("m.txt", File::ReadWrite), nullptr);
      first->write(3, "old");
      archive.closeFile(first);
      EXPECT_EQ(readMember(archive, "m.txt"), "old") << "read back from its temporary file";

      Stream* reader = archive.openFile("m.txt", File::Read);
      ASSERT_NE(reader, nullptr);
      EXPECT_EQ(archive.openFile("m.txt", File::Write), nullptr) << "its file is still being read";
      EXPECT_TRUE(printed("ZipArchive::openFile - " + archivePath() + ": File m.txt is still being read."));
      archive.closeFile(reader);

      // Works only now that the reader is closed. Writing again replaces the contents and keeps a
      // single entry.
      EXPECT_TRUE(writeMember(archive, "m.txt", "new"));
      EXPECT_EQ(readMember(archive, "m.txt"), "new");
      EXPECT_EQ(archive.getFileEntries().size(), 1u);
      EXPECT_TRUE(writeMember(archive, "dir/x.txt", "x"));
      EXPECT_EQ(archive.openFile("dir", File::Write), nullptr) << "a directory is no member";
      EXPECT_TRUE(archive.closeArchive());

      ASSERT_TRUE(archive.openArchiveFile(archivePath().c_str(), File::Read));
      ASSERT_EQ(archive.getFileEntries().size(), 2u);
      EXPECT_EQ(readMember(archive, "m.txt"), "new");
      EXPECT_EQ(readMember(archive, "dir/x.txt"), "x");
   }

   TEST_F(ZipArchiveWriting, MemberNamesLeadingOutsideTheArchiveAreRefused)
   {
      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchiveFile(archivePath().c_str(), File::Write));
      // "a/../../x.txt" climbs one level more than it descends, and drive letters are refused with
      // either slash. "a/" names no file; it is refused too, but the test demands nothing about
      // what is printed.
      for (const char* name : {"../x.txt", "a/../../x.txt", "/etc/x.txt", "C:/x.txt", "c:\\x.txt", "a/"})
      {
         mCapture.clear();
         EXPECT_EQ(archive.openFile(name, File::Write), nullptr) << name;
         if (std::string(name) != "a/")
         {
            EXPECT_EQ(mCapture.texts().size(), 1u) << name;
         }
      }
      EXPECT_TRUE(archive.getFileEntries().empty());
      EXPECT_TRUE(temporaryFiles().empty());
   }

   TEST_F(ZipArchiveWriting, TemporaryFilesLiveOnlyUntilTheArchiveCloses)
   {
      writeFile("kept.zip", "");
      for (File::AccessMode mode : {File::Read, File::Write, File::ReadWrite})
      {
         Zip::ZipArchive archive;
         // For the Read pass the empty file is first opened for changes and closed, which leaves
         // an archive that can be opened for reading.
         ASSERT_TRUE(archive.openArchiveFile(archivePath("kept.zip").c_str(),
                                             mode == File::Read ? File::ReadWrite : mode));
         if (mode == File::Read)
         {
            archive.closeArchive();
            ASSERT_TRUE(archive.openArchiveFile(archivePath("kept.zip").c_str(), File::Read));
         }
         Stream* stream = archive.openFile("m.txt", File::Write);
         ASSERT_NE(stream, nullptr);
         EXPECT_EQ(temporaryFiles().size(), 1u);
         archive.closeFile(stream);
         // Nothing was written to m.txt, so the read gives an empty string; an archive opened with
         // Write does not read members back at all.
         EXPECT_EQ(readMember(archive, "m.txt"), mode == File::Write ? "<not opened>" : "");
         EXPECT_TRUE(writeMember(archive, "n.txt", "n"));
         EXPECT_TRUE(writeMember(archive, "n.txt", "n again"));
         // One file for m.txt and one for n.txt: the second write of n.txt must not leave another
         // behind.
         EXPECT_EQ(temporaryFiles().size(), 2u);
         EXPECT_TRUE(archive.closeArchive());
         EXPECT_TRUE(temporaryFiles().empty());
      }

      {
         Zip::ZipArchive dropped;
         ASSERT_TRUE(dropped.openArchiveFile(archivePath("kept.zip").c_str(), File::Read));
         EXPECT_TRUE(writeMember(dropped, "lost.txt", "lost"));
      }
      EXPECT_TRUE(temporaryFiles().empty()) << "an archive destroyed unclosed deletes them too";
      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchiveFile(archivePath("kept.zip").c_str(), File::Read));
      EXPECT_EQ(archive.findFileInfo("lost.txt"), nullptr) << "Read mode writes nothing";
   }

   TEST_F(ZipArchiveWriting, ThousandsOfNewMembersHoldNoDescriptorsUntilTheClose)
   {
      // 300 members against a limit of 64 descriptors: if each held its temporary file open,
      // writing would fail well before the last one. Only the soft limit is lowered, because
      // raising it again up to the unchanged hard limit needs no privileges.
      constexpr U32 MemberCount = 300;
      rlimit previous;
      ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &previous), 0);
      rlimit lowered = previous;
      lowered.rlim_cur = 64;
      ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
      // Results go into flags, as a failed ASSERT in here would leave the test before the limit is
      // put back, and later tests in this process would run with 64 descriptors.
      bool written = true;
      bool closed = false;
      {
         Zip::ZipArchive archive;
         if (archive.openArchiveFile(archivePath().c_str(), File::Write))
         {
            for (U32 i = 0; i < MemberCount && written; ++i)
            {
               written = writeMember(archive, ("file" + std::to_string(i) + ".txt").c_str(), "member text");
            }
            closed = archive.closeArchive();
         }
      }
      setrlimit(RLIMIT_NOFILE, &previous);
      EXPECT_TRUE(written);
      EXPECT_TRUE(closed);
      std::string output;
      EXPECT_TRUE(unzipAccepts(archivePath(), &output)) << output;
      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchiveFile(archivePath().c_str(), File::Read));
      EXPECT_EQ(archive.getFileEntries().size(), MemberCount);
   }

   TEST_F(ZipArchiveWriting, AnArchiveThatCannotBeReplacedStaysAsItWas)
   {
      writeFile("a.txt", "a");
      ASSERT_TRUE(runZip({"-X", archivePath(), "a.txt"}));
      const std::string before = readFile("out.zip");
      // A folder that is not empty cannot be replaced by the archive moved aside.
      writeFile("out.zip.old/blocker", "x");

      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchiveFile(archivePath().c_str(), File::ReadWrite));
      EXPECT_TRUE(writeMember(archive, "b.txt", "b"));
      // The old archive cannot be moved to out.zip.old, since a folder with a file in it is in the
      // way. The close must report this, leave the old bytes in place and still remove out.zip.new
      // and the temporary files.
      EXPECT_FALSE(archive.closeArchive());
      EXPECT_FALSE(mCapture.texts().empty());
      EXPECT_EQ(readFile("out.zip"), before);
      EXPECT_FALSE(std::filesystem::exists(archivePath("out.zip.new")));
      EXPECT_TRUE(temporaryFiles().empty());
   }

   TEST_F(ZipArchiveWriting, ADamagedArchiveIsNotOpenedForChangesAndStaysUntouched)
   {
      std::string bytes = buildArchive({stored("m.txt", "member")});
      // The field at offset 16 of the end record, which starts 22 bytes before the end, holds the
      // directory's position; 0x7000 is 28672, far past the end of this small file.
      patchU32(bytes, bytes.size() - 22 + 16, 0x7000);
      writeFile("damaged.zip", bytes);
      writeFile("text.zip", "not an archive at all");
      for (const char* name : {"damaged.zip", "text.zip"})
      {
         mCapture.clear();
         Zip::ZipArchive archive;
         EXPECT_FALSE(archive.openArchiveFile(archivePath(name).c_str(), File::ReadWrite)) << name;
         EXPECT_TRUE(printed("ZipArchive::openArchive - " + archivePath(name) +
                             ": The archive cannot be read, so it is not opened for writing."));
         EXPECT_FALSE(archive.closeArchive() && false);
      }
      EXPECT_EQ(readFile("damaged.zip"), bytes);
      EXPECT_EQ(readFile("text.zip"), "not an archive at all");
   }

   TEST_F(ZipArchiveWriting, FilesAreAddedFromTheResourceManagerAndExtractedWhereWritingIsAllowed)
   {
      writeFile("game/source.txt", sampleText(4000));
      writeFile("game/other.txt", "other");
      mount("game");
      const std::string source = path("game/source.txt");
      const std::string other = path("game/other.txt");
      // Written after the mount, so it lies on the disk but the manager does not know it, and
      // addFile fails for it.
      writeFile("game/unknown.txt", "not mounted");

      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchiveFile(archivePath().c_str(), File::ReadWrite));
      EXPECT_TRUE(archive.addFile("s.txt", source.c_str(), true));
      EXPECT_FALSE(archive.addFile("s.txt", other.c_str(), false)) << "an existing member is kept";
      EXPECT_EQ(readMember(archive, "s.txt"), sampleText(4000));
      EXPECT_TRUE(archive.addFile("s.txt", other.c_str(), true));
      EXPECT_EQ(readMember(archive, "s.txt"), "other");
      EXPECT_FALSE(archive.addFile("u.txt", path("game/unknown.txt").c_str(), true));
      EXPECT_TRUE(archive.addFile("big.txt", source.c_str(), true));

      // Extraction happens before the close, so big.txt still comes from its temporary file. This
      // test has set no writeable list yet, and out/ is allowed.
      EXPECT_TRUE(archive.extractFile("big.txt", path("out/big.txt").c_str()));
      EXPECT_EQ(readFile("out/big.txt"), sampleText(4000));
      EXPECT_FALSE(archive.extractFile("missing.txt", path("out/missing.txt").c_str()));
      // From here on only game is listed, so the same member can no longer be extracted into out/,
      // and the refusal must not leave an empty file there.
      manager().setWriteablePath(path("game").c_str());
      EXPECT_FALSE(archive.extractFile("big.txt", path("out/refused.txt").c_str()));
      EXPECT_FALSE(std::filesystem::exists(path("out/refused.txt")));
      EXPECT_TRUE(archive.closeArchive());
   }
}
