#include "host/hostInstanceLock.h"

#include "platform/platformString.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

static bool isPlainFileName(const char* name)
{
   if (name == nullptr || name[0] == '\0' || strCompare(name, ".") == 0 || strCompare(name, "..") == 0)
   {
      return false;
   }
   return strFindChar(name, '/') == nullptr;
}

S32 Host::claimInstanceLock(const char* name)
{
   if (!isPlainFileName(name))
   {
      return InstanceLockUnavailable;
   }
   const char* directory = std::getenv("XDG_RUNTIME_DIR");
   if (directory == nullptr || directory[0] == '\0')
   {
      directory = "/tmp";
   }
   char path[PATH_MAX];
   if (strFormat(path, sizeof(path), "%s/%s", directory, name) >= S32(sizeof(path)))
   {
      return InstanceLockUnavailable;
   }

   // A link planted under the lock's name must not make us open (or create) another file.
   const int descriptor = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
   if (descriptor < 0)
   {
      return InstanceLockUnavailable;
   }
   int result;
   do
   {
      result = flock(descriptor, LOCK_EX | LOCK_NB);
   } while (result != 0 && errno == EINTR);
   if (result != 0)
   {
      const bool held = errno == EWOULDBLOCK;
      close(descriptor);
      return held ? InstanceLockHeld : InstanceLockUnavailable;
   }
   return S32(descriptor);
}

void Host::releaseInstanceLock(S32 handle)
{
   if (handle >= 0)
   {
      // Closing the only descriptor of the lock's open file gives the lock back.
      close(handle);
   }
}
