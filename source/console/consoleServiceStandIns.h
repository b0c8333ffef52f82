#pragma once
// Stand-ins for the services that the console's start-up and output call and that are built
// later. Each keeps the contract of the service it stands for and goes when that service exists.

#include "platform/types.h"

// The resource manager's write check (ResourceManager::isWriteableFileName): whether the engine
// may write the file at path.
bool isWriteableFileName(const char* path);
// The resource manager's file-access echo: while on, every file it opens is printed.
void setFileAccessEcho(bool on);
