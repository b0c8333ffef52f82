#pragma once
// The engine's version as a number: scripts read it, and servers and clients compare it.

#include "platform/types.h"

constexpr U32 GameVersionNumber = 1430;
