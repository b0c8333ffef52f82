/*
 * Converts a central directory record between memory and its disk form: 46 fixed bytes, then the
 * name, the extra field and the comment. Both directions go through a local byte buffer at
 * explicit offsets and leave the block shared with the local header to the base class. A
 * successful read ends right behind the comment, so repeated calls walk the directory record by
 * record.
 */
#include "core/zip/centralDir.h"

#include "core/littleEndian.h"
#include "core/stream.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

Zip::CentralDir::CentralDir()
    : mVersionMadeBy(0), mDiskNumStart(0), mInternalFileAttributes(0), mExternalFileAttributes(0),
      mLocalHeadOffset(0), mFileComment(nullptr), mInternalFlags(0)
{
   // The base constructor has just stored the local header's signature, so it is replaced here.
   mHeaderSignature = Signature;
}

Zip::CentralDir::~CentralDir()
{
   memFree(mFileComment);
}

bool Zip::CentralDir::read(Stream* stream)
{
   U8 record[RecordSize];
   if (!stream->read(RecordSize, record) || readLittleEndianU32(record) != Signature)
   {
      return false;
   }
   mHeaderSignature = Signature;
   mVersionMadeBy = readLittleEndianU16(record + 4);
   U16 nameLength = 0;
   U16 extraLength = 0;
   readSharedFields(record + 6, nameLength, extraLength);
   const U16 commentLength = readLittleEndianU16(record + 32);
   mDiskNumStart = readLittleEndianU16(record + 34);
   mInternalFileAttributes = readLittleEndianU16(record + 36);
   mExternalFileAttributes = readLittleEndianU32(record + 38);
   mLocalHeadOffset = readLittleEndianU32(record + 42);

   if (!readText(stream, nameLength, mFileName))
   {
      return false;
   }
   // The extra field is skipped without being parsed. The sum is 64-bit so that a position near 4
   // GiB plus the length fails the size check instead of wrapping round to a small position.
   const U64 commentStart = static_cast<U64>(stream->getPosition()) + extraLength;
   if (commentStart > stream->getStreamSize() || !stream->setPosition(static_cast<U32>(commentStart)) ||
       !readText(stream, commentLength, mFileComment))
   {
      return false;
   }
   if (mCompressMethod != Stored && mCompressedSize == 0 && mUncompressedSize == 0)
   {
      mCompressMethod = Stored;
   }
   return true;
}

bool Zip::CentralDir::write(Stream* stream) const
{
   const char* name = getFileName();
   const char* comment = getFileComment();
   const U32 nameLength = static_cast<U32>(strLength(name));
   const U32 commentLength = static_cast<U32>(strLength(comment));
   // Both lengths are stored in 16 bits. A longer text is refused before anything is written,
   // because the cast below would turn 65536 into 0.
   if (nameLength > U16_MAX || commentLength > U16_MAX)
   {
      return false;
   }
   U8 record[RecordSize];
   writeLittleEndianU32(record, Signature);
   writeLittleEndianU16(record + 4, mVersionMadeBy);
   writeSharedFields(record + 6, static_cast<U16>(nameLength));
   writeLittleEndianU16(record + 32, static_cast<U16>(commentLength));
   writeLittleEndianU16(record + 34, mDiskNumStart);
   writeLittleEndianU16(record + 36, mInternalFileAttributes);
   writeLittleEndianU32(record + 38, mExternalFileAttributes);
   writeLittleEndianU32(record + 42, mLocalHeadOffset);
   return stream->write(RecordSize, record) && (nameLength == 0 || stream->write(nameLength, name)) &&
          (commentLength == 0 || stream->write(commentLength, comment));
}
