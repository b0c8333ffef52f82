// Members of archives made by Debian's zip: stored, deflated and with traditional encryption,
// read back byte for byte whole, in pieces, after seeks and side by side.
#include "support/zipTestArchives.h"

#include "core/zip/centralDir.h"
#include "core/zip/zipArchive.h"
#include "core/zip/zipEntry.h"

#include <memory>

using namespace zipTest;

namespace
{
   struct ArchiveKind
   {
      const char* label;
      // The first option must be the compression level, because a test compares it with -0 to know
      // which method to expect.
      std::vector<std::string> options;
      bool encrypted;
   };

   // GoogleTest finds this through the type's namespace and uses it to show the parameter in its
   // output. Without it the object would be shown as raw bytes.
   void PrintTo(const ArchiveKind& kind, std::ostream* out)
   {
      *out << kind.label;
   }

   const ArchiveKind ArchiveKinds[] = {
      {"stored", {"-0"}, false},
      {"deflated", {"-9"}, false},
      {"storedEncrypted", {"-0", "-e", "-P", "open sesame"}, true},
      {"deflatedEncrypted", {"-9", "-e", "-P", "open sesame"}, true},
   };

   // Must equal the text after -P in the encrypted kinds above. A mismatch would not fail when a
   // member is opened, but would show up as wrong contents.
   const char* const Password = "open sesame";

   class ZipMemberReading : public ZipArchiveTest, public testing::WithParamInterface<ArchiveKind>
   {
   protected:
      void SetUp() override
      {
         ZipArchiveTest::SetUp();
         // The order matters: tests take big.txt as mFiles[2] and noise.bin as mFiles[3].
         mFiles = {
            {"src/readme.txt", "A short member.\n"},
            {"src/empty.txt", ""},
            {"src/data/big.txt", sampleText(150000)},
            {"src/data/noise.bin", noise(20000)},
         };
         for (const auto& [name, contents] : mFiles)
         {
            writeFile(name, contents);
         }
         std::vector<std::string> arguments = GetParam().options;
         arguments.insert(arguments.end(), {"-r", "archive.zip", "src"});
         // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test
         // runs on an archive that was not made.
         ASSERT_TRUE(runZip(arguments));
         if (GetParam().encrypted)
         {
            Con::setVariable("$Pref::Zip::Password", Password);
         }
         ASSERT_TRUE(mArchive.openArchiveFile(path("archive.zip").c_str(), File::Read));
      }

      std::string readMember(const char* name, U32 pieceSize)
      {
         Stream* stream = mArchive.openFile(name, File::Read);
         // ASSERT_NE cannot be used in a function that returns a value, so the null stream is
         // reported here and then handled by hand.
         EXPECT_NE(stream, nullptr) << name;
         if (!stream)
         {
            return "<not opened>";
         }
         std::string contents = readPieces(stream, pieceSize);
         mArchive.closeFile(stream);
         return contents;
      }

      std::vector<std::pair<std::string, std::string>> mFiles;
      Zip::ZipArchive mArchive;
   };

   TEST_P(ZipMemberReading, EveryMemberReadsBackByteForByte)
   {
      EXPECT_EQ(mArchive.getFileEntries().size(), mFiles.size()) << "directory records add no file entry";
      for (const auto& [name, contents] : mFiles)
      {
         // The first size is larger than any of the files, so it takes each in one piece. 333 does
         // not divide evenly into the larger files and leaves a short last piece.
         for (U32 pieceSize : {1u << 20, 4096u, 333u, 1u})
         {
            // Byte by byte would be slow for the 150000 bytes of big.txt. noise.bin has exactly
            // 20000 and is still read that way.
            if (pieceSize == 1 && contents.size() > 20000)
            {
               continue;
            }
            EXPECT_EQ(readMember(name.c_str(), pieceSize), contents) << name << " in pieces of " << pieceSize;
         }
      }
      EXPECT_TRUE(mConsole.texts().empty());
   }

