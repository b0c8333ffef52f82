#pragma once
// The game's one main window on the desktop, made through the windowing library with an OpenGL
// surface, and the desktop it lives on.

#include "platform/types.h"

namespace Host
{
   struct DesktopMode
   {
      S32 width;
      S32 height;
      S32 bitsPerPixel;
   };

   // The desktop's size and depth; false when no display can be reached.
   bool getDesktopMode(DesktopMode& mode);
   // For tests: getDesktopMode answers with this function instead; nullptr asks the desktop.
   void setDesktopModeSource(bool (*source)(DesktopMode& mode));

   // The OpenGL surface of windows made from now on; the display fixes it when a window is made.
   struct SurfaceFormat
   {
      S32 colorBits = 32;
      S32 depthBits = 24;
      S32 stencilBits = 8;
      bool doubleBuffer = true;
   };
   void setSurfaceFormat(const SurfaceFormat& format);

   enum class WindowStyle
   {
      // A window with caption, system menu and minimise box.
      Framed,
      // A borderless window covering the desktop.
      FullScreen,
      // A borderless grey window covering the desktop.
      Curtain
   };

   // Makes the main window (replacing one made before), at (0, 0) with the client size given;
   // false when it cannot be made. The title is UTF-8.
   bool createWindow(const char* title, S32 width, S32 height, WindowStyle style);
   void destroyWindow();
   bool hasWindow();
   // The windowing library's own handle of the main window, nullptr without one.
   void* getWindowHandle();

   struct WindowRect
   {
      S32 left;
      S32 top;
      S32 right;
      S32 bottom;
   };
   // The client area on the desktop, and the whole window with its frame.
   WindowRect getClientRect();
   WindowRect getWindowRect();
   // The frame's thickness around the client area.
   WindowRect getFrameSize();
   // Places the whole window, frame included.
   void setWindowRect(S32 x, S32 y, S32 width, S32 height);

   // UTF-8; nothing without a main window.
   void setWindowTitle(const char* title);
   void minimizeWindow();
   void restoreWindow();
   // Brings the window to the front and gives it the input focus.
   void raiseWindow();
   // Whether the main window has the input focus.
   bool hasInputFocus();

   // The cursor's position on the desktop.
   void getCursorPosition(S32& x, S32& y);
   // Moves the cursor to a point on the desktop.
   void setCursorPosition(S32 x, S32 y);
   // Keeps the cursor inside the main window while set.
   void setCursorConfined(bool confined);
   // Keeps mouse events coming to the main window while a button is held outside it.
   void setMouseCapture(bool captured);
}
