// Path texts come from scripts and archives. Input: one byte choosing the buffer size, then the
// path, a NUL and the base directory. Full paths must fit, stay rooted and resolved, and a
// relative path made from two full ones must lead back to the first.
#include "core/stringTable.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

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

   void checkResolved(const char* path, const char* buffer, uint32_t size)
   {
      if (path == nullptr)
      {
         check(buffer[0] == '\0');
         return;
      }
      const std::string full = path;
      check(path == buffer && full.size() < size && full[0] == '/');
      check(full == "/" || full.back() != '/');
      check(full.find("//") == std::string::npos && full.find('\\') == std::string::npos);
      check(full.find("/./") == std::string::npos && full.find("/../") == std::string::npos);
      check(!full.ends_with("/.") && !full.ends_with("/.."));
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size == 0)
   {
      return 0;
   }
   const uint32_t bufferSize = data[0] == 0 ? Platform::MaxPathLength : data[0];
   const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
   const size_t split = rest.find('\0');
   const std::string path = rest.substr(0, split);
   const std::string base = split == std::string::npos ? "/" : "/" + rest.substr(split + 1);
   if (base.find('\0') != std::string::npos)
   {
      return 0;
   }

   char buffer[Platform::MaxPathLength];
   checkResolved(Platform::makeFullPath(path.c_str(), buffer, bufferSize, base.c_str()), buffer, bufferSize);

   // Relative paths are interned; a table per input keeps a long run from growing it without end.
   StringTable::create();
   char fullPath[Platform::MaxPathLength];
   char fullBase[Platform::MaxPathLength];
   if (Platform::makeFullPath(path.c_str(), fullPath, sizeof(fullPath), base.c_str()) != nullptr &&
       Platform::makeFullPath(base.c_str(), fullBase, sizeof(fullBase)) != nullptr)
   {
      const char* relative = Platform::makeRelativePath(fullPath, fullBase);
      char back[2 * Platform::MaxPathLength];
      if (Platform::makeFullPath(relative, back, sizeof(back), fullBase) != nullptr)
      {
         check(strCompare(back, fullPath) == 0);
      }
   }
   StringTable::destroy();
   return 0;
}
