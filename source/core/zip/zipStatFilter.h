#pragma once
// Passes reads and writes through unchanged while counting them into a central-directory
// record: the uncompressed size, and the CRC-32 of the bytes, finished when the filter is
// detached or destroyed.

#include "core/filterStream.h"

namespace Zip
{
   class CentralDir;

   class ZipStatFilter : public FilterStream
   {
   public:
      // The record is the caller's and must outlive the filter.
      explicit ZipStatFilter(CentralDir* header);
      ~ZipStatFilter() override;

      // Starts the count from nothing; false without a record.
      bool attachStream(Stream* inner) override;
      void detachStream() override;
      Stream* getStream() const override { return mStream; }

      bool read(U32 size, void* buffer) override;
      bool write(U32 size, const void* buffer) override;

   private:
      void count(U32 size, const void* buffer);

      Stream* mStream;
      CentralDir* mHeader;
   };
}
