#include "core/resManager.h"

#include "platform/platformString.h"
#include "platform/serviceTrace.h"

// Folders are not scanned yet: a path is only marked for the start-up's tests, and no file or
// archive below it becomes known.

void ResourceManager::addPath(const char* path, bool ignoreArchives)
{
   ServiceTrace::note(
      strFormatTemp("ResourceManager::addPath %s%s", path, ignoreArchives ? "" : " with archives"));
}
