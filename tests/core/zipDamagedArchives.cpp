// Archives as outside input: the end record search, records and sizes that do not fit, damaged
// and truncated data, refused encryption, and the messages each gives.
#include "support/zipTestArchives.h"

#include "core/zip/centralDir.h"
#include "core/zip/extraField.h"
#include "core/zip/zipArchive.h"
#include "core/zip/zipEntry.h"
#include "support/memoryStream.h"

using namespace zipTest;

namespace
{
   // Offsets into a made archive with one member called "m.txt".
   constexpr size_t LocalHeaderSize = 30 + 5;
   constexpr size_t CentralRecordSize = 46 + 5;

   class ZipDamagedArchives : public ZipArchiveTest
   {
   protected:
      // Wraps the bytes in a new stream that the fixture owns and hands the archive a bare pointer
      // to it. Several tests call this more than once, so the same mArchive is opened again and
      // again, also after a failed open.
      bool open(const std::string& bytes, File::AccessMode mode = File::Read)
      {
         mBytes = std::make_unique<MemoryStream>(bytes);
         return mArchive.openArchive(mBytes.get(), mode);
      }

      // The first member read whole: what came, and whether the read succeeded.
      std::pair<std::string, bool> readFirst()
      {
         // Without this guard an archive with no entries would make the index below read past an
         // empty vector. The marker text makes the caller's comparison fail, or match where a
         // refusal is expected.
         if (mArchive.getFileEntries().empty())
         {
            return {"<no entries>", false};
         }
         // Opens by the header of the first listed entry rather than by name, so the result does
         // not depend on a path lookup.
         Stream* stream = mArchive.openFileForRead(&mArchive.getFileEntries()[0]->mHeader);
         if (!stream)
         {
            return {"<not opened>", false};
         }
         std::string contents(stream->getStreamSize(), '\0');
         // An empty member counts as read successfully without calling read. Otherwise the buffer
         // has exactly the size the stream reports, so a member that holds less gives ok == false.
         const bool ok = contents.empty() || stream->read(static_cast<U32>(contents.size()), contents.data());
         char extra;
         // Every caller also gets this check: once the reported size has been read, one more byte
         // must be refused.
         EXPECT_FALSE(stream->read(1, &extra)) << "nothing past the member";
         mArchive.closeFile(stream);
         return {contents, ok};
      }

      // Some messages are printed only while this variable is set. Tests that expect such a
      // message turn it on first; the other messages come without it.
      static void setVerbose(bool verbose) { Con::setBoolVariable("$Pref::Zip::Verbose", verbose); }

      // Declared before mArchive, so it is destroyed after it and the archive never outlives its
      // stream when the fixture goes away.
      std::unique_ptr<MemoryStream> mBytes;
      Zip::ZipArchive mArchive;
   };

   TEST_F(ZipDamagedArchives, TheEndRecordIsFoundWithinTheLast64KiB)
   {
      const std::string member = "contents";
      // The end record is 22 bytes plus its comment. With 65514 bytes of comment it starts 65536
      // bytes before the end, exactly 64 KiB and the furthest place still searched; the 65515
      // tried after the loop puts it one byte too far.
      for (U32 commentSize : {0u, 1u, 100u, 65514u})
      {
         const std::string comment = noise(commentSize, commentSize);
         ASSERT_TRUE(open(buildArchive({stored("m.txt", member)}, comment))) << commentSize;
         // Built with an explicit length, so a zero byte inside the comment does not cut the
         // comparison short.
         EXPECT_EQ(std::string(mArchive.getEndOfCentralDir().getComment(), commentSize), comment);
         EXPECT_EQ(readFirst().first, member);
      }
      EXPECT_FALSE(open(buildArchive({stored("m.txt", member)}, std::string(65515, 'c'))))
         << "the record starts more than 64 KiB before the end";
   }

