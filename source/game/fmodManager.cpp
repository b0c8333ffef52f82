#include "game/fmodManager.h"

#include "platform/serviceTrace.h"

// No sound plays yet: the manager has nothing to update or unload.

FModManager* FModManager::getInstance()
{
   static FModManager instance;
   return &instance;
}

void FModManager::update()
{
   ServiceTrace::note("FModManager::update");
}

void FModManager::shutdown()
{
   ServiceTrace::note("FModManager::shutdown");
}
