// The stream's text readers on outside bytes: lines, short strings and length-checked long
// strings, on a stream that can step back, on one that cannot, and through a window. Every
// text must stay inside its buffer and be terminated there.
#include "support/memoryStream.h"

#include "core/resizeFilterStream.h"
#include "platform/platformString.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
   void readLines(Stream& stream, U32 bufferSize, U32 maxCalls)
   {
      std::vector<char> buffer(bufferSize);
      for (U32 call = 0; call < maxCalls; ++call)
      {
         stream.readLine(buffer.data(), bufferSize);
         if (strLength(buffer.data()) >= bufferSize)
         {
            std::abort();
         }
         if (stream.getStatus() == Stream::EOS)
         {
            break;
         }
      }
   }

   void readStrings(Stream& stream, U32 longLimit, U32 maxCalls)
   {
      char buffer[256];
      for (U32 call = 0; call < maxCalls; ++call)
      {
         stream.readString(buffer);
         if (strLength(buffer) > 255)
         {
            std::abort();
         }
         if (stream.getStatus() != Stream::Ok)
         {
            break;
         }
      }
      stream.setPosition(0);
      for (U32 call = 0; call < maxCalls; ++call)
      {
         // A refused length leaves the buffer as it was.
         buffer[0] = '\0';
         stream.readLongString(longLimit, buffer);
         if (strLength(buffer) > longLimit)
         {
            std::abort();
         }
         if (stream.getStatus() != Stream::Ok)
         {
            break;
         }
      }
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size < 2)
   {
      return 0;
   }
   const U32 lineBufferSize = 2 + data[0] % 64;
   const U32 longLimit = data[1];
   const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
   const U32 maxCalls = static_cast<U32>(bytes.size()) + 2;

   MemoryStream stream(bytes);
   readLines(stream, lineBufferSize, maxCalls);

   MemoryStream forwardOnly(bytes, Stream::StreamRead);
   readLines(forwardOnly, lineBufferSize, maxCalls);

   MemoryStream strings(bytes);
   readStrings(strings, longLimit, maxCalls);

   MemoryStream inner(bytes);
   ResizeFilterStream window;
   window.attachStream(&inner);
   if (window.setStreamOffset(static_cast<U32>(bytes.size() / 3), static_cast<U32>(bytes.size() / 3)))
   {
      readLines(window, lineBufferSize, maxCalls);
      window.setPosition(0);
      readStrings(window, longLimit, maxCalls);
   }
   return 0;
}
