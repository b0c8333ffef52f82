/*
 * Composes typed values, text and colours from the virtual read and write of a derived class.
 * Numbers and bools pass through readLittleEndian and writeLittleEndian, which shift bytes and so
 * give the same stored form on any machine. Text has two counted forms, one with a length byte and
 * one with a 32-bit length and a limit from the caller, besides plain lines. Methods with a bool
 * result report a failed transfer there; the others leave it to the status, which derived classes
 * set through setStatus.
 */
#include "core/stream.h"

#include "math/color.h"
#include "platform/platformAssert.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <bit>

namespace
{
   // The largest length that fits the single length byte of a short string.
   constexpr U32 ShortStringLimit = 255;
   constexpr U32 CopyBlockSize = 1024;

   // Reads an unsigned integer from its little-endian bytes. Bytes a failed read did not
   // deliver count as 0, so the value is defined either way.
   template<typename T>
   bool readLittleEndian(Stream& stream, T* value)
   {
      U8 bytes[sizeof(T)] = {};
      const bool ok = stream.read(sizeof(T), bytes);
      T result = 0;
      for (U32 i = 0; i < sizeof(T); ++i)
      {
         // The bytes 0x34, 0x12 become 0x34 | 0x12 << 8 = 0x1234. The inner cast widens the byte
         // first, because a U64 needs shifts of up to 56 bits.
         result |= static_cast<T>(static_cast<T>(bytes[i]) << (8 * i));
      }
      *value = result;
      return ok;
   }

   template<typename T>
   bool writeLittleEndian(Stream& stream, T value)
   {
      U8 bytes[sizeof(T)];
      for (U32 i = 0; i < sizeof(T); ++i)
      {
         // The cast keeps the low eight bits: 0x1234 gives 0x34 and then 0x12.
         bytes[i] = static_cast<U8>(value >> (8 * i));
      }
      return stream.write(sizeof(T), bytes);
   }

   U32 minU32(U32 a, U32 b)
   {
      return b < a ? b : a;
   }
}

// A stream counts as closed until its derived class sets another status.
Stream::Stream() : mStatus(Closed) {}

bool Stream::readU8(U8* value)
{
   return readLittleEndian(*this, value);
}

bool Stream::readU16(U16* value)
{
   return readLittleEndian(*this, value);
}

bool Stream::readU32(U32* value)
{
   return readLittleEndian(*this, value);
}

bool Stream::readS32(S32* value)
{
   U32 bits;
   const bool ok = readLittleEndian(*this, &bits);
   *value = static_cast<S32>(bits);
   return ok;
}

bool Stream::readF32(F32* value)
{
   U32 bits;
   const bool ok = readLittleEndian(*this, &bits);
   *value = std::bit_cast<F32>(bits);
   return ok;
}

bool Stream::readF64(F64* value)
{
   U64 bits;
   const bool ok = readLittleEndian(*this, &bits);
   *value = std::bit_cast<F64>(bits);
   return ok;
}

bool Stream::readBool(bool* value)
{
   // Read as a U8 because a byte such as 2 is no valid value for a bool object.
   U8 byte;
   const bool ok = readLittleEndian(*this, &byte);
   *value = byte != 0;
   return ok;
}

bool Stream::writeU8(U8 value)
{
   return writeLittleEndian(*this, value);
}

bool Stream::writeU16(U16 value)
{
   return writeLittleEndian(*this, value);
}

bool Stream::writeU32(U32 value)
{
   return writeLittleEndian(*this, value);
}

bool Stream::writeS32(S32 value)
{
   return writeLittleEndian(*this, static_cast<U32>(value));
}

bool Stream::writeF32(F32 value)
{
   return writeLittleEndian(*this, std::bit_cast<U32>(value));
}

bool Stream::writeF64(F64 value)
{
   return writeLittleEndian(*this, std::bit_cast<U64>(value));
}

bool Stream::writeBool(bool value)
{
   return writeLittleEndian(*this, static_cast<U8>(value ? 1 : 0));
}

void Stream::readString(char* buffer)
{
   U8 length = 0;
   // A length that cannot be read comes out as 0 and gives the empty text. One byte limits the
   // text to 255 characters, so with the terminator at most 256 bytes of the buffer are written.
   readU8(&length);
   // Characters a failed read does not deliver stay 0, which ends the text there.
   memSet(buffer, 0, length + 1);
   if (length != 0)
   {
      read(length, buffer);
   }
}

void Stream::writeString(const char* text, U32 maxLength)
{
   // The smallest of the three limits wins, so the length fits its byte: 300 characters with a
   // maxLength of 1000 are cut to 255. A null text is stored as length 0.
   const U32 length =
      text ? minU32(minU32(static_cast<U32>(strLength(text)), maxLength), ShortStringLimit) : 0;
   writeU8(static_cast<U8>(length));
   if (length != 0)
   {
      write(length, text);
   }
}

