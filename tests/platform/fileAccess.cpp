/*
 * Checks the File class against real files: which status, capabilities, position and size it
 * reports after each call, and what is then on disk. The tests follow a file through open, read,
 * write, setPosition and close, and compare the contents through the fixture's own readFile and
 * writeFile instead of through File. Status is the thread between them: reaching the end of the
 * data gives EOS, which a new position or a write gets past, while an IOError stays until the file
 * is closed.
 */
#include "support/scratchFolder.h"

#include "platform/platformFile.h"

#include <sys/stat.h>

namespace
{
   class FileAccess : public ScratchFolder
   {
   };

   // A file that was never opened answers Closed to reading, writing, positioning and even
   // closing, and reports a size of 0 instead of failing.
   TEST_F(FileAccess, NewFileIsClosedWithoutCapabilities)
   {
      File file;
      EXPECT_EQ(file.getStatus(), File::Closed);
      EXPECT_EQ(file.getCapabilities(), 0u);
      EXPECT_EQ(file.close(), File::Closed);
      char buffer[4];
      EXPECT_EQ(file.read(4, buffer), File::Closed);
      EXPECT_EQ(file.write(4, buffer), File::Closed);
      EXPECT_EQ(file.setPosition(0), File::Closed);
      EXPECT_EQ(file.getSize(), 0u);
   }

