#pragma once
// The record that ends a zip archive: where the central directory lies, how many records it
// holds, and the archive's comment.

#include "platform/types.h"

class Stream;

namespace Zip
{
   class EndOfCentralDir
   {
   public:
      static constexpr U32 Signature = 0x06054b50;
      // The record without its comment.
      static constexpr U32 RecordSize = 22;
      // The record is looked for only this far from the end of the archive.
      static constexpr U32 SearchWindow = 65536;

      EndOfCentralDir();
      ~EndOfCentralDir();
      EndOfCentralDir(const EndOfCentralDir&) = delete;
      EndOfCentralDir& operator=(const EndOfCentralDir&) = delete;

      // Leaves the stream at the start of the record. A record without a comment is tried first;
      // then, searching back through the last 64 KiB, the nearest record whose comment ends the
      // stream; failing that, the first signature of that window. On failure the stream goes back
      // to where it stood.
      bool findInStream(Stream* stream);
      // Reads the record and its comment from where the stream stands.
      bool read(Stream* stream);
      bool write(Stream* stream) const;
      // Forgets what a record read before held: no entries, no comment.
      void reset();

      // The comment as stored, terminated; it may hold zero bytes of its own (see mCommentSize).
      const char* getComment() const { return mComment ? mComment : ""; }

      U32 mHeaderSignature;
      U16 mDiskNum;
      U16 mStartCDDiskNum;
      U16 mNumEntriesInThisCD;
      U16 mTotalEntriesInCD;
      U32 mCDSize;
      U32 mCDOffset; // from the start of the archive
      U16 mCommentSize;
      char* mComment;
   };
}
