#include "dgl/textureManager.h"

#include "platform/platformAssert.h"
#include "platform/serviceTrace.h"

// No texture exists yet: the manager only has a life.

S32 TextureManager::smTexelsLoaded = 0;

namespace
{
   bool sCreated = false;
}

void TextureManager::create()
{
   AssertFatal(!sCreated, "TextureManager::create - the texture manager already exists");
   sCreated = true;
   ServiceTrace::note("TextureManager::create");
}

void TextureManager::preDestroy()
{
   ServiceTrace::note("TextureManager::preDestroy");
}

void TextureManager::destroy()
{
   sCreated = false;
   ServiceTrace::note("TextureManager::destroy");
}

void TextureManager::kill()
{
   ServiceTrace::note("TextureManager::kill");
}

void TextureManager::resurrect()
{
   ServiceTrace::note("TextureManager::resurrect");
}
