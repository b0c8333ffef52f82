// The bit stream's readers on outside bytes, as a packet arrives: strings (Huffman-coded, raw
// and as the difference to the previous string), integers, flags, packed floats and vectors.
// Every text must stay inside its 256-byte buffer and be terminated, and no read may pass the
// packet. The same bytes, taken as texts, must also survive a write and a read unchanged.
#include "core/bitStream.h"
#include "math/mPoint.h"
#include "platform/platformString.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
   void checkText(const std::vector<char>& buffer)
   {
      if (std::memchr(buffer.data(), '\0', buffer.size()) == nullptr)
      {
         std::abort();
      }
   }

   void readAll(const std::vector<U8>& packet, U8 choices)
   {
      std::vector<U8> bytes(packet);
      BitStream stream(bytes.data(), static_cast<S32>(bytes.size()));
      std::vector<char> strings(BitStream::StringBufferSize, '\0');
      if (choices & 1)
      {
         stream.setStringBuffer(strings.data());
      }
      std::vector<char> text(BitStream::StringBufferSize);
      const U32 maxSteps = static_cast<U32>(bytes.size()) * 8 + 8;
      for (U32 step = 0; step < maxSteps && !stream.hasError(); ++step)
      {
         switch (((choices >> 1) + step) % 8)
         {
            case 0:
            case 1:
               stream.readString(text.data());
               checkText(text);
               checkText(strings);
               break;
            case 2:
               stream.readHuffString(text.data());
               checkText(text);
               break;
            case 3:
               stream.readInt(1 + static_cast<S32>(step % 32));
               break;
            case 4:
               stream.readFlag();
               stream.readFloat();
               break;
            case 5:
               stream.readSignedFloat(1 + static_cast<S32>(step % 16));
               break;
            case 6:
            {
               Point3F normal;
               stream.readNormalVector(&normal);
               break;
            }
            default:
            {
               U8 block[7];
               stream.read(sizeof(block), block);
               break;
            }
         }
         if (stream.getPosition() > bytes.size())
         {
            std::abort();
         }
      }
   }

   // Texts split at the zero bytes, written with and without the previous-string difference,
   // must read back as they went in (cut to 255 characters).
   void roundTrip(const std::vector<U8>& data)
   {
      std::vector<std::string> texts;
      std::string current;
      for (U8 byte : data)
      {
         if (byte == 0)
         {
            texts.push_back(current);
            current.clear();
         }
         else
         {
            current.push_back(static_cast<char>(byte));
         }
      }
      texts.push_back(current);

      for (bool shared : {false, true})
      {
         std::vector<char> writerStrings(BitStream::StringBufferSize, '\0');
         std::vector<char> readerStrings(BitStream::StringBufferSize, '\0');
         InfiniteBitStream writer;
         if (shared)
         {
            writer.setStringBuffer(writerStrings.data());
         }
         for (const std::string& t : texts)
         {
            writer.writeString(t.c_str());
         }
         writer.setPosition(0);
         if (shared)
         {
            writer.setStringBuffer(readerStrings.data());
         }
         std::vector<char> text(BitStream::StringBufferSize);
         for (const std::string& t : texts)
         {
            writer.readString(text.data());
            if (t.substr(0, 255) != text.data())
            {
               std::abort();
            }
         }
         if (writer.hasError())
         {
            std::abort();
         }
      }
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size < 1)
   {
      return 0;
   }
   const std::vector<U8> packet(data + 1, data + size);
   readAll(packet, data[0]);
   readAll(packet, static_cast<U8>(data[0] ^ 1));
   roundTrip(packet);
   return 0;
}
