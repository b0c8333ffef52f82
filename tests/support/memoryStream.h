#pragma once
// A stream over bytes in memory, for tests and fuzz targets. It grows as it is written past
// its end and follows the Stream contract: a read that meets the end delivers what is there,
// sets EOS and returns false.

#include "core/stream.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

class MemoryStream : public Stream
{
public:
   static constexpr U32 AllCapabilities = StreamRead | StreamWrite | StreamPosition;

   explicit MemoryStream(const std::string& bytes = std::string(), U32 capabilities = AllCapabilities)
       : mBytes(bytes.begin(), bytes.end()), mCapabilities(capabilities)
   {
      setStatus(Ok);
   }

   bool read(U32 size, void* buffer) override
   {
      if (!hasCapability(StreamRead))
      {
         setStatus(IllegalCall);
         return false;
      }
      const U32 left = mPosition < mBytes.size() ? static_cast<U32>(mBytes.size()) - mPosition : 0;
      const U32 count = std::min(size, left);
      if (count != 0)
      {
         std::memcpy(buffer, mBytes.data() + mPosition, count);
      }
      mPosition += count;
      setStatus(count == size ? Ok : EOS);
      return count == size;
   }

   bool write(U32 size, const void* buffer) override
   {
      if (!hasCapability(StreamWrite))
      {
         setStatus(IllegalCall);
         return false;
      }
      if (mPosition + size > mBytes.size())
      {
         mBytes.resize(mPosition + size);
      }
      if (size != 0)
      {
         std::memcpy(mBytes.data() + mPosition, buffer, size);
      }
      mPosition += size;
      setStatus(Ok);
      return true;
   }

   bool hasCapability(U32 bits) const override { return (mCapabilities & bits) != 0; }
   U32 getPosition() const override { return mPosition; }

   bool setPosition(U32 position) override
   {
      if (!hasCapability(StreamPosition))
      {
         return false;
      }
      mPosition = position;
      setStatus(position < mBytes.size() ? Ok : EOS);
      return true;
   }

   U32 getStreamSize() override { return static_cast<U32>(mBytes.size()); }

   std::string bytes() const { return std::string(mBytes.begin(), mBytes.end()); }

private:
   std::vector<U8> mBytes;
   U32 mCapabilities;
   U32 mPosition = 0;
};
