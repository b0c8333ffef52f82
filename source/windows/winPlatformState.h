#pragma once
// The desktop shell's process-wide state, kept by its window procedure and message pump and
// read by the parts of the platform that depend on it.

#include "platform/types.h"
#include "windows/glTypes.h"

struct Win32PlatformState
{
   // The main window exists (a display device opened it).
   bool windowCreated = false;
   // A native menu or dialog is in use, so the system cursor stays visible.
   bool menuActive = false;
   U32 processId = 0;
   // The desktop's bits per pixel, width and height; the width and height bound stored
   // window sizes.
   S32 desktopBitsPixel = 0;
   S32 desktopWidth = 0;
   S32 desktopHeight = 0;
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

   // Set when the close button posts the quit message and by the script function quit; from
   // then on every window message takes the default handling.
   bool quitting = false;
   // Platform::initWindow ran.
   bool windowExists = false;
   bool active = true;
   bool focus = true;
   // The video layer is reactivated by the next platform pass.
   bool reactivatePending = false;
   // Regaining the focus does not move the cursor.
   bool noRecentre = false;
   // While set, closing the window and focus changes call no script.
   bool loading = false;
   // From the end of Platform::init to Platform::shutdown the window procedure queues the
   // messages it does not handle itself.
   bool queueInputMessages = false;
   bool doubleByteInput = false;
};

extern Win32PlatformState winState;
