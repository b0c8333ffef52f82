#pragma once
// The chunks of chunk files: simulation groups whose members are their child chunks. Each chunk
// class is known by a four-character code (FourCC, first character in the lowest byte) and the
// highest version of its data it reads; a file's records map back to classes by that code.

#include "sim/simGroup.h"

class AbstractClassRep;
class BitStream;
class Stream;

// A chunk without data of its own: it writes nothing and reads nothing.
class SimChunk : public SimGroup
{
   typedef SimGroup Parent;

public:
   ConsoleClass(SimChunk);

   // The FourCC of four characters, the first in the lowest byte.
   static constexpr U32 makeFourCC(char a, char b, char c, char d)
   {
      return U32(U8(a)) | U32(U8(b)) << 8 | U32(U8(c)) << 16 | U32(U8(d)) << 24;
   }

   virtual U32 getChunkFourCC() const;
   // The highest version of the data the class reads.
   virtual U32 getChunkVersion() const;
   // The record's data: dataLength bytes under stream, written in the record's version. False
   // when they do not hold what that version needs.
   virtual bool readChunk(BitStream& stream, U32 dataLength, U32 version, U32 crc, U32 fourCC);
   virtual void writeChunk(Stream& stream);
   // The FourCC's characters up to the first zero, interned case-sensitively.
   StringTableEntry getFourCCString() const;

   // The chunk class the first mapping of fourCC names, unregistered; an UnknownChunk, after a
   // warning, when no class reports it.
   static SimChunk* createChunkFromFourCC(U32 fourCC);
   // The chunk file's start-up builds the mappings from the classes, in class list order.
   static void clearChunkMappings();
   static void addChunkMapping(U32 fourCC, AbstractClassRep* classRep);
};

// A chunk holding one text.
class TextChunk : public SimChunk
{
   typedef SimChunk Parent;

public:
   ConsoleClass(TextChunk);
   static void initPersistFields();

   TextChunk();

   U32 getChunkFourCC() const override;
   U32 getChunkVersion() const override;
   // Version 2: the text as a long string whose limit comes first; version 1: a string of the
   // stream's own form. Read texts are interned ignoring case.
   bool readChunk(BitStream& stream, U32 dataLength, U32 version, U32 crc, U32 fourCC) override;
   // Always version 2.
   void writeChunk(Stream& stream) override;

   StringTableEntry getText() const { return mTextData; }
   void setText(const char* text);

private:
   StringTableEntry mTextData;
};

// What a record becomes when no class reads it: its FourCC is unmapped or its version is newer
// than its class reads. It keeps the record's data, FourCC and version, so a tree saved again
// writes the record back as it came.
class UnknownChunk : public SimChunk
{
   typedef SimChunk Parent;

public:
   ConsoleClass(UnknownChunk);

   ~UnknownChunk() override;

   // Before a record is read, those of SimChunk.
   U32 getChunkFourCC() const override;
   U32 getChunkVersion() const override;
   bool readChunk(BitStream& stream, U32 dataLength, U32 version, U32 crc, U32 fourCC) override;
   void writeChunk(Stream& stream) override;

   U32 getDataLength() const { return mDataLength; }
   const U8* getData() const { return mData; }

private:
   U8* mData = nullptr;
   U32 mDataLength = 0;
   U32 mFourCC = 0;
   U32 mVersion = 0;
   bool mHasRecord = false;
};
