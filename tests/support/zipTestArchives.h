/*
 * Builds zip images in memory and checks what readers make of them. A test fills Member values,
 * directly or through the two small makers, and buildArchive lays them out, keeping a second
 * string for the central directory that it appends once the local entries are written. The patch
 * helpers can then damage single fields of the finished bytes. Text and noise generators give
 * repeatable contents, readPieces drains a stream in small reads, and runTool starts an outside
 * program and waits for it. The fixture at the end ties a scratch folder to captured console
 * output.
 */
#pragma once
// Zip archives for the archive tests: made byte by byte here (for names, sizes and records no
// well-behaved tool writes) or by Debian's zip program, and a fixture with a scratch folder, the
// string table and the console's zip settings.

#include "support/consoleCapture.h"
#include "support/scratchFolder.h"

#include "console/console.h"
#include "console/scriptEvalState.h"
#include "core/crc.h"
#include "core/littleEndian.h"
#include "core/stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program; runTool passes it on so that the child inherits
// the test's environment.
extern char** environ;

namespace zipTest
{
   // One member of a made archive. The data are compressed as the method says unless raw
   // bytes are given; the sizes, CRC and method written can be forced.
   struct Member
   {
      std::string name;
      std::string data;
      // Only 8 makes buildArchive compress data; another value is written to the headers as it
      // stands, over uncompressed bytes.
      U16 method = 0;
      U16 flags = 0;
      std::string rawData;
      // A flag of its own, so that an empty rawData can also be asked for.
      bool useRawData = false;
      // While this is false the two sizes below are ignored and the real lengths are written.
      bool forceSizes = false;
      U32 compressedSize = 0;
      U32 uncompressedSize = 0;
      // Goes into the local header alone; the central record declares no extra field, so the two
      // lengths differ on purpose.
      std::string localExtra;
   };

   // Negative window bits make zlib leave out its own header and checksum, which is the bare
   // deflate stream a zip member holds.
   inline std::string deflateRaw(const std::string& data)
   {
      z_stream stream{};
      EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
      // deflateBound needs the initialised stream. Room for the worst case lets a single Z_FINISH
      // call end the stream, as the check below expects.
      std::string out(deflateBound(&stream, static_cast<uLong>(data.size())) + 16, '\0');
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
      stream.avail_in = static_cast<uInt>(data.size());
      stream.next_out = reinterpret_cast<Bytef*>(out.data());
      stream.avail_out = static_cast<uInt>(out.size());
      EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
      out.resize(stream.total_out);
      deflateEnd(&stream);
      return out;
   }

   // Takes a U32 so callers can pass lengths directly; only the low 16 bits are kept, so 65537 is
   // written as 1.
   inline void putU16(std::string& out, U32 value)
   {
      U8 bytes[2];
      writeLittleEndianU16(bytes, static_cast<U16>(value));
      out.append(reinterpret_cast<char*>(bytes), 2);
   }

   inline void putU32(std::string& out, U32 value)
   {
      U8 bytes[4];
      writeLittleEndianU32(bytes, value);
      out.append(reinterpret_cast<char*>(bytes), 4);
   }

   // Overwrites in place without growing the string: offset + 2 must not exceed its size.
   inline void patchU16(std::string& bytes, size_t offset, U16 value)
   {
      writeLittleEndianU16(reinterpret_cast<U8*>(bytes.data() + offset), value);
   }

   inline void patchU32(std::string& bytes, size_t offset, U32 value)
   {
      writeLittleEndianU32(reinterpret_cast<U8*>(bytes.data() + offset), value);
   }

   // The archive's bytes: local headers with data, the central directory, the end record.
   inline std::string buildArchive(const std::vector<Member>& members, const std::string& comment = "")
   {
      std::string out;
      std::string directory;
      for (const Member& member : members)
      {
         const std::string stored =
            member.useRawData ? member.rawData : (member.method == 8 ? deflateRaw(member.data) : member.data);
         // Taken over data even when rawData is written, so raw bytes match it only if they unpack
         // to data.
         const U32 crc = ~computeCRC32(member.data.data(), static_cast<U32>(member.data.size()));
         const U32 compressed = member.forceSizes ? member.compressedSize : static_cast<U32>(stored.size());
         const U32 uncompressed =
            member.forceSizes ? member.uncompressedSize : static_cast<U32>(member.data.size());
         // Must be read before the local header is appended, because the central record points at
         // that header's first byte.
         const U32 offset = static_cast<U32>(out.size());

         putU32(out, 0x04034b50);
         putU16(out, 20);
         putU16(out, member.flags);
         putU16(out, member.method);
         putU16(out, 0);
         // A packed DOS date: day 1 plus month 1 shifted left by 5 gives 0x21, with year 0. Plain
         // zero would mean month 0 and day 0.
         putU16(out, 0x21);
         putU32(out, crc);
         putU32(out, compressed);
         putU32(out, uncompressed);
         putU16(out, static_cast<U32>(member.name.size()));
         // The fixed part is 30 bytes, so with a 5-byte name and a 4-byte extra field the member's
         // data begin 39 bytes after offset.
         putU16(out, static_cast<U32>(member.localExtra.size()));
         out += member.name;
         out += member.localExtra;
         out += stored;

         putU32(directory, 0x02014b50);
         putU16(directory, 20);
         putU16(directory, 20);
         putU16(directory, member.flags);
         putU16(directory, member.method);
         putU16(directory, 0);
         putU16(directory, 0x21);
         putU32(directory, crc);
         putU32(directory, compressed);
         putU32(directory, uncompressed);
         putU16(directory, static_cast<U32>(member.name.size()));
         putU16(directory, 0);
         putU16(directory, 0);
         putU16(directory, 0);
         putU16(directory, 0);
         putU32(directory, 0);
         putU32(directory, offset);
         directory += member.name;
      }
      // Noted before the directory is appended, since the end record needs the place where the
      // directory starts.
      const U32 directoryOffset = static_cast<U32>(out.size());
      out += directory;
      putU32(out, 0x06054b50);
      putU16(out, 0);
      putU16(out, 0);
      // The count goes in twice, for this disk and for the whole archive, which are the same in a
      // single-disk archive.
      putU16(out, static_cast<U32>(members.size()));
      putU16(out, static_cast<U32>(members.size()));
      putU32(out, static_cast<U32>(directory.size()));
      putU32(out, directoryOffset);
      putU16(out, static_cast<U32>(comment.size()));
      out += comment;
      return out;
   }

