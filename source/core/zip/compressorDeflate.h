#pragma once
// Members compressed with deflate (method 8), inflated as they are read.

#include "core/zip/compressor.h"

namespace Zip
{
   class CompressorDeflate : public Compressor
   {
   public:
      CompressorDeflate();

      Stream* createReadStream(const CentralDir* header, Stream* source) override;
      Stream* createWriteStream(const CentralDir* header, Stream* destination) override;
   };
}