   // A signature alone does not make an end record: its comment length must also lead to the end
   // of the archive. The cases place a false signature before the real record, place one after it
   // inside the comment, and add bytes so that no comment ends the archive exactly.
   TEST_F(ZipDamagedArchives, TheEndRecordIsTheOneWhoseCommentEndsTheArchive)
   {
      // An empty end record: taken for the real one, the archive would seem to hold nothing.
      const std::string lookalike = std::string("PK\x05\x06", 4) + std::string(30, '\0');
      const std::string inner = buildArchive({stored("inner.txt", "inside")}, "inner comment");
      struct Case
      {
         const char* what;
         std::string bytes;
         const char* member;
         std::string contents;
      };
      // In the third case the false signature is the last one in the archive. Its comment length
      // reads as 0, so it would end 22 bytes on, but 34 bytes are left and it is passed over. In
      // the fourth case nothing fits exactly, and the real record must still be found.
      const Case cases[] = {
         {"a signature in a member's data", buildArchive({stored("m.txt", lookalike)}, "a comment"), "m.txt",
          lookalike},
         {"a stored archive as a member", buildArchive({stored("inner.zip", inner)}, "outer comment"),
          "inner.zip", inner},
         {"a signature in the comment", buildArchive({stored("m.txt", "contents")}, "see " + lookalike),
          "m.txt", "contents"},
         {"bytes after the end record", buildArchive({stored("m.txt", "contents")}, "a comment") + "trailing",
          "m.txt", "contents"},
      };
      for (const Case& test : cases)
      {
         SCOPED_TRACE(test.what);
         ASSERT_TRUE(open(test.bytes));
         ASSERT_EQ(mArchive.getFileEntries().size(), 1u);
         // The count alone would not tell the outer archive from the stored one, as each holds one
         // member. The name does: inner.zip against inner.txt.
         EXPECT_STREQ(mArchive.getFileEntries()[0]->mHeader.getFileName(), test.member);
         EXPECT_EQ(readFirst(), std::make_pair(test.contents, true));
      }
   }

   // What an empty stream means depends on the mode. Reading needs an end record and fails without
   // one, while ReadWrite and Write start with an archive that has no entries and in which lookups
   // give null.
   TEST_F(ZipDamagedArchives, AnEmptyStreamIsNoArchiveForReadingButAnEmptyOneForChanging)
   {
      EXPECT_FALSE(open(""));
      EXPECT_TRUE(open("", File::ReadWrite));
      EXPECT_TRUE(mArchive.getFileEntries().empty());
      EXPECT_EQ(mArchive.findEntry("x"), nullptr);
      EXPECT_TRUE(open("", File::Write));
      // Append mode is refused even for a sound archive, so the mode is the cause and not the
      // bytes.
      EXPECT_FALSE(open(buildArchive({stored("m.txt", "m")}), File::WriteAppend));
      EXPECT_FALSE(mArchive.openArchiveFile(path("missing.zip").c_str(), File::Read));
      // After a failed open by file name the archive keeps no name.
      EXPECT_EQ(mArchive.getFileName(), nullptr);
   }

   TEST_F(ZipDamagedArchives, ArchivesSpanningDisksAreRefused)
   {
      std::string bytes = buildArchive({stored("m.txt", "m")});
      // The archive has no comment, so its end record is the last 22 bytes. The number of this
      // disk is the 16-bit field at offset 4, and 1 stands for a second disk.
      patchU16(bytes, bytes.size() - 22 + 4, 1);
      EXPECT_FALSE(open(bytes));
      EXPECT_TRUE(mConsole.texts().empty()) << "the message is for verbose runs";
      setVerbose(true);
      EXPECT_FALSE(open(bytes));
      EXPECT_TRUE(
         printed("ZipArchive::readCentralDirectory - <no filename>: Zips that span multiple disks are not "
                 "supported."));
   }

   TEST_F(ZipDamagedArchives, TheDirectoryMustLieBeforeTheEndRecord)
   {
      const std::string good = buildArchive({stored("m.txt", "m")});
      const size_t record = good.size() - 22;
      // Offset 12 holds the size of the directory and offset 16 its start. The archive is 36 bytes
      // of member, a 51-byte directory and the end record at 87. A size of 1000 exceeds the whole
      // archive. A start of 0xFFFFFFF0 plus 51 wraps to 35 in 32 bits, so a plain 32-bit sum would
      // look valid. A start of 1 ends at 52, well before the record, but is not where the
      // directory lies.
      for (auto [field, value] : {std::pair<size_t, U32>{12, 1000}, {16, 0xFFFFFFF0u}, {16, 1}})
      {
         std::string bytes = good;
         patchU32(bytes, record + field, value);
         EXPECT_FALSE(open(bytes)) << field << " " << value;
      }
      // Checked once after the loop, so it shows that at least one of the three gave this message.
      // It is printed without the verbose setting.
      EXPECT_TRUE(
         printed("ZipArchive::readCentralDirectory - <no filename>: The central directory does not lie "
                 "within the archive."));
   }

