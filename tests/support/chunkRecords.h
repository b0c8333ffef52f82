#pragma once
// Builds chunk files byte by byte as the format lays them out, for tests and fuzz seeds: the
// magic "OCHK", the version word, then records of a header length byte, a bit-packed header and
// the data, each followed by its children.

#include "core/bitStream.h"
#include "core/crc.h"

#include <string>

namespace ChunkRecords
{
   inline std::string word(U32 value)
   {
      return std::string{char(value & 0xFF), char(value >> 8 & 0xFF), char(value >> 16 & 0xFF),
                         char(value >> 24 & 0xFF)};
   }

   inline std::string fileStart(U32 version = 2)
   {
      return "OCHK" + word(version);
   }

   // A flag for 0, else flags for 4, 8, 16 and 24 bits in turn, else 31 bits.
   inline void writeCount(BitStream& bits, U32 value)
   {
      if (bits.writeFlag(value == 0))
      {
         return;
      }
      const S32 widths[] = {4, 8, 16, 24};
      for (S32 width : widths)
      {
         if (bits.writeFlag(value < (1u << width)))
         {
            bits.writeInt(value, width);
            return;
         }
      }
      bits.writeInt(value, 31);
   }

   struct Header
   {
      U32 version;
      U32 dataLength;
      const char* fourCC;
      U32 childCount;
      U32 crc;
   };

   inline std::string header(const Header& fields)
   {
      U8 buffer[256] = {};
      BitStream bits(buffer, sizeof(buffer));
      writeCount(bits, fields.version);
      writeCount(bits, fields.dataLength);
      bits.writeString(fields.fourCC, 4);
      writeCount(bits, fields.childCount);
      bits.writeInt(fields.crc, 32);
      const U32 length = bits.getPosition();
      return std::string(1, char(length)) + std::string(reinterpret_cast<const char*>(buffer), length);
   }

   // A whole record head: the header over data, then the data; the children follow it.
   inline std::string record(U32 version, const char* fourCC, const std::string& data, U32 childCount)
   {
      const U32 crc = computeCRC32(data.data(), U32(data.size()));
      return header({version, U32(data.size()), fourCC, childCount, crc}) + data;
   }

   // The data a TextChunk writes: the length, then the text as a long string of that limit.
   inline std::string textData(const std::string& text)
   {
      return word(U32(text.size())) + word(U32(text.size())) + text;
   }
}
