#pragma once
// A record of the central directory at the end of a zip archive: the local header's fields and
// what only the directory holds, among them where the member's local header lies.

#include "core/zip/fileHeader.h"

namespace Zip
{
   class CentralDir : public FileHeader
   {
   public:
      static constexpr U32 Signature = 0x02014b50;
      // The fixed part of the record, before the file name.
      static constexpr U32 RecordSize = 46;

      // The member's state while its archive is open; never stored in the archive.
      enum InternalFlags
      {
         Dirty = BIT(0),       // new contents wait in a temporary stream
         Deleted = BIT(2),     // left out when the archive is written again
         OpenForWrite = BIT(3) // a stream is writing the new contents
      };

      CentralDir();
      ~CentralDir() override;

      // Reads one record and leaves the stream after it. A member that claims a method but has
      // no bytes at all is read as stored.
      bool read(Stream* stream) override;
      // Writes the record with its name and comment and no extra field.
      bool write(Stream* stream) const override;

      const char* getFileComment() const { return mFileComment ? mFileComment : ""; }

      U16 mVersionMadeBy;
      U16 mDiskNumStart;
      U16 mInternalFileAttributes;
      U32 mExternalFileAttributes;
      U32 mLocalHeadOffset; // from the start of the archive
      char* mFileComment;
      U32 mInternalFlags;
   };
}
