#pragma once
// The WGL of this host: device contexts of windows, one pixel format, rendering contexts and
// buffer swaps over the windowing library's GL contexts. Its names are served in place of the GL
// library's own exports. Formats describe themselves as the window's visual: RGBA, double
// buffered, 32 colour, 24 depth and 8 stencil bits, accelerated.

#include "windows/glTypes.h"

namespace HostWGL
{
   // The device context of a host window (an SDL window); released with releaseDC.
   HDC getDC(void* window);
   void releaseDC(HDC dc);
   // The window a device context draws on.
   void* windowOf(HDC dc);

   // The GL library the WGL names are served with (nullptr once it is freed).
   void useLibrary(void* library);
   // One of the fourteen WGL names, or glGetString, whose extension string also names
   // "WGL_EXT_swap_control" when the current context accepts a swap interval; nullptr otherwise.
   void* find(const char* name);
}
