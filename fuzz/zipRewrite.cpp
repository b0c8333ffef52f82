// A zip archive changed in ReadWrite mode is outside input twice: its directory is read, and its
// local headers and data are read again when the archive is written anew. A member is deleted and
// one added; when the close reports success the new archive must read back with every member kept
// and the new one in place.

#include "console/console.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "core/zip/centralDir.h"
#include "core/zip/zipArchive.h"
#include "core/zip/zipEntry.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
   // The folder of the archive and of its temporary files, removed when the run ends.
   struct ScratchFolder
   {
      ScratchFolder()
      {
         char pattern[] = "/tmp/orbrix-fuzz-zip-XXXXXX";
         if (!mkdtemp(pattern))
         {
            abort();
         }
         path = pattern;
         setenv("TMPDIR", pattern, 1);
      }
      ~ScratchFolder() { rmdir(path.c_str()); }

      std::string path;
   };

   bool writeMember(Zip::ZipArchive& archive, const char* name, const char* text)
   {
      Stream* stream = archive.openFile(name, File::Write);
      if (!stream)
      {
         return false;
      }
      const bool written = stream->write(static_cast<U32>(std::string(text).size()), text);
      archive.closeFile(stream);
      return written;
   }

   void checkRewrite(const char* path)
   {
      Zip::ZipArchive archive;
      if (!archive.openArchiveFile(path, File::ReadWrite))
      {
         return;
      }
      if (!archive.getFileEntries().empty())
      {
         archive.deleteFile(archive.getFileEntries()[0]->mHeader.getFileName());
      }
      // Only a directory of that name in the archive refuses the new member.
      const bool added = writeMember(archive, "added-by-the-fuzzer.txt", "added");
      U32 kept = 0;
      for (const ZipEntry* entry : archive.getFileEntries())
      {
         kept += (entry->mHeader.mInternalFlags & Zip::CentralDir::Deleted) ? 0 : 1;
      }
      if (!archive.closeArchive())
      {
         return;
      }

      if (!archive.openArchiveFile(path, File::Read) || archive.getFileEntries().size() != kept)
      {
         abort();
      }
      if (added)
      {
         Stream* member = archive.openFile("added-by-the-fuzzer.txt", File::Read);
         char text[5];
         if (!member || !member->read(sizeof(text), text) || std::string(text, sizeof(text)) != "added")
         {
            abort();
         }
         archive.closeFile(member);
      }
      archive.closeArchive();
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool ready = []
   {
      StringTable::create();
      return true;
   }();
   (void)ready;
   static const ScratchFolder folder;
   const std::string path = folder.path + "/input.zip";
   FILE* file = fopen(path.c_str(), "wb");
   if (!file || fwrite(data, 1, size, file) != size || fclose(file) != 0)
   {
      abort();
   }

   checkRewrite(path.c_str());
   unlink(path.c_str());
   return 0;
}
