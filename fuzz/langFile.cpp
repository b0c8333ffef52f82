// Language files are outside bytes: every string read is one that the file held whole, and the
// strings together never hold more bytes than the file.
#include "sim/langTable.h"
#include "support/memoryStream.h"

#include "platform/platformString.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   MemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
   LangFile language;
   language.read(stream);
   size_t total = 0;
   for (U32 id = 0; id < language.getNumStrings(); id++)
   {
      total += 1 + strLength(language.getString(S32(id)));
   }
   if (total > size || language.getString(S32(language.getNumStrings())) != nullptr)
   {
      std::abort();
   }
   return 0;
}
