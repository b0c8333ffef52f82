/*
 * Computes the CRC-32 register over memory or a whole stream with a table built on first use. The
 * stream form reads block by block and hands the register from one block to the next.
 */
#include "core/crc.h"

#include "core/stream.h"

namespace
{
   constexpr U32 Polynomial = 0xEDB88320;
   constexpr U32 StreamBlockSize = 4096;

   U32 sTable[256];
   bool sTableBuilt = false;
}

void buildCRC32Table()
{
   for (U32 n = 0; n < 256; ++n)
   {
      U32 value = n;
      for (U32 bit = 0; bit < 8; ++bit)
      {
         value = (value & 1) ? (value >> 1) ^ Polynomial : value >> 1;
      }
      sTable[n] = value;
   }
   sTableBuilt = true;
}

U32 computeCRC32(const void* buffer, U32 length, U32 crc)
{
   if (!sTableBuilt)
   {
      buildCRC32Table();
   }
   const U8* bytes = static_cast<const U8*>(buffer);
   for (U32 i = 0; i < length; ++i)
   {
      // The register's low byte picks the entry, so bytes fed in several calls give the same
      // register as in one.
      crc = (crc >> 8) ^ sTable[(crc ^ bytes[i]) & 0xFF];
   }
   return crc;
}

U32 computeStreamCRC32(Stream* stream)
{
   U8 block[StreamBlockSize];
   U32 crc = CRC32InitialValue;
   stream->setPosition(0);
   U32 left = stream->getStreamSize();
   while (left != 0)
   {
      const U32 count = left < StreamBlockSize ? left : StreamBlockSize;
      if (!stream->read(count, block))
      {
         // A failed read ends the sum, which then covers only the blocks before it.
         break;
      }
      crc = computeCRC32(block, count, crc);
      left -= count;
   }
   stream->setPosition(0);
   return crc;
}