   TEST_F(ZipDamagedArchives, ARecordThatDoesNotReadStopsTheDirectoryKeepingWhatCameBefore)
   {
      std::string bytes = buildArchive({stored("m.txt", "m"), stored("n.txt", "n")});
      const size_t record = bytes.size() - 22;
      // The counts at offsets 8 and 10, for this disk and in total, are raised together so that
      // they still agree. The directory holds two records, and the third read finds none.
      patchU16(bytes, record + 8, 3);
      patchU16(bytes, record + 10, 3);
      setVerbose(true);
      EXPECT_FALSE(open(bytes));
      EXPECT_TRUE(
         printed("ZipArchive::readCentralDirectory - <no filename>: Error reading central directory."));
      // The open reports failure, yet the two records read before the bad one stay listed and can
      // be found by name.
      EXPECT_EQ(mArchive.getFileEntries().size(), 2u);
      EXPECT_NE(mArchive.findEntry("n.txt"), nullptr);

      // A name that runs past the directory's end.
      bytes = buildArchive({stored("m.txt", "m")});
      // The single stored member takes 35 bytes of header and 1 of data, so the directory starts
      // at 36. The name length is at offset 28 of its record. With 200 there the first record
      // already fails, and no entry is kept.
      const size_t directory = LocalHeaderSize + 1;
      patchU16(bytes, directory + 28, 200);
      EXPECT_FALSE(open(bytes));
      EXPECT_TRUE(mArchive.getFileEntries().empty());
   }

   TEST_F(ZipDamagedArchives, EveryTruncationFailsCleanly)
   {
      const std::string whole =
         buildArchive({deflated("d.txt", sampleText(3000)), stored("s.txt", "stored")}, "c");
      // Starts at the empty stream and ends one byte short of the whole. That last cut removes
      // only the one-byte comment, so an end record whose comment is incomplete must be refused as
      // well.
      for (size_t length = 0; length < whole.size(); ++length)
      {
         EXPECT_FALSE(open(whole.substr(0, length))) << length;
      }
      // The same archive object has by now been through every failed open, and must still read the
      // whole archive correctly.
      ASSERT_TRUE(open(whole));
      EXPECT_EQ(readFirst().first, sampleText(3000));
   }

   TEST_F(ZipDamagedArchives, LocalHeadersThatDoNotReadGiveNoStream)
   {
      setVerbose(true);
      std::string bytes = buildArchive({stored("m.txt", "m")});
      // Offset 42 of the directory record holds where the local header starts. It now points 10
      // bytes past the end. The directory itself is intact, so opening the archive succeeds and
      // the fault shows only when the member is opened.
      patchU32(bytes, LocalHeaderSize + 1 + 42, static_cast<U32>(bytes.size()) + 10);
      ASSERT_TRUE(open(bytes));
      EXPECT_EQ(mArchive.openFile("m.txt", File::Read), nullptr);
      EXPECT_TRUE(
         printed("ZipArchive::openFile - <no filename>: Could not read local header for file m.txt"));

      bytes = buildArchive({stored("m.txt", "m")});
      // Breaks the signature of the local header. The archive is found from its end, so it still
      // opens.
      bytes[0] = 'X';
      ASSERT_TRUE(open(bytes));
      EXPECT_EQ(mArchive.openFile("m.txt", File::Read), nullptr);
   }

   TEST_F(ZipDamagedArchives, MemberDataMustEndInsideTheArchive)
   {
      // Both the stored and the deflated path must check the compressed size against the archive.
      // The uncompressed size of 1 looks harmless, so a check on that alone would let the member
      // through.
      for (U16 method : {0, 8})
      {
         Member member = stored("m.txt", "m");
         member.method = method;
         member.useRawData = true;
         member.rawData = "m";
         member.forceSizes = true;
         member.compressedSize = 5000;
         member.uncompressedSize = 1;
         ASSERT_TRUE(open(buildArchive({member})));
         EXPECT_EQ(mArchive.openFile("m.txt", File::Read), nullptr);
      }
      EXPECT_TRUE(
         printed("ZipArchive::openFile - <no filename>: The data of file m.txt run past the end of the "
                 "archive."));
   }