   TEST_P(ZipMemberReading, MembersKeepTheirNamesSizesAndMethods)
   {
      const Zip::CentralDir* big = mArchive.findFileInfo("src/data/big.txt");
      ASSERT_NE(big, nullptr);
      EXPECT_EQ(big->mUncompressedSize, 150000u);
      EXPECT_EQ(big->mCompressMethod, GetParam().options[0] == "-0" ? 0 : 8);
      EXPECT_EQ((big->mFlags & 1) != 0, GetParam().encrypted);
      EXPECT_STREQ(big->getFileName(), "src/data/big.txt");

      Stream* stream = mArchive.openFile("src/data/big.txt", File::Read);
      ASSERT_NE(stream, nullptr);
      EXPECT_EQ(stream->getStreamSize(), 150000u)
         << "an encrypted member is its data without the 12-byte header";
      mArchive.closeFile(stream);

      ZipEntry* data = mArchive.findEntry("src/data");
      ASSERT_NE(data, nullptr);
      EXPECT_TRUE(data->mIsDirectory);
      EXPECT_STREQ(data->mHeader.getFileName(), "src/data");
      // The tree and the path lookup must lead to the same entry object, not to equal copies.
      EXPECT_EQ(data->findChild("noise.bin"), mArchive.findEntry("src/data/noise.bin"));
   }

   TEST_P(ZipMemberReading, SeekingBackAndForthReadsTheSameBytes)
   {
      const std::string& contents = mFiles[2].second;
      Stream* stream = mArchive.openFile("src/data/big.txt", File::Read);
      ASSERT_NE(stream, nullptr);
      std::string piece(5000, '\0');
      // Goes backwards as well as forwards. Deflated data cannot be entered at an arbitrary point,
      // so going back is the harder case. 145000 plus 5000 ends exactly at 150000, which must
      // still count as a full read, and the seek after it must work from the end.
      for (U32 position : {100000u, 20u, 0u, 145000u, 70000u})
      {
         ASSERT_TRUE(stream->setPosition(position));
         EXPECT_EQ(stream->getStatus(), Stream::Ok);
         ASSERT_TRUE(stream->read(5000, piece.data())) << position;
         EXPECT_EQ(piece, contents.substr(position, 5000)) << position;
      }
      mArchive.closeFile(stream);
   }

   TEST_P(ZipMemberReading, AReadPastTheEndDeliversTheRestAndSaysSo)
   {
      Stream* stream = mArchive.openFile("src/readme.txt", File::Read);
      ASSERT_NE(stream, nullptr);
      // Zeroed because the member has 16 bytes and the read asks for 64. The bytes after the 16
      // stay zero and end the string compared below, which shows that a failed read still delivers
      // what there was.
      char buffer[64] = {};
      EXPECT_FALSE(stream->read(sizeof(buffer), buffer));
      EXPECT_EQ(stream->getStatus(), Stream::EOS);
      EXPECT_EQ(std::string(buffer), "A short member.\n");
      EXPECT_FALSE(stream->read(1, buffer));
      EXPECT_EQ(stream->getStatus(), Stream::EOS);
      mArchive.closeFile(stream);

      Stream* empty = mArchive.openFile("src/empty.txt", File::Read);
      ASSERT_NE(empty, nullptr);
      EXPECT_EQ(empty->getStreamSize(), 0u);
      EXPECT_FALSE(empty->read(1, buffer));
      mArchive.closeFile(empty);
   }

