/*
 * Reads and writes local headers, and supplies what the central directory record reuses: the block
 * of shared fields and the text reader. A read takes the fixed 30 bytes, the name and then the
 * extra fields, each step starting where the one before left the stream. The header owns its name
 * and its extra field readers, and reading again replaces both.
 */
#include "core/zip/fileHeader.h"

#include "core/littleEndian.h"
#include "core/stream.h"
#include "core/zip/extraField.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

Zip::FileHeader::FileHeader()
    : mHeaderSignature(Signature), mExtractVersion(DefaultExtractVersion), mFlags(0), mCompressMethod(0),
      mModTime(0), mModDate(0), mCRC32(0), mCompressedSize(0), mUncompressedSize(0), mFileName(nullptr)
{
}

Zip::FileHeader::~FileHeader()
{
   memFree(mFileName);
   freeExtraFields();
}

void Zip::FileHeader::setFileName(const char* name)
{
   // The old name is freed before the copy is made, so name must not point into the text this
   // header already owns.
   memFree(mFileName);
   mFileName = strDuplicate(name);
}

bool Zip::FileHeader::readText(Stream* stream, U32 length, char*& text)
{
   // One byte more than the length holds the terminator, so a length of 0 still gives an owned,
   // empty text. The callers pass 16-bit lengths, so the addition cannot wrap.
   char* copy = static_cast<char*>(memAlloc(length + 1));
   if (length != 0 && !stream->read(length, copy))
   {
      memFree(copy);
      return false;
   }
   copy[length] = '\0';
   memFree(text);
   text = copy;
   return true;
}

bool Zip::FileHeader::read(Stream* stream)
{
   U8 record[RecordSize];
   if (!stream->read(RecordSize, record) || readLittleEndianU32(record) != Signature)
   {
      return false;
   }
   mHeaderSignature = Signature;
   U16 nameLength = 0;
   U16 extraLength = 0;
   readSharedFields(record + 4, nameLength, extraLength);
   return readText(stream, nameLength, mFileName) && readExtraFields(stream, extraLength);
}

bool Zip::FileHeader::write(Stream* stream) const
{
   const char* name = getFileName();
   const U32 nameLength = static_cast<U32>(strLength(name));
   if (nameLength > U16_MAX)
   {
      return false;
   }
   U8 record[RecordSize];
   writeLittleEndianU32(record, Signature);
   writeSharedFields(record + 4, static_cast<U16>(nameLength));
   return stream->write(RecordSize, record) && (nameLength == 0 || stream->write(nameLength, name));
}

// Offsets count from the version field, and the block is 26 bytes long. It starts at byte 4 of a
// local header and ends at 30, the record size; in a directory record it starts at 6, so the
// comment length follows at 32.
void Zip::FileHeader::readSharedFields(const U8* fields, U16& nameLength, U16& extraLength)
{
   mExtractVersion = readLittleEndianU16(fields);
   mFlags = readLittleEndianU16(fields + 2);
   mCompressMethod = readLittleEndianU16(fields + 4);
   mModTime = readLittleEndianU16(fields + 6);
   mModDate = readLittleEndianU16(fields + 8);
   mCRC32 = readLittleEndianU32(fields + 10);
   mCompressedSize = readLittleEndianU32(fields + 14);
   mUncompressedSize = readLittleEndianU32(fields + 18);
   nameLength = readLittleEndianU16(fields + 22);
   extraLength = readLittleEndianU16(fields + 24);
}

void Zip::FileHeader::writeSharedFields(U8* fields, U16 nameLength) const
{
   writeLittleEndianU16(fields, mExtractVersion);
   writeLittleEndianU16(fields + 2, mFlags);
   writeLittleEndianU16(fields + 4, mCompressMethod);
   writeLittleEndianU16(fields + 6, mModTime);
   writeLittleEndianU16(fields + 8, mModDate);
   writeLittleEndianU32(fields + 10, mCRC32);
   writeLittleEndianU32(fields + 14, mCompressedSize);
   writeLittleEndianU32(fields + 18, mUncompressedSize);
   writeLittleEndianU16(fields + 22, nameLength);
   writeLittleEndianU16(fields + 24, 0);
}

bool Zip::FileHeader::readExtraFields(Stream* stream, U32 length)
{
   freeExtraFields();
   const U32 start = stream->getPosition();
   const U64 end = static_cast<U64>(start) + length;
   if (end > stream->getStreamSize())
   {
      return false;
   }
   // Each field is a U16 id and a U16 size before its data. Fewer than four bytes left over are
   // padding, which some writers leave.
   U64 position = start;
   // With a length of 11 and a first field of 4 data bytes, that field takes 8 bytes. The 3 left
   // over cannot hold another id and size, so the loop stops and the last seek skips them.
   while (position + 4 <= end)
   {
      U8 field[4];
      if (!stream->read(sizeof(field), field))
      {
         return false;
      }
      const U16 id = readLittleEndianU16(field);
      const U16 size = readLittleEndianU16(field + 2);
      const U64 dataStart = position + 4;
      if (dataStart + size > end)
      {
         return false;
      }
      if (ExtraField* reader = ExtraField::create(id))
      {
         if (reader->read(stream, size))
         {
            mExtraFields.push_back(reader);
         }
         else
         {
            // A reader that rejects its data is dropped, but the header as a whole still reads
            // successfully.
            delete reader;
         }
      }
      // The next field is found from the stored size and not from where the stream stands, so a
      // reader may consume too little or too much, and a field without a reader is stepped over.
      position = dataStart + size;
      if (!stream->setPosition(static_cast<U32>(position)))
      {
         return false;
      }
   }
   return stream->setPosition(static_cast<U32>(end));
}

void Zip::FileHeader::freeExtraFields()
{
   for (ExtraField* field : mExtraFields)
   {
      delete field;
   }
   mExtraFields.clear();
}