   TEST_F(ZipDamagedArchives, ExtraFieldsOfLocalHeadersAreSkippedWithinTheirLength)
   {
      // An extra field is a 16-bit id, a 16-bit length and that many bytes, low byte first: here
      // id 0x1234, length 3 and xyz. The count of 7 is needed because the zero byte would
      // otherwise end the string.
      const std::string field = std::string("\x34\x12\x03\x00xyz", 7);
      // The lengths are 7, 14 and 10. In the last, three bytes are left over, too few for another
      // 4-byte field header, and the member's data must still be found right after them.
      for (const std::string& extra : {field, field + field, field + "pad"})
      {
         Member member = stored("m.txt", "data");
         member.localExtra = extra;
         ASSERT_TRUE(open(buildArchive({member})));
         EXPECT_EQ(readFirst().first, "data") << extra.size();
      }
      Member overlong = stored("m.txt", "data");
      // The field claims 9 bytes while only 3 are left. Reading on would run into the member's
      // data, so the member is not opened.
      overlong.localExtra = std::string("\x34\x12\x09\x00xyz", 7);
      ASSERT_TRUE(open(buildArchive({overlong})));
      EXPECT_EQ(readFirst().first, "<not opened>");
   }

   class RecordingField : public Zip::ExtraField
   {
   public:
      // Takes exactly the bytes that belong to the field, so the stream stands at the next field
      // afterwards.
      bool read(Stream* stream, U16 size) override
      {
         smSeen.assign(size, '\0');
         return stream->read(size, smSeen.data());
      }
      static Zip::ExtraField* create() { return new RecordingField; }
      // Static because the reader is made through create and the test never gets a pointer to it.
      // The bytes have to be left where the test can look afterwards.
      static inline std::string smSeen;
   };

   TEST_F(ZipDamagedArchives, ARegisteredReaderSeesItsExtraField)
   {
      // Registered by address, so it is static and stays valid after the test has returned.
      static Zip::ExtraField::Registration registration{0xCAFE, RecordingField::create, nullptr};
      Zip::ExtraField::registerReader(&registration);
      Member member = stored("m.txt", "data");
      // Two fields in 13 bytes: id 0x1234 with the single byte q, then id 0xCAFE, stored as fe ca,
      // with the four bytes of seen. The first has no reader here and must be skipped by its
      // length for the second to be reached.
      member.localExtra = std::string("\x34\x12\x01\x00q\xfe\xca\x04\x00seen", 13);
      ASSERT_TRUE(open(buildArchive({member})));
      EXPECT_EQ(readFirst().first, "data");
      EXPECT_EQ(RecordingField::smSeen, "seen");
   }

   TEST_F(ZipDamagedArchives, AESMembersAreRefusedAlwaysWithTheirMessage)
   {
      Member member = stored("aes.bin", "");
      member.flags = 1;
      member.method = 99;
      member.useRawData = true;
      member.rawData = noise(40);
      member.forceSizes = true;
      member.compressedSize = 40;
      member.uncompressedSize = 12;
      // The literal is split before AE because both letters are hex digits and would be taken into
      // the \x00 escape. The field is id 0x9901 with length 7, which makes 11 bytes in all.
      member.localExtra = std::string("\x01\x99\x07\x00\x02\x00"
                                      "AE\x03\x08\x00",
                                      11);
      const std::string aes = "ZipArchive::openFile - <no filename>: File aes.bin is AES encrypted, but AES "
                              "is not supported in this "
                              "version.";
      const std::string unsupported =
         "ZipArchive::openFile - <no filename>: Unsupported compression method (99) for file aes.bin";

      ASSERT_TRUE(open(buildArchive({member})));
      EXPECT_EQ(mArchive.openFile("aes.bin", File::Read), nullptr);
      // Compares the whole list, so without the verbose setting the AES message must be the only
      // one printed.
      EXPECT_EQ(mConsole.texts(), std::vector<std::string>{aes});

      // Emptied so that the next comparison sees only the second attempt. That one adds the
      // general message about the method after the AES message.
      mConsole.clear();
      setVerbose(true);
      EXPECT_EQ(mArchive.openFile("aes.bin", File::Read), nullptr);
      EXPECT_EQ(mConsole.texts(), (std::vector<std::string>{aes, unsupported}));
   }

   TEST_F(ZipDamagedArchives, EncryptedMembersShorterThanTheirHeaderAreRefused)
   {
      Member member = stored("short.bin", "");
      member.flags = 1;
      member.useRawData = true;
      // Traditional encryption puts a 12-byte header before the data, so 11 bytes are one too few
      // even for a member with no contents.
      member.rawData = noise(11);
      member.forceSizes = true;
      member.compressedSize = 11;
      ASSERT_TRUE(open(buildArchive({member})));
      EXPECT_EQ(mArchive.openFile("short.bin", File::Read), nullptr);
      EXPECT_TRUE(printed(
         "ZipArchive::openFile - <no filename>: File short.bin is too short for its encryption header."));
   }

