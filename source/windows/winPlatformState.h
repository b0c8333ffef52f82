#pragma once
// The desktop shell's process-wide state, kept by its message pump and read by the parts of the
// platform that depend on it.

#include "platform/types.h"

struct Win32PlatformState
{
   // Another program owns the foreground window.
   bool background = false;
   // The loaded GL library and its GLU companion, null while none is loaded.
   void* hinstOpenGL = nullptr;
   void* hinstGLU = nullptr;
};

extern Win32PlatformState winState;
