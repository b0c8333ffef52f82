// A zip archive is outside input: opened from memory, its directory looked up by every member's
// name, and every member read whole, in small pieces and after seeks, with the decryption
// password of the seed archives set. Nothing may read outside the archive or fail to end.

#include "support/memoryStream.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "core/zip/centralDir.h"
#include "core/zip/zipArchive.h"
#include "core/zip/zipEntry.h"

#include <cstdint>
#include <string>

namespace
{
   // Deflate can multiply its input about a thousand times; reading stops well before.
   constexpr U32 ReadLimit = 1 << 22;

   void readMember(Stream* member)
   {
      static U8 buffer[4096];
      U32 total = 0;
      while (total < ReadLimit && member->read(sizeof(buffer), buffer))
      {
         total += sizeof(buffer);
      }
      const U32 size = member->getStreamSize();
      if (member->setPosition(size / 2))
      {
         member->read(7, buffer);
      }
      if (member->setPosition(0))
      {
         for (U32 i = 0; i < 64 && member->read(1, buffer); ++i)
         {
         }
      }
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool ready = []
   {
      StringTable::create();
      Con::setVariable("$Pref::Zip::Password", "fuzz");
      return true;
   }();
   (void)ready;

   MemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
   Zip::ZipArchive archive;
   archive.openArchive(&stream, File::Read);
   for (ZipEntry* entry : archive.getFileEntries())
   {
      archive.findEntry(entry->mHeader.getFileName());
      Stream* member = archive.openFileForRead(&entry->mHeader);
      if (member)
      {
         readMember(member);
         archive.closeFile(member);
      }
   }
   return 0;
}