   TEST_F(ZipDamagedArchives, OtherMethodsAndModesGiveNoStream)
   {
      Member member = stored("m.txt", "m");
      member.method = 12;
      // An unknown method does not spoil the archive: it opens, and only the member that uses the
      // method is refused.
      ASSERT_TRUE(open(buildArchive({member, stored("n.txt", "n")})));
      setVerbose(true);
      EXPECT_EQ(mArchive.openFile("m.txt", File::Read), nullptr);
      EXPECT_TRUE(
         printed("ZipArchive::openFile - <no filename>: Unsupported compression method (12) for file m.txt"));

      EXPECT_EQ(mArchive.openFile("n.txt", File::ReadWrite), nullptr);
      EXPECT_TRUE(
         printed("ZipArchive::openFile - Files within zips can only be opened as read or write, but not "
                 "both at the same time."));
      EXPECT_EQ(mArchive.openFile("missing.txt", File::Read), nullptr);

      Zip::CentralDir* header = mArchive.findFileInfo("n.txt");
      for (U32 flag : {Zip::CentralDir::Deleted, Zip::CentralDir::OpenForWrite})
      {
         // Writes the state straight into the archive's own header. Assigning replaces the flag
         // set before, so each state is tried alone. The member is plainly stored, which leaves
         // the flag as the reason for the refusal.
         header->mInternalFlags = flag;
         EXPECT_EQ(mArchive.openFileForRead(header), nullptr);
      }
   }

   struct DamagedDeflate
   {
      const char* label;
      std::string raw;
      U32 uncompressedSize;
      const char* message;
   };

   TEST_F(ZipDamagedArchives, DamagedDeflateDataEndTheReadWithAnError)
   {
      const std::string text = sampleText(20000);
      const std::string good = deflateRaw(text);
      // The first case starts with a byte whose low three bits are all set, which deflate reads as
      // a last block of type 3, a type it reserves. The last case is a complete stream of 20000
      // bytes under a header that says 25000, so it ends properly but 5000 bytes short and gets
      // its own message.
      const DamagedDeflate cases[] = {
         {"reserved block type", "\xff\xff\xff\xff", 100, "The compressed data of the member are corrupt."},
         {"cut in half", good.substr(0, good.size() / 2), 20000,
          "The compressed data of the member end too early."},
         {"no data at all", "", 20000, "The compressed data of the member end too early."},
         {"shorter than the header says", good, 25000, "The member holds fewer bytes than its header says."},
      };
      for (const DamagedDeflate& damaged : cases)
      {
         mConsole.clear();
         Member member = deflated("d.txt", text);
         member.useRawData = true;
         member.rawData = damaged.raw;
         member.forceSizes = true;
         member.compressedSize = static_cast<U32>(damaged.raw.size());
         member.uncompressedSize = damaged.uncompressedSize;
         ASSERT_TRUE(open(buildArchive({member})));
         Stream* stream = mArchive.openFile("d.txt", File::Read);
         // The damage is not noticed when the member is opened, only when its data are read.
         ASSERT_NE(stream, nullptr) << damaged.label;
         std::string contents(damaged.uncompressedSize, '\0');
         EXPECT_FALSE(stream->read(damaged.uncompressedSize, contents.data())) << damaged.label;
         EXPECT_EQ(stream->getStatus(), Stream::IOError) << damaged.label;
         // The error sticks. Even a single byte is refused now, although the halved data could
         // yield many bytes from the start.
         EXPECT_FALSE(stream->read(1, contents.data())) << "the failed step is not repeated";
         EXPECT_FALSE(stream->setPosition(damaged.uncompressedSize)) << damaged.label;
         // Three calls have failed by now, but the error is printed once.
         EXPECT_EQ(mConsole.texts(),
                   std::vector<std::string>{std::string("ZipSubRStream::read - ") + damaged.message})
            << damaged.label;
         mArchive.closeFile(stream);
      }
   }

   TEST_F(ZipDamagedArchives, ADeflatedMemberNeverYieldsMoreThanItsHeaderSays)
   {
      const std::string text = sampleText(5000);
      Member member = deflated("d.txt", text);
      member.useRawData = true;
      member.rawData = deflateRaw(text);
      member.forceSizes = true;
      member.compressedSize = static_cast<U32>(member.rawData.size());
      // The data inflate to 5000 bytes and the header allows 1000. The read must succeed with the
      // first 1000, and the extra byte that readFirst asks for must be refused.
      member.uncompressedSize = 1000;
      ASSERT_TRUE(open(buildArchive({member})));
      const auto [contents, ok] = readFirst();
      EXPECT_TRUE(ok);
      EXPECT_EQ(contents, text.substr(0, 1000));
   }
}
