#pragma once
// The desktop shell's process-wide state, kept by its message pump and read by the parts of the
// platform that depend on it.

#include "platform/types.h"

struct Win32PlatformState
{
   // Another program owns the foreground window.
   bool background = false;
};

extern Win32PlatformState winState;
