#pragma once
// One compression method of zip members, named and numbered. The compressors form one list that
// is built on the first lookup in a fixed order, so it never depends on the order in which
// static objects of different files are constructed.

#include "platform/types.h"

class Stream;

namespace Zip
{
   class CentralDir;

   class Compressor
   {
   public:
      // Takes the compressor off the list.
      virtual ~Compressor();
      Compressor(const Compressor&) = delete;
      Compressor& operator=(const Compressor&) = delete;

      // The stream that delivers the member's uncompressed bytes from source, which stands at
      // the first byte of the member's data; null when it cannot be made.
      virtual Stream* createReadStream(const CentralDir* header, Stream* source) = 0;
      // The stream into which the member's uncompressed bytes are written, ending in destination;
      // null when it cannot be made. A stream other than destination is deleted by the caller.
      virtual Stream* createWriteStream(const CentralDir* header, Stream* destination) = 0;

      const char* getName() const { return mName; }
      S32 getMethod() const { return mMethod; }

      // The first compressor of the list for the method, or null.
      static Compressor* findCompressor(S32 method);

   protected:
      // Puts the new compressor at the head of the list.
      Compressor(const char* name, S32 method);

      // How many bytes of the member's data source holds from where it stands: the compressed
      // size, less the encryption header when source deciphers (it has read that header).
      static U32 getDataSize(const CentralDir* header, Stream* source);

   private:
      Compressor* mNext;
      const char* mName;
      S32 mMethod;
   };
}