StringTableEntry Stream::readSTString(bool caseSensitive)
{
   char buffer[ShortStringLimit + 1];
   readString(buffer);
   return StringTable::insert(buffer, caseSensitive);
}

bool Stream::readLongString(U32 maxLength, char* buffer)
{
   U32 length;
   if (!readU32(&length))
   {
      buffer[0] = '\0';
      return false;
   }
   if (!acceptLongStringLength(length, maxLength))
   {
      return false;
   }
   // The zeros reach one byte past the text, so a read that delivers only part of it still leaves
   // a terminated string.
   memSet(buffer, 0, static_cast<dsize_t>(length) + 1);
   return length == 0 || read(length, buffer);
}

bool Stream::acceptLongStringLength(U32 length, U32 maxLength)
{
   if (length > maxLength)
   {
      // No transfer failed here, so the status has to be set by hand for callers that look at it
      // later.
      setStatus(IOError);
      return false;
   }
   return true;
}

bool Stream::writeLongString(U32 maxLength, const char* text)
{
   // The prefix holds the length after the cut: "hello" with a maxLength of 3 is stored as 3 and
   // "hel".
   const U32 length = text ? minU32(static_cast<U32>(strLength(text)), maxLength) : 0;
   if (!writeU32(length))
   {
      return false;
   }
   return length == 0 || write(length, text);
}

void Stream::readLine(char* buffer, U32 bufferSize)
{
   AssertFatal(bufferSize > 1, "Stream::readLine - the buffer has no room for a character.");
   const U32 limit = bufferSize - 1;
   U32 count = 0;
   // Tells a line that ended from one that filled the buffer, since only the second needs the
   // look-ahead below.
   bool lineEnded = false;
   while (count < limit)
   {
      U8 c;
      if (!readU8(&c) || getStatus() == EOS || c == '\n')
      {
         lineEnded = true;
         break;
      }
      if (c != '\r')
      {
         buffer[count++] = static_cast<char>(c);
      }
   }
   buffer[count] = '\0';

   // The buffer is full. The line may end right here: then its LF is taken too, so that the
   // next call does not see an empty line. Any other character is given back for the next
   // call; a stream that cannot step back is not read ahead at all.
   if (lineEnded || !hasCapability(StreamPosition))
   {
      return;
   }
   // With a bufferSize of 4, "abc" fills the buffer. If CR LF follows, both are taken and the next
   // call starts on the next line; if "d" follows, it is read, given back and read again by the
   // next call.
   U8 c;
   do
   {
      if (!readU8(&c) || getStatus() == EOS)
      {
         return;
      }
   } while (c == '\r');
   if (c != '\n')
   {
      // Only the last character goes back. CRs skipped before it stay consumed, as the loop above
      // would have dropped them too.
      setPosition(getPosition() - 1);
   }
}

bool Stream::writeLine(const char* text)
{
   const U32 length = static_cast<U32>(strLength(text));
   if (length != 0 && !write(length, text))
   {
      return false;
   }
   return write(2, "\r\n");
}

bool Stream::readColorI(ColorI* color)
{
   // Channels that a short read does not deliver stay 0.
   U8 bytes[4] = {};
   const bool ok = read(4, bytes);
   *color = ColorI(bytes[0], bytes[1], bytes[2], bytes[3]);
   return ok;
}

bool Stream::writeColorI(const ColorI& color)
{
   const U8 bytes[4] = {color.red, color.green, color.blue, color.alpha};
   return write(4, bytes);
}

bool Stream::readColorF(ColorF* color)
{
   // The colour passes through eight bits per channel, so a ColorF written and read again comes
   // back rounded to those steps.
   ColorI bytes;
   const bool ok = readColorI(&bytes);
   color->setFromColorI(bytes);
   return ok;
}

bool Stream::writeColorF(const ColorF& color)
{
   return writeColorI(ColorI::fromColorF(color));
}

bool Stream::copyFrom(Stream* other)
{
   U8 block[CopyBlockSize];
   const U32 size = other->getStreamSize();
   const U32 position = other->getPosition();
   // A position beyond the end leaves nothing to copy, where a plain subtraction would wrap to a
   // huge count.
   U32 left = position < size ? size - position : 0;
   while (left != 0 && other->getStatus() != EOS)
   {
      // Asking for no more than is left keeps the last read from running into the end: 2500 bytes
      // go as 1024, 1024 and 452.
      const U32 count = minU32(left, CopyBlockSize);
      // When the read fails its block is not written, but blocks copied earlier stay in this
      // stream.
      if (!other->read(count, block) || !write(count, block))
      {
         return false;
      }
      left -= count;
   }
   return true;
}
