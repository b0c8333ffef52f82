// The XML reader on outside text: whatever the bytes, parsing ends without reading past the
// text, the error state is one of the reader's codes with its description, and the printed
// document reads again without harm.
#include "persistence/xmlDocument.h"
#include "support/memoryStream.h"

#include "platform/platformString.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   // The reader works on text that ends at its terminating zero, as loaded files do.
   const std::string text(reinterpret_cast<const char*>(data), size);
   TiXmlDocument document;
   document.parse(text.c_str());
   const S32 code = document.errorId();
   if (code < 0 || code >= TiXmlDocument::TIXML_ERROR_STRING_COUNT || document.error() != (code != 0) ||
       strCompare(document.errorDesc(), code != 0 ? TiXmlDocument::errorDescription(code) : "") != 0)
   {
      std::abort();
   }

   MemoryStream printed;
   document.streamPrint(printed, 0);
   TiXmlDocument again;
   again.parse(printed.bytes().c_str());
   TiXmlString compact;
   again.compactPrint(compact);
   return 0;
}
