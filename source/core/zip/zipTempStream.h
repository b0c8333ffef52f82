#pragma once
// The compressed data of one member written since its archive was opened, kept in a temporary
// file of its own until the archive is written again. The file is open while the member is
// written and while someone reads it; in between it stays closed, so an archive of thousands of
// new members holds no more descriptors than streams in use. The file is deleted with the stream.

#include "core/fileStream.h"

namespace Zip
{
   class CentralDir;

   class ZipTempStream : public FileStream
   {
   public:
      // The record is the archive's and outlives the stream.
      explicit ZipTempStream(CentralDir* header);
      ~ZipTempStream() override;

      // A fresh temporary file, open for reading and writing; false when none can be made.
      bool reopen();
      // Opens the written file again at its start for one more reader.
      bool openForReading();
      // One reader is done; the last closes the file.
      void closeReading();

      CentralDir* getHeader() const { return mHeader; }
      const char* getFileName() const { return mFileName; }

   private:
      void deleteFile();

      CentralDir* mHeader;
      char* mFileName; // owned, so the file can be deleted after the string table is gone
      U32 mReaders;
   };
}