   TEST_F(FileAccess, OpenModesOnMissingAndExistingFiles)
   {
      // One row is one open: the mode, whether "abcd" is there beforehand, and what must hold
      // afterwards. For example, Write on the existing file empties it and starts at 0, ReadWrite
      // keeps "abcd" and starts at 0, and WriteAppend keeps it and starts at 4.
      struct Case
      {
         File::AccessMode mode;
         bool exists;
         File::Status status;
         U32 capabilities;
         const char* contentsAfter; // nullptr: no file afterwards
         U32 position;
      };
      const Case cases[] = {
         {File::Read, false, File::IOError, 0, nullptr, 0},
         {File::Read, true, File::Ok, File::FileRead, "abcd", 0},
         {File::Write, false, File::Ok, File::FileWrite, "", 0},
         {File::Write, true, File::Ok, File::FileWrite, "", 0},
         {File::ReadWrite, false, File::Ok, File::FileRead | File::FileWrite, "", 0},
         {File::ReadWrite, true, File::Ok, File::FileRead | File::FileWrite, "abcd", 0},
         {File::WriteAppend, false, File::Ok, File::FileWrite, "", 0},
         {File::WriteAppend, true, File::Ok, File::FileWrite, "abcd", 4},
      };
      for (const Case& c : cases)
      {
         SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.exists ? " existing" : " missing"));
         // Removes what the row before left behind, so that a row for a missing file really starts
         // without one.
         std::filesystem::remove(path("f.bin"));
         if (c.exists)
         {
            writeFile("f.bin", "abcd");
         }
         File file;
         EXPECT_EQ(file.open(path("f.bin").c_str(), c.mode), c.status);
         EXPECT_EQ(file.getStatus(), c.status);
         EXPECT_EQ(file.getCapabilities(), c.capabilities);
         EXPECT_EQ(file.getPosition(), c.position);
         file.close();
         if (c.contentsAfter == nullptr)
         {
            // Opening a missing file for reading must not create it as a side effect.
            EXPECT_FALSE(std::filesystem::exists(path("f.bin")));
         }
         else
         {
            EXPECT_EQ(readFile("f.bin"), c.contentsAfter);
         }
      }
   }

   TEST_F(FileAccess, UnknownModeOpensNothing)
   {
      writeFile("f.bin", "abcd");
      File file;
      // The refusal has to come before the file is touched: the contents are compared below to
      // show that nothing was cut off.
      EXPECT_EQ(file.open(path("f.bin").c_str(), static_cast<File::AccessMode>(7)), File::UnknownError);
      EXPECT_EQ(file.getCapabilities(), 0u);
      EXPECT_EQ(readFile("f.bin"), "abcd");
   }

   TEST_F(FileAccess, DirectoriesAndPipesAreNotOpenedAsFiles)
   {
      std::filesystem::create_directories(path("folder"));
      // An ordinary blocking open of a pipe for only reading or only writing waits for the other
      // end, which nobody opens here. The test can finish only if File turns the pipe away without
      // such a wait.
      ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
      for (const char* name : {"folder", "pipe"})
      {
         for (File::AccessMode mode : {File::Read, File::Write, File::ReadWrite, File::WriteAppend})
         {
            File file;
            EXPECT_EQ(file.open(path(name).c_str(), mode), File::IOError) << name << " mode " << mode;
            EXPECT_EQ(file.getCapabilities(), 0u);
         }
      }
   }

   TEST_F(FileAccess, ShortReadReportsEndUntilRepositioned)
   {
      writeFile("f.bin", "wxyz");
      File file;
      ASSERT_EQ(file.open(path("f.bin").c_str(), File::Read), File::Ok);
      char buffer[10] = {};
      // Starts at a value no read here can give, which shows that read really sets the count.
      U32 count = 99;
      // Ten bytes are asked for and four exist, so the status is EOS although data was delivered.
      // A caller must go by the count and not take EOS to mean that nothing was read.
      EXPECT_EQ(file.read(10, buffer, &count), File::EOS);
      EXPECT_EQ(count, 4u);
      EXPECT_EQ(std::string(buffer, 4), "wxyz");

      EXPECT_EQ(file.read(10, buffer, &count), File::EOS);
      EXPECT_EQ(count, 0u);

      // A new position inside the data ends the EOS state. Two bytes read from position 1 are "xy"
      // and leave the position at 3.
      EXPECT_EQ(file.setPosition(1), File::Ok);
      EXPECT_EQ(file.read(2, buffer, &count), File::Ok);
      EXPECT_EQ(count, 2u);
      EXPECT_EQ(std::string(buffer, 2), "xy");
      EXPECT_EQ(file.getPosition(), 3u);
   }

   TEST_F(FileAccess, ZeroSizedReadAndWriteChangeNothing)
   {
      File file;
      ASSERT_EQ(file.open(path("f.bin").c_str(), File::ReadWrite), File::Ok);
      EXPECT_EQ(file.write(0, "x"), File::Ok);
      // With a size of 0 the buffer is not needed, so a null pointer is accepted, and the empty
      // file gives Ok and not EOS.
      EXPECT_EQ(file.read(0, nullptr), File::Ok);
      EXPECT_EQ(file.getSize(), 0u);
   }

   TEST_F(FileAccess, SetPositionAtOrPastTheEndGivesEndOfStream)
   {
      writeFile("f.bin", "abcd");
      File file;
      ASSERT_EQ(file.open(path("f.bin").c_str(), File::ReadWrite), File::Ok);
      // The data is four bytes long, so 3 is the last position that gives Ok. Position 4 is
      // already the end, and 9 is kept as asked although it lies five bytes beyond it.
      EXPECT_EQ(file.setPosition(3), File::Ok);
      EXPECT_EQ(file.setPosition(4), File::EOS);
      EXPECT_EQ(file.setPosition(9), File::EOS);
      EXPECT_EQ(file.getPosition(), 9u);
      // Writing is still allowed at the end of the data and moves it.
      EXPECT_EQ(file.write(1, "!"), File::Ok);
      // One byte written at position 9 makes the size 10. The skipped bytes 4 to 8 read as zeros,
      // which is why the expected text below is given with its length.
      EXPECT_EQ(file.getSize(), 10u);
      file.close();
      EXPECT_EQ(readFile("f.bin"), std::string("abcd\0\0\0\0\0!", 10));
   }

   TEST_F(FileAccess, WriteThenReadBackThroughReadWrite)
   {
      File file;
      ASSERT_EQ(file.open(path("f.bin").c_str(), File::ReadWrite), File::Ok);
      U32 written = 0;
      EXPECT_EQ(file.write(5, "hello", &written), File::Ok);
      EXPECT_EQ(written, 5u);
      EXPECT_EQ(file.getSize(), 5u);
      EXPECT_EQ(file.setPosition(1), File::Ok);
      // Overwrites the "e" in place; the rest of the text stays, so "hello" becomes "hallo".
      EXPECT_EQ(file.write(1, "a"), File::Ok);
      EXPECT_EQ(file.setPosition(0), File::Ok);
      char buffer[5];
      EXPECT_EQ(file.read(5, buffer), File::Ok);
      EXPECT_EQ(std::string(buffer, 5), "hallo");
   }

   TEST_F(FileAccess, AppendKeepsContentsAndAddsAtTheEnd)
   {
      writeFile("log.txt", "one\n");
      File file;
      ASSERT_EQ(file.open(path("log.txt").c_str(), File::WriteAppend), File::Ok);
      EXPECT_EQ(file.write(4, "two\n"), File::Ok);
      // The position counts from the start of the file: four bytes were there and four were added.
      EXPECT_EQ(file.getPosition(), 8u);
      file.close();
      EXPECT_EQ(readFile("log.txt"), "one\ntwo\n");
   }

   TEST_F(FileAccess, WritingAReadOnlyFileFailsAndStaysFailed)
   {
      writeFile("f.bin", "abcd");
      File file;
      ASSERT_EQ(file.open(path("f.bin").c_str(), File::Read), File::Ok);
      // The refused write puts the file into IOError. Reading and positioning, which the mode
      // would allow, then fail as well and the size reads 0, until close brings the status back to
      // Closed.
      EXPECT_EQ(file.write(1, "x"), File::IOError);
      char buffer[1];
      EXPECT_EQ(file.read(1, buffer), File::IOError);
      EXPECT_EQ(file.setPosition(0), File::IOError);
      EXPECT_EQ(file.getSize(), 0u);
      EXPECT_EQ(file.close(), File::Closed);
      EXPECT_EQ(readFile("f.bin"), "abcd");
   }

   TEST_F(FileAccess, ReopeningClosesThePreviousFile)
   {
      writeFile("a.txt", "aaa");
      writeFile("b.txt", "bb");
      File file;
      ASSERT_EQ(file.open(path("a.txt").c_str(), File::Read), File::Ok);
      ASSERT_EQ(file.open(path("b.txt").c_str(), File::Read), File::Ok);
      // Two bytes is the size of b.txt, where a.txt has three, so the second open has replaced the
      // first without a close in between.
      EXPECT_EQ(file.getSize(), 2u);
      EXPECT_EQ(file.close(), File::Closed);
      EXPECT_EQ(file.getStatus(), File::Closed);
      EXPECT_EQ(file.getCapabilities(), 0u);
   }
}