   inline Member stored(const std::string& name, const std::string& data)
   {
      Member member;
      member.name = name;
      member.data = data;
      return member;
   }

   inline Member deflated(const std::string& name, const std::string& data)
   {
      Member member = stored(name, data);
      member.method = 8;
      return member;
   }

   // Text that compresses, long enough to need several input buffers and output pieces.
   inline std::string sampleText(U32 size, U32 seed = 1)
   {
      std::string text;
      U32 state = seed;
      while (text.size() < size)
      {
         state = state * 1103515245 + 12345;
         text += "line " + std::to_string((state >> 16) % 1000) + " of the sample;\n";
      }
      // Cuts the last line wherever size falls, so the text may end in mid-line.
      text.resize(size);
      return text;
   }

   // Bytes that do not compress.
   inline std::string noise(U32 size, U32 seed = 7)
   {
      std::string bytes(size, '\0');
      U32 state = seed;
      for (char& byte : bytes)
      {
         state = state * 1664525 + 1013904223;
         // The top byte is used because the low bits of such a generator repeat after short
         // periods.
         byte = static_cast<char>(state >> 24);
      }
      return bytes;
   }

   // Reads the whole member in pieces; whatever came, even when a read failed.
   inline std::string readPieces(Stream* stream, U32 pieceSize)
   {
      std::string result;
      std::string piece(pieceSize, '\0');
      const U32 size = stream->getStreamSize();
      while (result.size() < size)
      {
         // The last piece is shortened to what is left: 10 bytes in pieces of 4 are read as 4, 4
         // and 2. pieceSize must be above 0 for the loop to advance.
         const U32 count = std::min<U32>(pieceSize, size - static_cast<U32>(result.size()));
         const U32 before = stream->getPosition();
         const bool ok = stream->read(count, piece.data());
         // Counts by how far the position moved, so the bytes delivered before a failure are kept
         // too.
         result.append(piece.data(), std::min<U32>(count, stream->getPosition() - before));
         if (!ok)
         {
            break;
         }
      }
      return result;
   }

   // Runs a program found on the path in the current directory; true when it exits with 0. Its
   // standard output and error go to output when given.
   inline bool runTool(std::vector<std::string> arguments, std::string* output = nullptr)
   {
      // The pointers lead into this call's own copies of the strings, which stay alive until the
      // child has been waited for.
      std::vector<char*> argv;
      for (std::string& argument : arguments)
      {
         argv.push_back(argument.data());
      }
      argv.push_back(nullptr);
      char outputPath[] = "/tmp/orbrix-tool-XXXXXX";
      const int outputFile = mkstemp(outputPath);
      if (outputFile < 0)
      {
         return false;
      }
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_adddup2(&actions, outputFile, STDOUT_FILENO);
      posix_spawn_file_actions_adddup2(&actions, outputFile, STDERR_FILENO);
      pid_t child = 0;
      const bool started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
      posix_spawn_file_actions_destroy(&actions);
      int status = 0;
      // The child is waited for only if it started, and death by a signal counts as failure.
      // Waiting first also means its output is complete when the file is read below.
      const bool succeeded =
         started && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
      close(outputFile);
      if (output)
      {
         std::ifstream stream(outputPath, std::ios::binary);
         output->assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
      }
      unlink(outputPath);
      return succeeded;
   }

   // Runs Debian's zip in the current directory; true when it succeeded.
   inline bool runZip(std::vector<std::string> arguments)
   {
      // Callers pass only what follows the options: {"a.zip", "b"} runs as zip -q a.zip b.
      arguments.insert(arguments.begin(), {"zip", "-q"});
      return runTool(arguments);
   }

   class ZipArchiveTest : public ScratchFolder
   {
   protected:
      // What the console prints during the test.
      ConsoleCapture mConsole;

      void SetUp() override
      {
         ScratchFolder::SetUp();
         // Comes after the base set-up, so lines printed during that do not count as the test's
         // own.
         mConsole.clear();
      }

      void TearDown() override
      {
         // gEvalState is shared by the whole program, so script globals set in one test would
         // otherwise reach the next.
         gEvalState.globalVars.reset();
         ScratchFolder::TearDown();
      }

      // Compares whole lines, so a part of a printed line does not match.
      bool printed(const std::string& line) const
      {
         const std::vector<std::string> lines = mConsole.texts();
         return std::find(lines.begin(), lines.end(), line) != lines.end();
      }
   };
}