   TEST_P(ZipMemberReading, MembersOpenSideBySideReadIndependently)
   {
      Stream* big = mArchive.openFile("src/data/big.txt", File::Read);
      Stream* noiseStream = mArchive.openFile("src/data/noise.bin", File::Read);
      ASSERT_NE(big, nullptr);
      ASSERT_NE(noiseStream, nullptr);
      std::string bigRead;
      std::string noiseRead;
      std::string piece(1000, '\0');
      // Twenty turns of 1000 bytes use up noise.bin exactly and the first 20000 bytes of big.txt.
      // Both members lie in one archive, so each stream must keep its own place, and its own
      // decryption and inflating state, while the other reads.
      for (U32 i = 0; i < 20; ++i)
      {
         ASSERT_TRUE(big->read(1000, piece.data()));
         bigRead += piece;
         ASSERT_TRUE(noiseStream->read(1000, piece.data()));
         noiseRead += piece;
      }
      EXPECT_EQ(bigRead, mFiles[2].second.substr(0, 20000));
      EXPECT_EQ(noiseRead, mFiles[3].second);
      mArchive.closeFile(big);
      mArchive.closeFile(noiseStream);
   }

   // The labels become part of the test names, so they must be unique and use only letters, digits
   // and underscores.
   INSTANTIATE_TEST_SUITE_P(Kinds, ZipMemberReading, testing::ValuesIn(ArchiveKinds),
                            [](const testing::TestParamInfo<ArchiveKind>& info) { return info.param.label; });

   class ZipPasswords : public ZipArchiveTest
   {
   protected:
      void makeArchive(const char* level)
      {
         writeFile("secret.txt", sampleText(3000));
         // A failure here leaves only this function, not the test that called it. The test then
         // stops at its own check that the archive opens.
         ASSERT_TRUE(runZip({level, "-e", "-P", Password, "secret.zip", "secret.txt"}));
      }
   };

   TEST_F(ZipPasswords, AWrongPasswordOpensTheMemberButYieldsWrongBytes)
   {
      makeArchive("-0");
      for (const char* password : {"open sesamE", ""})
      {
         Con::setVariable("$Pref::Zip::Password", password);
         Zip::ZipArchive archive;
         ASSERT_TRUE(archive.openArchiveFile(path("secret.zip").c_str(), File::Read));
         Stream* stream = archive.openFile("secret.txt", File::Read);
         ASSERT_NE(stream, nullptr) << "a wrong password is not noticed when the member is opened";
         std::string contents(3000, '\0');
         // Stored data have no structure that wrong decryption could break, so the read succeeds
         // in full and only the contents differ.
         EXPECT_TRUE(stream->read(3000, contents.data()));
         EXPECT_NE(contents, sampleText(3000));
         archive.closeFile(stream);
      }
      EXPECT_TRUE(mConsole.texts().empty());
   }

   TEST_F(ZipPasswords, AWrongPasswordOnADeflatedMemberFailsCleanly)
   {
      makeArchive("-9");
      Con::setVariable("$Pref::Zip::Password", "wrong");
      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchiveFile(path("secret.zip").c_str(), File::Read));
      Stream* stream = archive.openFile("secret.txt", File::Read);
      ASSERT_NE(stream, nullptr);
      const std::string contents = readPieces(stream, 512);
      // Wrongly decrypted data are no longer the deflate stream that was written. The test asks
      // only that the original text does not come out, not at which byte the reading stops.
      EXPECT_NE(contents, sampleText(3000));
      archive.closeFile(stream);
   }

   TEST_F(ZipPasswords, ThePasswordIsNeverPrinted)
   {
      makeArchive("-9");
      // Verbose is turned on so that as many messages as possible are there to be searched.
      Con::setVariable("$Pref::Zip::Verbose", "1");
      Con::setVariable("$Pref::Zip::Password", "wrong password");
      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchiveFile(path("secret.zip").c_str(), File::Read));
      Stream* stream = archive.openFile("secret.txt", File::Read);
      ASSERT_NE(stream, nullptr);
      readPieces(stream, 512);
      archive.closeFile(stream);
      for (const std::string& line : mConsole.texts())
      {
         // Searches for a word that is part of the password set above. A message that merely uses
         // this word would fail the test too.
         EXPECT_EQ(line.find("password"), std::string::npos) << line;
      }
   }
}
