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

bool Zip::EndOfCentralDir::findInStream(Stream* stream)
{
   const U32 startPosition = stream->getPosition();
   const U32 size = stream->getStreamSize();
   if (size < RecordSize)
   {
      return false;
   }

   U32 signature = 0;
   const U32 withoutComment = size - RecordSize;
   if (stream->setPosition(withoutComment) && stream->readU32(&signature) && signature == Signature)
   {
      return stream->setPosition(withoutComment);
   }

   for (U32 position = size > SearchWindow ? size - SearchWindow : 0; position < size - 4; ++position)
   {
      if (!stream->setPosition(position))
      {
         break;
      }
      if (stream->readU32(&signature) && signature == Signature)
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
