/*
 * Stands in for the real screen by recording each request in calls and answering from public
 * fields that a test fills in beforehand. Construction installs the object as the host's screen
 * and desktop source, and destruction removes both. Window handles are pointers to entries of
 * windows, so a test can follow a handle back to the size and state the code under test left
 * there. Static functions reach the live object through current(), so only one screen should exist
 * at a time.
 */
#pragma once
// A screen for tests, installed while it lives (with its desktop as the host's desktop): display
// modes, the answers of mode
// tests and changes (in order; Successful once a list runs out), gamma ramps and windows, with
// every call noted as text such as "changeMode 1024x768x32" or "createWindow main 1024x768".

#include "host/hostScreen.h"
#include "host/hostWindow.h"

#include <array>
#include <deque>
#include <string>
#include <vector>

class ScriptedScreen : public HostScreen
{
public:
   struct Window
   {
      S32 width;
      S32 height;
      bool fullScreen;
      // Set instead of erasing the entry, so a handle still points at a valid Window after its
      // window is gone.
      bool destroyed;
   };

   ScriptedScreen()
   {
      describeHostFormat();
      HostScreen::install(this);
      // Must be set before the desktop source is installed, because desktopMode dereferences
      // current() without a check. The destructor undoes the steps in reverse for the same reason.
      current() = this;
      Host::setDesktopModeSource(&desktopMode);
   }

   ~ScriptedScreen() override
   {
      Host::setDesktopModeSource(nullptr);
      current() = nullptr;
      HostScreen::install(nullptr);
   }
   ScriptedScreen(const ScriptedScreen&) = delete;
   ScriptedScreen& operator=(const ScriptedScreen&) = delete;

   std::vector<Mode> modes;
   Mode desktop{1920, 1080, 32, 0};
   std::deque<ChangeResult> testAnswers;
   // Shared by changeMode and changeBitDepth, so answers are used up in the order the two are
   // called, whichever is called.
   std::deque<ChangeResult> changeAnswers;
   std::vector<std::string> calls;
   std::array<U16, RampEntries> ramp{};
   bool rampReadable = true;
   SystemVersion version{true, 5, 0, {}};
   bool versionReadable = true;
   // The window frame: left, top, right and bottom.
   S32 frame[4] = {4, 24, 4, 4};
   // A deque because push_back leaves its existing elements in place. The handles and mainWindow
   // point at them, so do not erase entries or switch to a vector.
   std::deque<Window> windows;

   std::vector<std::string> callsStartingWith(const std::string& prefix) const
   {
      std::vector<std::string> result;
      for (const std::string& call : calls)
      {
         // A plain prefix test: "createWindow main" also finds "createWindow main full-screen",
         // and an empty prefix finds every call.
         if (call.compare(0, prefix.size(), prefix) == 0)
         {
            result.push_back(call);
         }
      }
      return result;
   }

   bool enumerateMode(U32 index, Mode& mode) override
   {
      if (index >= modes.size())
      {
         return false;
      }
      mode = modes[index];
      return true;
   }

   ChangeResult testMode(const Mode& mode) override
   {
      calls.push_back("testMode " + text(mode));
      return next(testAnswers);
   }

   ChangeResult changeMode(const Mode& mode) override
   {
      calls.push_back("changeMode " + text(mode));
      return next(changeAnswers);
   }

   ChangeResult changeBitDepth(U32 bitsPerPixel) override
   {
      calls.push_back("changeBitDepth " + std::to_string(bitsPerPixel));
      return next(changeAnswers);
   }

   void restoreDesktopMode() override { calls.push_back("restoreDesktopMode"); }

   void waitBeforeRetry() override { calls.push_back("waitBeforeRetry"); }

   bool getGammaRamp(HDC, U16* values) override
   {
      if (!rampReadable)
      {
         return false;
      }
      std::copy(ramp.begin(), ramp.end(), values);
      return true;
   }

   bool setGammaRamp(HDC, const U16* values) override
   {
      calls.push_back("setGammaRamp");
      // Kept so that a later getGammaRamp returns what was set. The ramp is stored even while
      // rampReadable is false.
      std::copy(values, values + RampEntries, ramp.begin());
      return true;
   }

   bool getSystemVersion(SystemVersion& answer) override
   {
      // The answer is filled in even when versionReadable makes the call report failure.
      answer = version;
      return versionReadable;
   }

   HWND createWindow(WindowKind kind, const char*, U32 width, U32 height) override
   {
      // Indexed by kind, so the order here must follow the values of WindowKind.
      const char* names[] = {"probe", "main", "main full-screen", "curtain"};
      calls.push_back(std::string("createWindow ") + names[kind] + " " + std::to_string(width) + "x" +
                      std::to_string(height));
      const bool main = kind == MainWindowed || kind == MainFullScreen;
      if (main && mainWindow != nullptr)
      {
         // A second main window replaces the first. The old one is marked destroyed without a
         // "destroyWindow" entry in calls, since nobody asked for it.
         mainWindow->destroyed = true;
      }
      windows.push_back(Window{S32(width), S32(height), kind == MainFullScreen, false});
      if (main)
      {
         mainWindow = &windows.back();
      }
      return reinterpret_cast<HWND>(&windows.back());
   }

