#pragma once
// The platform shell's window services that the display devices call, in their least form
// until the shell's main window takes their place.

#include "platform/types.h"
#include "platform/video.h"
#include "windows/glTypes.h"

namespace Platform
{
   // Reads the desktop's width, height and bits per pixel into the platform state.
   Resolution getDesktopResolution();
   // The main window at (0, 0); the caller keeps the handle.
   HWND createMainWindow(bool fullScreen, U32 width, U32 height);
   // Draw to window, OpenGL and double buffer, RGBA, the given colour and depth bits and 8
   // stencil bits.
   void initPixelFormatDescriptor(PIXELFORMATDESCRIPTOR& descriptor, U32 colorBits, U32 depthBits);
   // The first accelerated RGBA format with the requested flags (its description copied into
   // descriptor), or 0.
   S32 chooseBestPixelFormat(HDC dc, PIXELFORMATDESCRIPTOR& descriptor);
   void minimizeWindow();
   void restoreWindow();
   // Detects and installs the display devices, then activates one from the preferences.
   void initWindow(U32 width, U32 height, const char* title);
}

// The game's window hooks around a loss of activation.
void suspendGameWindow();
void resumeGameWindow();
