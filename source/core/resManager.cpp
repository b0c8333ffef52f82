#include "core/resManager.h"

#include "platform/platformString.h"
#include "platform/serviceTrace.h"

// No file is known yet: the manager has a life and takes registrations and paths, which it
// marks for the start-up's tests.

namespace
{
   ResourceManager sResourceManager;
}

ResourceManager* gResourceManager = nullptr;

void ResourceManager::create()
{
   ServiceTrace::note("ResourceManager::create");
   gResourceManager = &sResourceManager;
}

void ResourceManager::destroy()
{
   ServiceTrace::note("ResourceManager::destroy");
   gResourceManager = nullptr;
}

void ResourceManager::purge()
{
   ServiceTrace::note("ResourceManager::purge");
}

void ResourceManager::registerExtension(const char* nameWithExtension, RESOURCE_CREATE_FN createFunction)
{
   (void)createFunction;
   ServiceTrace::note(strFormatTemp("ResourceManager::registerExtension %s", nameWithExtension));
}

void ResourceManager::setWriteablePath(const char* paths)
{
   ServiceTrace::note(strFormatTemp("ResourceManager::setWriteablePath %s", paths));
}

void ResourceManager::addPath(const char* path, bool ignoreArchives)
{
   ServiceTrace::note(
      strFormatTemp("ResourceManager::addPath %s%s", path, ignoreArchives ? "" : " with archives"));
}
