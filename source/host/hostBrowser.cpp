#include "host/hostBrowser.h"

#include "host/hostProcess.h"
#include "platform/platformString.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace
{
   const char* const LauncherName = "xdg-open";

   // The launcher's path in the first PATH directory that holds it as an executable file.
   bool findLauncher(char* path, dsize_t size)
   {
      const char* directories = std::getenv("PATH");
      if (directories == nullptr || directories[0] == '\0')
      {
         directories = "/usr/local/bin:/usr/bin:/bin";
      }
      const char* start = directories;
      for (;;)
      {
         const char* end = strFindChar(start, ':');
         const dsize_t length = end != nullptr ? dsize_t(end - start) : strLength(start);
         // Empty and relative entries name places below the current directory, which is no place
         // to take a program from.
         if (length > 0 && start[0] == '/' &&
             strFormat(path, size, "%.*s/%s", int(length), start, LauncherName) < S32(size) &&
             access(path, X_OK) == 0)
         {
            return true;
         }
         if (end == nullptr)
         {
            return false;
         }
         start = end + 1;
      }
   }
}

bool Host::openWebBrowser(const char* url)
{
   char launcher[PATH_MAX];
   if (!findLauncher(launcher, sizeof(launcher)))
   {
      return false;
   }
   ProcessHandle* process = startProcess(launcher, &url, 1, nullptr);
   if (process == nullptr)
   {
      return false;
   }
   closeProcess(process);
   return true;
}
