#pragma once
// The screen as the display devices see it: the display modes of the primary display, mode
// tests and changes, the desktop, gamma ramps, the system version and the placement of windows.
// The game uses the windowing library's screen; tests install a scripted one.

#include "platform/types.h"
#include "windows/glTypes.h"

class HostScreen
{
public:
   struct Mode
   {
      U32 width;
      U32 height;
      // The storage size of a pixel: 32 for a desktop of depth 24.
      U32 bitsPerPixel;
      U32 frequency;
   };

   // The answers of a display change.
   enum ChangeResult
   {
      Successful,
      Restart,
      Failed,
      BadMode,
      NotUpdated
   };

   struct SystemVersion
   {
      // An NT system, else one of the 95 family.
      bool nt;
      U32 major;
      U32 minor;
      char servicePack[32];
   };

   enum WindowKind
   {
      // An invisible popup for probing formats.
      ProbeWindow,
      MainWindowed,
      MainFullScreen,
      // A grey window of its own over the desktop while a full-screen mode changes.
      CurtainWindow
   };

   enum ShowMode
   {
      ShowNormal,
      ShowMaximized
   };

   // Gamma ramps hold red, then green, then blue.
   static constexpr U32 RampEntries = 3 * 256;

   virtual ~HostScreen() = default;

   // The mode at index of the primary display; false past the last one.
   virtual bool enumerateMode(U32 index, Mode& mode) = 0;
   virtual ChangeResult testMode(const Mode& mode) = 0;
   virtual ChangeResult changeMode(const Mode& mode) = 0;
   // Changes only the bit depth of the desktop.
   virtual ChangeResult changeBitDepth(U32 bitsPerPixel) = 0;
   // Returns the display to the desktop's own settings.
   virtual void restoreDesktopMode() = 0;
   // The pause before a display change that failed is asked again.
   virtual void waitBeforeRetry() = 0;

   virtual bool getGammaRamp(HDC dc, U16* ramp) = 0;
   virtual bool setGammaRamp(HDC dc, const U16* ramp) = 0;

   // False when the version cannot be read.
   virtual bool getSystemVersion(SystemVersion& version) = 0;

   // Windows are created at (0, 0) with the given size (a full-screen main window covers the
   // desktop); nullptr on failure. There is one main window: a new one replaces the old.
   virtual HWND createWindow(WindowKind kind, const char* title, U32 width, U32 height) = 0;
   virtual void destroyWindow(HWND window) = 0;
   virtual HWND getMainWindow() = 0;
   virtual HDC getDC(HWND window) = 0;
   virtual void releaseDC(HWND window, HDC dc) = 0;
   // A popup without frame for full screen, a captioned window otherwise.
   virtual bool setWindowStyle(HWND window, bool fullScreen) = 0;
   virtual void showWindow(HWND window, ShowMode mode) = 0;
   // The outer size of a window of the style with that client size.
   virtual void getOuterSize(HWND window, bool fullScreen, S32& width, S32& height) = 0;
   // Places the window by its outer rectangle and shows it.
   virtual bool placeWindow(HWND window, S32 x, S32 y, S32 width, S32 height) = 0;
   virtual void getClientSize(HWND window, S32& width, S32& height) = 0;

   // The screen in use: the windowing library's unless a test installed another.
   static HostScreen& get();
   // For tests: nullptr puts the windowing library's screen back.
   static void install(HostScreen* screen);
};