   HWND getMainWindow() override { return reinterpret_cast<HWND>(mainWindow); }

   void destroyWindow(HWND window) override
   {
      calls.push_back("destroyWindow");
      reinterpret_cast<Window*>(window)->destroyed = true;
      if (reinterpret_cast<Window*>(window) == mainWindow)
      {
         mainWindow = nullptr;
      }
   }

   // The window's own handle doubles as its device context, so a null window gives a null context,
   // which describeFormat then rejects.
   HDC getDC(HWND window) override { return reinterpret_cast<HDC>(window); }

   void releaseDC(HWND, HDC) override { calls.push_back("releaseDC"); }

   bool setWindowStyle(HWND window, bool fullScreen) override
   {
      calls.push_back(fullScreen ? "setWindowStyle popup" : "setWindowStyle captioned");
      reinterpret_cast<Window*>(window)->fullScreen = fullScreen;
      return true;
   }

   void showWindow(HWND, ShowMode mode) override
   {
      calls.push_back(mode == ShowMaximized ? "showWindow maximized" : "showWindow normal");
   }

   // Takes the client size in width and height and grows it in place by the frame, unless the
   // window is or will be full-screen. With the default frame 800x600 becomes 808x628.
   void getOuterSize(HWND window, bool fullScreen, S32& width, S32& height) override
   {
      if (!fullScreen && !reinterpret_cast<Window*>(window)->fullScreen)
      {
         width += frame[0] + frame[2];
         height += frame[1] + frame[3];
      }
   }

   bool placeWindow(HWND window, S32 x, S32 y, S32 width, S32 height) override
   {
      calls.push_back("placeWindow " + std::to_string(x) + "," + std::to_string(y) + " " +
                      std::to_string(width) + "x" + std::to_string(height));
      Window& placed = *reinterpret_cast<Window*>(window);
      const bool framed = !placed.fullScreen;
      // The reverse of getOuterSize: the given size is the outer one and the client size is
      // stored, so 808x628 is kept as 800x600. The position is only noted in calls.
      placed.width = framed ? width - frame[0] - frame[2] : width;
      placed.height = framed ? height - frame[1] - frame[3] : height;
      return true;
   }

   void getClientSize(HWND window, S32& width, S32& height) override
   {
      width = reinterpret_cast<Window*>(window)->width;
      height = reinterpret_cast<Window*>(window)->height;
   }

   // The one pixel format describeFormat describes: as the host's WGL (RGBA, double buffered,
   // 32/24/8 bits, accelerated) unless a test changes it.
   static PIXELFORMATDESCRIPTOR& describedFormat()
   {
      static PIXELFORMATDESCRIPTOR format;
      return format;
   }

   static void describeHostFormat()
   {
      PIXELFORMATDESCRIPTOR& format = describedFormat();
      // Clearing the struct leaves the pixel type at 0, which is PFD_TYPE_RGBA, and the generic
      // format flags unset. The format is static and outlives a screen, so the constructor calls
      // this to drop an earlier test's changes.
      format = PIXELFORMATDESCRIPTOR{};
      format.nSize = sizeof(PIXELFORMATDESCRIPTOR);
      format.nVersion = 1;
      format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
      format.cColorBits = 32;
      format.cDepthBits = 24;
      format.cStencilBits = 8;
   }

   static int describeFormat(HDC dc, int format, UINT bytes, PIXELFORMATDESCRIPTOR* descriptor)
   {
      if (dc == nullptr || format != 1)
      {
         return 0;
      }
      // A null descriptor just asks for the number of formats, which is the 1 returned below.
      if (descriptor != nullptr && bytes >= sizeof(PIXELFORMATDESCRIPTOR))
      {
         *descriptor = describedFormat();
      }
      return 1;
   }

private:
   static ScriptedScreen*& current()
   {
      static ScriptedScreen* screen = nullptr;
      return screen;
   }

   static bool desktopMode(Host::DesktopMode& mode)
   {
      const Mode& desktop = current()->desktop;
      mode = {S32(desktop.width), S32(desktop.height), S32(desktop.bitsPerPixel)};
      return true;
   }

   Window* mainWindow = nullptr;

   static std::string text(const Mode& mode)
   {
      return std::to_string(mode.width) + "x" + std::to_string(mode.height) + "x" +
             std::to_string(mode.bitsPerPixel);
   }

   static ChangeResult next(std::deque<ChangeResult>& answers)
   {
      if (answers.empty())
      {
         return Successful;
      }
      const ChangeResult answer = answers.front();
      answers.pop_front();
      return answer;
   }
};
