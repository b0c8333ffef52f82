#pragma once
// The desktop shell's process-wide state, kept by its message pump and read by the parts of the
// platform that depend on it.

#include "platform/types.h"
#include "windows/glTypes.h"

struct Win32PlatformState
{
   // Another program owns the foreground window.
   bool background = false;
   // The loaded GL library and its GLU companion, null while none is loaded.
   void* hinstOpenGL = nullptr;
   void* hinstGLU = nullptr;
   // The main window with its device context and rendering context, owned by the display
   // device that created them.
   HWND appWindow = nullptr;
   HDC appDC = nullptr;
   HGLRC hGLRC = nullptr;
   // The desktop as Platform::getDesktopResolution last read it.
   U32 desktopBitsPixel = 0;
   U32 desktopWidth = 0;
   U32 desktopHeight = 0;
};

extern Win32PlatformState winState;
