// Material lists come from shape files, which are outside input. Input: the bytes of a stored
// list, in either form. Every name kept must be a file part (no '/' or '\'), and a counted list
// never holds more names than its data could.
#include "support/memoryStream.h"

#include "dgl/materialList.h"
#include "platform/platformString.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   MemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
   MaterialList list;
   const bool read = list.read(stream);
   for (U32 i = 0; i < list.size(); i++)
   {
      const char* name = list.getMaterialName(i);
      if (name == nullptr || strFindChar(name, '/') != nullptr || strFindChar(name, '\\') != nullptr)
      {
         std::abort();
      }
   }
   if (read && size > 0 && data[0] == 1 && list.size() > size / 2)
   {
      std::abort();
   }
   return 0;
}
