#pragma once
// The main window: made when a script creates the canvas, by the first display device that
// activates in the mode the preferences ask for; its size as the rest of the engine reads it;
// and the choice of the OpenGL pixel format.

#include "math/mPoint.h"
#include "platform/types.h"

// The description of one pixel format, as the OpenGL library lists them.
struct PixelFormatDescriptor
{
   enum Flags : U32
   {
      DoubleBuffer = 0x01,
      DrawToWindow = 0x04,
      GenericFormat = 0x40,
      SupportOpenGL = 0x20
   };
   enum PixelType : U8
   {
      TypeRGBA = 0,
      TypeColorIndex = 1
   };

   U16 size;
   U16 version;
   U32 flags;
   U8 pixelType;
   U8 colorBits;
   U8 depthBits;
   U8 stencilBits;
   U8 layerType;
};

struct DesktopResolution
{
   S32 width;
   S32 height;
   S32 bitsPerPixel;
};

namespace Platform
{
   // Opens the window when the canvas is made: detects and installs the display devices, then
   // the mode from the preferences. The title is UTF-8; 255 UTF-16 units are kept.
   void initWindow(const Point2I& initialSize, const char* title);
   // Activates the preferred display device in the preferred mode and centres the window.
   void setVideoModeFromPreferences();
   void registerWindowClasses();
   // The desktop's width, height and bits per pixel, also kept as the bound of stored sizes.
   DesktopResolution getDesktopResolution();
   // The window the display devices draw into: full screen covers the desktop. False when it
   // cannot be made.
   bool createMainWindow(bool fullScreen, S32 width, S32 height);
   // A grey window covering the desktop, shown while full-screen modes change.
   bool createCurtainWindow(S32 width, S32 height);
   // Sizes the window to its client area and frame, and centres it on the desktop.
   void centerWindow(bool hasMenu);

   Point2I getWindowSize();
   void setWindowSize(U32 width, U32 height);
   const UTF16* getWindowTitle();
   // Keeps the UTF-8 title as initWindow does and shows it on the window when there is one.
   void setWindowTitle(const char* title);

   void minimizeWindow();
   void restoreWindow();

   // Double-buffered RGBA for a window with OpenGL, 8 stencil bits.
   void initPixelFormatDescriptor(PixelFormatDescriptor* descriptor, U8 colorBits, U8 depthBits);
   // The index of the accelerated RGBA format with the requested flags that best matches the
   // requested colour, depth and stencil bits; formats[i] is format i + 1. Its description is
   // copied into requested. 0 when none fits.
   S32 chooseBestPixelFormat(const PixelFormatDescriptor* formats, S32 count, PixelFormatDescriptor* requested);
   // The same over the formats the OpenGL library lists for the device context (at most 256).
   S32 chooseBestPixelFormat(void* deviceContext, PixelFormatDescriptor* requested);
}
