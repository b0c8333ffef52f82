// Localised text files are outside bytes: every entry read has a key of 2 to 1023 characters
// with no "=" and, unless it was cut, no space at its end, a value of at most 1023 characters that starts
// with no space, and the entries together never hold more bytes than the file.
#include "support/memoryStream.h"

#include "game/stringFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   MemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
   size_t total = 0;
   StringFile::read(stream,
                    [&total](const std::string& key, const std::string& value)
                    {
                       const bool keyFits = key.size() >= 2 && key.size() <= StringFile::MaxTextLength &&
                                            key.find('=') == std::string::npos &&
                                            (key.size() == StringFile::MaxTextLength || key.back() != ' ');
                       const bool valueFits =
                          value.size() <= StringFile::MaxTextLength && (value.empty() || value[0] != ' ');
                       if (!keyFits || !valueFits)
                       {
                          std::abort();
                       }
                       total += key.size() + 1 + value.size();
                    });
   if (total > size)
   {
      std::abort();
   }
   return 0;
}
