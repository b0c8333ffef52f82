// A web server's response, cut into receive records and read by an HTTP object: status line,
// headers, plain or chunked bodies with any chunk sizes. Input: one byte that seeds the record
// lengths (1 to 1,500 bytes each), then the response. Every byte offered is taken, and however
// the response is cut, the same lines reach the script.
#include "support/fuzzEngine.h"
#include "support/tcpRecords.h"

#include "net/httpObject.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
   void check(bool condition)
   {
      if (!condition)
      {
         std::abort();
      }
   }

   // The lines' count and their lengths, as the script saw them.
   std::string linesOf(const std::string& bytes, U32 seed)
   {
      Con::setVariable("fuzzLines", "");
      HTTPObject* object = new HTTPObject();
      object->assignName("FuzzPage");
      check(object->registerObject());
      SimObjectPtr<HTTPObject> held = object;
      check(offerRecords(object, cutIntoRecords(bytes, seed)));
      if (held)
      {
         held->deleteObject();
      }
      return Con::getVariable("fuzzLines");
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool started =
      (startFuzzEngine(),
       Con::evaluate("function FuzzPage::onLine(%this, %line) { $fuzzLines = $fuzzLines SPC strlen(%line); }",
                     "httpResponses"),
       true);
   (void)started;
   if (size < 1)
   {
      return 0;
   }
   const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
   check(linesOf(bytes, U32(data[0]) + 1) == linesOf(bytes, 0));
   return 0;
}
