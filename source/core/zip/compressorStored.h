#pragma once
// Members stored as they are (method 0): the member is a window on its source.

#include "core/zip/compressor.h"

namespace Zip
{
   class CompressorStored : public Compressor
   {
   public:
      CompressorStored();

      Stream* createReadStream(const CentralDir* header, Stream* source) override;
      Stream* createWriteStream(const CentralDir* header, Stream* destination) override;
   };
}
