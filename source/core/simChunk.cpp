/*
 * Turns four-character codes into chunk objects and moves each chunk's data in and out of a
 * stream. The mappings have to be added before createChunkFromFourCC can find a class; readChunk
 * then fills the new object from its record. writeChunk puts out the data alone, while the code
 * and version come from getChunkFourCC and getChunkVersion. An UnknownChunk answers these two with
 * what its record carried.
 */
#include "core/simChunk.h"

#include "console/console.h"
#include "console/consoleObject.h"
#include "core/bitStream.h"
#include "core/tVector.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

ImplementConsoleClass(SimChunk) ImplementConsoleClass(TextChunk) ImplementConsoleClass(UnknownChunk)

   namespace
{
   struct ChunkMapping
   {
      U32 fourCC;
      AbstractClassRep* classRep;
   };

   // Searched from the front, so of two entries with the same code the one added first wins.
   Vector<ChunkMapping> gChunkMappings;
}

// ---- SimChunk -----------------------------------------------------------------------------------

U32 SimChunk::getChunkFourCC() const
{
   return makeFourCC('S', 'C', 'H', 'K');
}

U32 SimChunk::getChunkVersion() const
{
   return 1;
}

bool SimChunk::readChunk(BitStream&, U32, U32, U32, U32)
{
   // Succeeds without touching the stream, so data the record does hold stays unread.
   return true;
}

void SimChunk::writeChunk(Stream&) {}

StringTableEntry SimChunk::getFourCCString() const
{
   const U32 fourCC = getChunkFourCC();
   // Takes the lowest byte first, the reverse of makeFourCC: 0x4B484353 gives 0x53, 0x43, 0x48,
   // 0x4B, which is "SCHK".
   const char text[5] = {char(fourCC & 0xFF), char(fourCC >> 8 & 0xFF), char(fourCC >> 16 & 0xFF),
                         char(fourCC >> 24 & 0xFF), '\0'};
   return StringTable::insert(text, true);
}

SimChunk* SimChunk::createChunkFromFourCC(U32 fourCC)
{
   for (const ChunkMapping& mapping : gChunkMappings)
   {
      if (mapping.fourCC == fourCC)
      {
         // The cast is unchecked, so a mapped class has to derive from SimChunk.
         return static_cast<SimChunk*>(mapping.classRep->create());
      }
   }
   Con::warn("SimChunk::createChunkFromFourCC - encountered unknown fourCC '%c%c%c%c'",
             char(fourCC >> 24 & 0xFF), char(fourCC >> 16 & 0xFF), char(fourCC >> 8 & 0xFF),
             char(fourCC & 0xFF));
   return new UnknownChunk;
}

void SimChunk::clearChunkMappings()
{
   gChunkMappings.clear();
}

void SimChunk::addChunkMapping(U32 fourCC, AbstractClassRep* classRep)
{
   gChunkMappings.push_back({fourCC, classRep});
}

// ---- TextChunk ----------------------------------------------------------------------------------

TextChunk::TextChunk() : mTextData(StringTable::insert("")) {}

void TextChunk::initPersistFields()
{
   Parent::initPersistFields();
   addField("textData", TypeString, Offset(mTextData, TextChunk));
}

U32 TextChunk::getChunkFourCC() const
{
   return makeFourCC('T', 'E', 'X', 'T');
}

U32 TextChunk::getChunkVersion() const
{
   return 2;
}

bool TextChunk::readChunk(BitStream& stream, U32 dataLength, U32 version, U32, U32)
{
   if (version == 1)
   {
      mTextData = stream.readSTString();
      return !stream.hasError();
   }
   if (version != 2)
   {
      return true;
   }
   U32 limit;
   // The text cannot be longer than the data that holds it.
   if (!stream.readU32(&limit) || limit > dataLength)
   {
      return false;
   }
   char* text = static_cast<char*>(memAlloc(limit + 1));
   const bool read = stream.readLongString(limit, text) && !stream.hasError();
   // A failed read keeps the text the chunk had before.
   if (read)
   {
      mTextData = StringTable::insert(text);
   }
   memFree(text);
   return read;
}

void TextChunk::writeChunk(Stream& stream)
{
   // The length goes out twice, first as the limit readChunk asks for and then as
   // writeLongString's own prefix: "abc" takes 4 + 4 + 3 = 11 bytes.
   const U32 length = U32(strLength(mTextData));
   stream.writeU32(length);
   stream.writeLongString(length, mTextData);
}

void TextChunk::setText(const char* text)
{
   mTextData = StringTable::insert(text);
}

// ---- UnknownChunk -------------------------------------------------------------------------------

UnknownChunk::~UnknownChunk()
{
   memFree(mData);
}

U32 UnknownChunk::getChunkFourCC() const
{
   // A flag decides, not a zero test, because a record may itself carry the code 0.
   return mHasRecord ? mFourCC : Parent::getChunkFourCC();
}

U32 UnknownChunk::getChunkVersion() const
{
   return mHasRecord ? mVersion : Parent::getChunkVersion();
}

bool UnknownChunk::readChunk(BitStream& stream, U32 dataLength, U32 version, U32, U32 fourCC)
{
   // Drops the data of an earlier read, which the next assignment would otherwise leak.
   memFree(mData);
   // An empty record still gets a block of one byte, while mDataLength stays 0 and writeChunk puts
   // out nothing.
   mData = static_cast<U8*>(memAlloc(dataLength != 0 ? dataLength : 1));
   mDataLength = dataLength;
   mFourCC = fourCC;
   mVersion = version;
   // Set before the read is tried, so even after a failed read the chunk reports the record's code
   // and version.
   mHasRecord = true;
   return stream.read(dataLength, mData) && !stream.hasError();
}

void UnknownChunk::writeChunk(Stream& stream)
{
   if (mDataLength != 0)
   {
      stream.write(mDataLength, mData);
   }
}
