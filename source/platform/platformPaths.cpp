#include "platform/platformPaths.h"

#include "host/hostFileSystem.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

namespace
{
   // The current directory can be longer than the paths the engine composes.
   constexpr U32 CurrentDirectoryLength = 2 * Platform::MaxPathLength;

   bool isSeparator(char c)
   {
      return c == '/' || c == '\\';
   }

   // Walks the components of path onto the full path held in buffer: "." and empty components
   // change nothing, ".." drops the last component but never climbs above the root. False
   // when the result would not fit.
   bool appendComponents(char* buffer, U32 size, U32& length, const char* path)
   {
      const char* cursor = path;
      while (*cursor != '\0')
      {
         while (isSeparator(*cursor))
         {
            ++cursor;
         }
         const char* start = cursor;
         while (*cursor != '\0' && !isSeparator(*cursor))
         {
            ++cursor;
         }
         const U32 count = static_cast<U32>(cursor - start);
         if (count == 0 || (count == 1 && start[0] == '.'))
         {
            continue;
         }
         if (count == 2 && start[0] == '.' && start[1] == '.')
         {
            while (length > 1 && buffer[length - 1] != '/')
            {
               --length;
            }
            if (length > 1)
            {
               --length;
            }
            buffer[length] = '\0';
            continue;
         }
         const U32 slash = buffer[length - 1] == '/' ? 0 : 1;
         if (length + slash + count >= size)
         {
            return false;
         }
         if (slash != 0)
         {
            buffer[length++] = '/';
         }
         memCopy(buffer + length, start, count);
         length += count;
         buffer[length] = '\0';
      }
      return true;
   }

   bool startFromRoot(char* buffer, U32 size, U32& length, const char* path)
   {
      buffer[0] = '/';
      buffer[1] = '\0';
      length = 1;
      return appendComponents(buffer, size, length, path);
   }
}

bool Platform::isFullPath(const char* path)
{
   return path != nullptr && path[0] == '/';
}

char* Platform::makeFullPath(const char* path, char* buffer, U32 size, const char* base)
{
   if (size < 2)
   {
      if (size == 1)
      {
         buffer[0] = '\0';
      }
      return nullptr;
   }
   if (path == nullptr)
   {
      path = "";
   }
   U32 length = 0;
   bool fits;
   if (isSeparator(path[0]))
   {
      fits = true;
      buffer[0] = '/';
      buffer[1] = '\0';
      length = 1;
   }
   else if (base != nullptr && isSeparator(base[0]))
   {
      fits = startFromRoot(buffer, size, length, base);
   }
   else if (base != nullptr)
   {
      fits = makeFullPath(base, buffer, size) != nullptr;
      length = static_cast<U32>(strLength(buffer));
   }
   else
   {
      char current[CurrentDirectoryLength];
      fits = Host::getCurrentDirectory(current, sizeof(current)) && startFromRoot(buffer, size, length, current);
   }
   if (!fits || !appendComponents(buffer, size, length, path))
   {
      buffer[0] = '\0';
      return nullptr;
   }
   return buffer;
}
