#pragma once
// A stream over a byte buffer addressed bit by bit; it carries packets, packed datablocks and
// chunk headers. Bit n is bit (n mod 8) of byte n / 8, so values go least significant bit
// first. Besides bits, flags and integers it packs floats and unit vectors into few bits and
// sends strings Huffman-coded, optionally as the difference to the previous string.
//
// Nothing ever reads or writes outside the limits: an operation that would pass one sets the
// error flag, transfers nothing and leaves the position; reads then give false or zero.
// Callers test the error flag after reading a packet.

#include "core/stream.h"
#include "net/net.h"

class Point3F;

class BitStream : public Stream
{
public:
   // The string buffer of shared-prefix strings holds this many bytes.
   static constexpr U32 StringBufferSize = 256;
   static constexpr U32 MaxPacketSize = 1500;

   BitStream();
   BitStream(void* buffer, S32 size, S32 maxWriteSize = -1);

   // Starts over at bit 0 of buffer: reads may go up to size bytes, writes up to maxWriteSize
   // bytes (size when negative), so the buffer must hold the larger of the two. Clears the
   // error flag.
   void setBuffer(void* buffer, S32 size, S32 maxWriteSize = -1);
   // A caller's 256-byte buffer holding the previous string, terminated, or null. With it,
   // strings travel as the difference to the previous one; both ends of a connection must
   // use one or neither.
   void setStringBuffer(char* buffer);
   // The bytes left to read after the current byte position.
   S32 getReadByteSize() const;
   bool hasError() const { return mError; }
   // Past the stream's size: a packet writer stops adding records (the one it just wrote may
   // still run on up to the write limit).
   bool isFull() const { return mBitNum > mBufferSize * 8; }
   const U8* getBuffer() const { return mBuffer; }
   S32 getBitPosition() const { return mBitNum; }

   // The one packet stream, over the process's 1,500-byte packet buffer: reads may go up to
   // size bytes (0 or anything larger means 1,500), writes up to 1,500, from position 0.
   // Main thread only.
   static BitStream* getPacketStream(U32 size = 0);
   // Sends the bytes written to the packet stream so far as one datagram.
   static Net::Error sendPacketStream(const NetAddress* address);

   // Bit i of source (bit i mod 8 of byte i / 8) goes to the stream bit at the position + i.
   virtual void writeBits(S32 bitCount, const void* source);
   // Fills (bitCount + 7) / 8 whole bytes of destination from the position; the bits of the
   // last byte past bitCount are the stream's following bits (0 past the buffer's end).
   virtual void readBits(S32 bitCount, void* destination);
   // Returns value when the bit was written, false when the stream is full, so a caller can
   // write the data a flag guards only when the flag went out.
   virtual bool writeFlag(bool value);
   virtual bool readFlag();

   // The low bitCount bits of value; bitCount is 1 to 32.
   void writeInt(U32 value, S32 bitCount);
   U32 readInt(S32 bitCount);

   // A network class id of the class type and group (AbstractClassRep), in the bit width of
   // their table.
   void writeClassId(U32 classId, U32 classType, U32 classGroup);
   // The id, or -1 for one outside the table (or a read past the end).
   S32 readClassId(U32 classType, U32 classGroup);

   // A value from 0 to 1 in 6 bits.
   void writeFloat(F32 value);
   F32 readFloat();
   // A value from -1 to 1 in bitCount bits.
   void writeSignedFloat(F32 value, S32 bitCount);
   F32 readSignedFloat(S32 bitCount);
   // A unit vector as two angles in 9 and 8 bits.
   void writeNormalVector(const Point3F& vector);
   void readNormalVector(Point3F* vector);

   // A flag (Huffman-coded or raw), an 8-bit length and the characters: at most maxLength
   // (and never more than 255). Null writes the empty text.
   void writeHuffString(const char* text, U32 maxLength);
   // Into a buffer of 256 bytes, always terminated.
   void readHuffString(char* buffer);

   // Bytes as whole groups of 8 bits. Both return true: failures show in the error flag.
   bool read(U32 size, void* buffer) override;
   bool write(U32 size, const void* buffer) override;
   bool hasCapability(U32) const override { return true; }
   // The number of bytes touched: (bit position + 7) / 8.
   U32 getPosition() const override;
   // Moves to the start of byte position; false for a position beyond what a bit count holds.
   bool setPosition(U32 position) override;
   U32 getStreamSize() override;
   // Into a buffer of 256 bytes. A shared-prefix string that would not fit the string buffer
   // sets the error flag and keeps what fits.
   void readString(char* buffer) override;
   void writeString(const char* text, U32 maxLength = 255) override;

protected:
   // The largest buffer whose bit count a 32-bit position can address.
   static constexpr S32 MaxBufferSize = S32_MAX / 8;

   // Makes the buffer size the read and write limit, keeping the position.
   void setLimitsToBufferSize();

   U8* mBuffer;
   S32 mBitNum;
   S32 mBufferSize;
   bool mError;
   S32 mMaxReadBitNum;
   S32 mMaxWriteBitNum;
   char* mStringBuffer;
};

// A bit stream over a heap buffer of its own, grown before each packet is written.
class ResizeBitStream : public BitStream
{
public:
   // A buffer of twice the minimum free space.
   ResizeBitStream();
   ~ResizeBitStream() override;

   // Grows the buffer when fewer than the minimum free space bytes remain after the position.
   void ensureFreeSpace();

protected:
   // Reallocates the buffer to size bytes, the new bytes zeroed; false when size is beyond
   // what a bit position addresses, leaving the buffer as it was.
   bool resizeBuffer(S64 size);

   static constexpr S32 MinimumFreeSpace = 1500;
};

// A bit stream that grows whenever it is written, so writing never fails.
class InfiniteBitStream : public ResizeBitStream
{
public:
   // Grows the buffer to exactly position + minimum free space + extraBytes when it is smaller.
   void ensureSpace(U32 extraBytes);
   // Back to position 0.
   void reset();
   // Writes the bytes up to the position into stream.
   void writeToStream(Stream& stream);

   void writeBits(S32 bitCount, const void* source) override;
   bool writeFlag(bool value) override;
};
