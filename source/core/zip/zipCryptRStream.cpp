/*
 * Deciphers a zip member while it is read. Three running keys turn one cipher byte at a time into
 * plain text, and each plain byte changes the keys, so bytes can only be deciphered in order. The
 * password and the end position are set before attachStream, which runs the encryption header
 * through the keys. A read lets catchUp bring the keys to mPosition, then decipher does the work
 * and moves mKeyPosition along.
 */
#include "core/zip/zipCryptRStream.h"

#include "core/crc.h"
#include "platform/platformMemory.h"

namespace
{
   constexpr U32 InitialKeys[3] = {0x12345678, 0x23456789, 0x34567890};

   U32 crcStep(U32 crc, U8 byte)
   {
      return computeCRC32(&byte, 1, crc);
   }
}

ZipCryptRStream::ZipCryptRStream()
    : mStream(nullptr), mHeaderStart(0), mDataStart(0), mEndPosition(0), mPosition(0), mKeyPosition(0),
      mKeysInStep(false)
{
   memSet(mKeys, 0, sizeof(mKeys));
   memSet(mPasswordKeys, 0, sizeof(mPasswordKeys));
   setStatus(Closed);
}

ZipCryptRStream::~ZipCryptRStream()
{
   detachStream();
   memSet(mPasswordKeys, 0, sizeof(mPasswordKeys));
}

void ZipCryptRStream::setPassword(const char* password)
{
   memCopy(mKeys, InitialKeys, sizeof(mKeys));
   for (const char* c = password; *c; ++c)
   {
      updateKeys(static_cast<U8>(*c));
   }
   memCopy(mPasswordKeys, mKeys, sizeof(mKeys));
}

void ZipCryptRStream::updateKeys(U8 plain)
{
   mKeys[0] = crcStep(mKeys[0], plain);
   mKeys[1] = (mKeys[1] + (mKeys[0] & 0xFF)) * 134775813 + 1;
   mKeys[2] = crcStep(mKeys[2], static_cast<U8>(mKeys[1] >> 24));
}

U8 ZipCryptRStream::decryptByte() const
{
   // The product is at most 0xFFFF * 0xFFFE, which fits in 32 bits. With mKeys[2] at 0x34567890,
   // temp is 0x7892 and the result 0xAB.
   const U32 temp = (mKeys[2] | 2) & 0xFFFF;
   return static_cast<U8>((temp * (temp ^ 1)) >> 8);
}

bool ZipCryptRStream::attachStream(Stream* inner)
{
   if (!inner)
   {
      return false;
   }
   mStream = inner;
   mHeaderStart = inner->getPosition();
   mDataStart = mHeaderStart + EncryptionHeaderSize;
   // Added in 64 bits, as a start near the top of the U32 range would otherwise wrap and pass the
   // test.
   if (static_cast<U64>(mHeaderStart) + EncryptionHeaderSize > mEndPosition || !restart())
   {
      detachStream();
      return false;
   }
   mPosition = mDataStart;
   setStatus(Ok);
   return true;
}

void ZipCryptRStream::detachStream()
{
   mStream = nullptr;
   mKeysInStep = false;
   memSet(mKeys, 0, sizeof(mKeys));
   setStatus(Closed);
}

bool ZipCryptRStream::decipher(U32 size, U8* buffer)
{
   const bool moved = mStream->getStatus() != Ok || mStream->getPosition() != mKeyPosition;
   if (moved && !mStream->setPosition(mKeyPosition))
   {
      mKeysInStep = false;
      return false;
   }
   if (!mStream->read(size, buffer))
   {
      mKeysInStep = false;
      return false;
   }
   for (U32 i = 0; i < size; ++i)
   {
      // The keys advance on the plain byte, so the XOR has to come before updateKeys.
      buffer[i] ^= decryptByte();
      updateKeys(buffer[i]);
   }
   mKeyPosition += size;
   return true;
}

bool ZipCryptRStream::restart()
{
   memCopy(mKeys, mPasswordKeys, sizeof(mKeys));
   mKeyPosition = mHeaderStart;
   mKeysInStep = true;
   U8 header[EncryptionHeaderSize];
   return decipher(EncryptionHeaderSize, header);
}

bool ZipCryptRStream::catchUp()
{
   // For keys at 5112, a wanted position of 3112 and data starting at 112, restart puts the keys
   // back at 112 and the loop deciphers 1024, 1024 and 952 bytes to get there.
   if ((!mKeysInStep || mPosition < mKeyPosition) && !restart())
   {
      return false;
   }
   U8 block[SkipBlockSize];
   while (mKeyPosition < mPosition)
   {
      const U32 left = mPosition - mKeyPosition;
      if (!decipher(left < SkipBlockSize ? left : SkipBlockSize, block))
      {
         return false;
      }
   }
   return true;
}

bool ZipCryptRStream::read(U32 size, void* buffer)
{
   if (size == 0)
   {
      return true;
   }
   if (!mStream)
   {
      return false;
   }
   if (!catchUp())
   {
      setStatus(IOError);
      return false;
   }
   const U32 left = mEndPosition - mPosition;
   const U32 count = size < left ? size : left;
   if (count != 0 && !decipher(count, static_cast<U8*>(buffer)))
   {
      setStatus(mStream->getStatus() == Ok ? IOError : mStream->getStatus());
      return false;
   }
   mPosition = mKeyPosition;
   setStatus(count == size ? Ok : EOS);
   return count == size;
}

U32 ZipCryptRStream::getPosition() const
{
   return mStream ? mPosition : 0;
}

bool ZipCryptRStream::setPosition(U32 position)
{
   if (!mStream || position < mDataStart || position > mEndPosition)
   {
      return false;
   }
   mPosition = position;
   // Also clears EOS, so reading can go on after a step back.
   setStatus(Ok);
   return true;
}
