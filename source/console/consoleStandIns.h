#pragma once
// Small stand-ins for console and object-model services that the interpreter calls. Each keeps
// the contract of the service it stands for and goes when that service is built.

#include "core/stringTable.h"
#include "platform/types.h"

// ---- Network strings --------------------------------------------------------------------------

// NetStringTable::addStringSafe: the id under which the text is sent to peers.
U32 addNetString(const char* text);
