#include "core/zip/endOfCentralDir.h"

#include "core/littleEndian.h"
#include "core/stream.h"
#include "core/zip/fileHeader.h"
#include "platform/platformMemory.h"

Zip::EndOfCentralDir::EndOfCentralDir()
    : mHeaderSignature(Signature), mDiskNum(0), mStartCDDiskNum(0), mNumEntriesInThisCD(0),
      mTotalEntriesInCD(0), mCDSize(0), mCDOffset(0), mCommentSize(0), mComment(nullptr)
{
}

Zip::EndOfCentralDir::~EndOfCentralDir()
{
   memFree(mComment);
}

namespace
{
   bool hasSignatureAt(Stream* stream, U32 position)
   {
      U32 signature = 0;
      return stream->setPosition(position) && stream->readU32(&signature) &&
             signature == Zip::EndOfCentralDir::Signature;
   }

   // The record whose comment ends exactly at the end of the stream.
   bool endsStreamAt(Stream* stream, U32 position, U32 size)
   {
      U16 commentSize = 0;
      return hasSignatureAt(stream, position) &&
             stream->setPosition(position + Zip::EndOfCentralDir::RecordSize - 2) &&
             stream->readU16(&commentSize) &&
             position + Zip::EndOfCentralDir::RecordSize + commentSize == size;
   }
}

bool Zip::EndOfCentralDir::findInStream(Stream* stream)
{
   const U32 startPosition = stream->getPosition();
   const U32 size = stream->getStreamSize();
   if (size < RecordSize)
   {
      return false;
   }

   const U32 withoutComment = size - RecordSize;
   if (hasSignatureAt(stream, withoutComment))
   {
      return stream->setPosition(withoutComment);
   }

   // Member data hold the signature too (a stored archive, or bytes copied from an older archive
   // when this one was written), and so may the comment: the record is the one whose comment ends
   // the archive, and the nearest to the end wins.
   const U32 windowStart = size > SearchWindow ? size - SearchWindow : 0;
   for (U32 position = withoutComment; position-- > windowStart;)
   {
      if (endsStreamAt(stream, position, size))
      {
         return stream->setPosition(position);
      }
   }
   // Bytes after the end record: the first signature of the window, as archives with trailing
   // bytes have always been read.
   for (U32 position = windowStart; position < size - 4; ++position)
   {
      if (hasSignatureAt(stream, position))
      {
         return stream->setPosition(position);
      }
   }
   stream->setPosition(startPosition);
   return false;
}

bool Zip::EndOfCentralDir::read(Stream* stream)
{
   U8 record[RecordSize];
   if (!stream->read(RecordSize, record) || readLittleEndianU32(record) != Signature)
   {
      return false;
   }
   const U16 commentSize = readLittleEndianU16(record + 20);
   if (!FileHeader::readText(stream, commentSize, mComment))
   {
      return false;
   }
   mHeaderSignature = Signature;
   mDiskNum = readLittleEndianU16(record + 4);
   mStartCDDiskNum = readLittleEndianU16(record + 6);
   mNumEntriesInThisCD = readLittleEndianU16(record + 8);
   mTotalEntriesInCD = readLittleEndianU16(record + 10);
   mCDSize = readLittleEndianU32(record + 12);
   mCDOffset = readLittleEndianU32(record + 16);
   mCommentSize = commentSize;
   return true;
}

bool Zip::EndOfCentralDir::write(Stream* stream) const
{
   U8 record[RecordSize];
   writeLittleEndianU32(record, Signature);
   writeLittleEndianU16(record + 4, mDiskNum);
   writeLittleEndianU16(record + 6, mStartCDDiskNum);
   writeLittleEndianU16(record + 8, mNumEntriesInThisCD);
   writeLittleEndianU16(record + 10, mTotalEntriesInCD);
   writeLittleEndianU32(record + 12, mCDSize);
   writeLittleEndianU32(record + 16, mCDOffset);
   writeLittleEndianU16(record + 20, mCommentSize);
   return stream->write(RecordSize, record) && (mCommentSize == 0 || stream->write(mCommentSize, mComment));
}

void Zip::EndOfCentralDir::reset()
{
   memFree(mComment);
   mComment = nullptr;
   mCommentSize = 0;
   mDiskNum = 0;
   mStartCDDiskNum = 0;
   mNumEntriesInThisCD = 0;
   mTotalEntriesInCD = 0;
   mCDSize = 0;
   mCDOffset = 0;
}
