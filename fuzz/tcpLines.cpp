// Bytes from a TCP peer, cut into receive records and parsed into lines. Input: one byte that
// seeds the record lengths (1 to 1,500 bytes each), then the bytes. However the bytes are cut,
// the same lines come out, and no line is longer than the line limit or holds a line feed or
// a NUL.
#include "support/fuzzEngine.h"
#include "support/tcpRecords.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
   void check(bool condition)
   {
      if (!condition)
      {
         std::abort();
      }
   }

   class LineCollector : public TCPObject
   {
   public:
      bool onLine(const char* line) override
      {
         lines.push_back(line);
         return true;
      }

      std::vector<std::string> lines;
   };

   // The lines of the bytes offered in records cut by seed.
   std::vector<std::string> linesOf(const std::string& bytes, U32 seed)
   {
      LineCollector collector;
      check(offerRecords(&collector, cutIntoRecords(bytes, seed)));
      return collector.lines;
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool started = (startFuzzEngine(), true);
   (void)started;
   if (size < 1)
   {
      return 0;
   }
   const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
   const std::vector<std::string> whole = linesOf(bytes, 0);
   check(linesOf(bytes, U32(data[0]) + 1) == whole);
   for (const std::string& line : whole)
   {
      check(line.size() <= TCPObject::MaxLineLength && line.find('\n') == std::string::npos);
   }
   return 0;
}
