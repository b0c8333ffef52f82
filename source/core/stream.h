#pragma once
// The byte stream every reader and writer of the engine works through. A stream offers two
// primitives, read and write; values, strings, lines and colours are built on them here.
// Integers and floats travel as their little-endian bytes, one byte at a time.

#include "core/stringTable.h"
#include "platform/types.h"

class ColorF;
class ColorI;

class Stream
{
public:
   enum Status
   {
      Ok = 0,
      IOError = 1,     // a transfer failed, or a length prefix passed its limit
      EOS = 2,         // the end of the stream was reached
      IllegalCall = 3, // an operation the stream does not offer
      Closed = 4,
      UnknownError = 5
   };

   enum Capability
   {
      StreamWrite = BIT(0),
      StreamRead = BIT(1),
      StreamPosition = BIT(2)
   };

   Stream();
   virtual ~Stream() = default;
   Stream(const Stream&) = delete;
   Stream& operator=(const Stream&) = delete;

   // True when all size bytes were transferred. A read that meets the end delivers the bytes
   // that were there, sets EOS and returns false.
   virtual bool read(U32 size, void* buffer) = 0;
   virtual bool write(U32 size, const void* buffer) = 0;
   // True when the stream offers any of the bits.
   virtual bool hasCapability(U32 bits) const = 0;
   virtual U32 getPosition() const = 0;
   virtual bool setPosition(U32 position) = 0;
   virtual U32 getStreamSize() = 0;
   // A length byte and that many characters into a buffer of 256 bytes, always terminated.
   // Failures show only in the status.
   virtual void readString(char* buffer);
   // At most maxLength characters (and never more than 255) after a length byte.
   virtual void writeString(const char* text, U32 maxLength = 255);

   Status getStatus() const { return mStatus; }

   bool readU8(U8* value);
   bool readU16(U16* value);
   bool readU32(U32* value);
   bool readS32(S32* value);
   bool readF32(F32* value);
   bool readF64(F64* value);
   // Any non-zero byte is true.
   bool readBool(bool* value);
   bool writeU8(U8 value);
   bool writeU16(U16 value);
   bool writeU32(U32 value);
   bool writeS32(S32 value);
   bool writeF32(F32 value);
   bool writeF64(F64 value);
   bool writeBool(bool value);

   // readString, interned in the StringTable.
   StringTableEntry readSTString(bool caseSensitive = false);

   // A U32 length, then the characters. A stored length above maxLength sets IOError and reads
   // nothing more; buffer holds maxLength + 1 bytes and is always terminated.
   bool readLongString(U32 maxLength, char* buffer);
   // readLongString's check of a stored length: one above maxLength sets IOError and is refused.
   bool acceptLongStringLength(U32 length, U32 maxLength);
   bool writeLongString(U32 maxLength, const char* text);

   // Reads up to LF, dropping every CR; the LF is not stored. At most bufferSize - 1
   // characters are stored and the buffer is always terminated. A longer line is cut, and the
   // next call goes on with its next character.
   void readLine(char* buffer, U32 bufferSize);
   // The text followed by CR LF.
   bool writeLine(const char* text);

   // Four bytes: red, green, blue, alpha. True when all four were transferred.
   bool readColorI(ColorI* color);
   bool writeColorI(const ColorI& color);
   // As a ColorI, each channel scaled by 255.
   bool readColorF(ColorF* color);
   bool writeColorF(const ColorF& color);

   // Copies the rest of other (from its position to its end) into this stream.
   bool copyFrom(Stream* other);

protected:
   void setStatus(Status status) { mStatus = status; }

private:
   Status mStatus;
};
