/*
 * Starts and stops the desktop shell, runs its work on each pass and turns window messages into
 * changes of game state. process calls pumpMessages, which hands each message to windowProc; that
 * updates winState, acts on the message or queues it for input. Losing the focus deactivates the
 * video at once, while regaining it sets reactivatePending, which the next process carries out.
 * claimSingleInstance may run before init, so its warning is kept until init can print it.
 */
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "gui/core/guiCanvas.h"
#include "host/hostBrowser.h"
#include "host/hostCursor.h"
#include "host/hostDisplay.h"
#include "host/hostInstanceLock.h"
#include "host/hostMessageQueue.h"
#include "host/hostProcess.h"
#include "host/hostWindow.h"
#include "platform/event.h"
#include "platform/gameInterface.h"
#include "platform/keyCodes.h"
#include "platform/platform.h"
#include "platform/platformInput.h"
#include "platform/platformString.h"
#include "platform/platformWindow.h"
#include "platform/profiler.h"
#include "platform/redbook.h"
#include "platform/serviceTrace.h"
#include "platform/video.h"
#include "windows/popupMenu.h"
#include "windows/winConsole.h"
#include "windows/winDInputManager.h"
#include "windows/winPlatformState.h"

namespace
{
   // Each claimed name keeps its own lock until shutdown: the game's and the effect canvas's.
   Vector<S32> sInstanceLocks;
   // The lock could not be made; said once the console is up.
   const char* sUnlockedInstanceName = nullptr;

   // As with Win32's ShowCursor, the call returns a display count and the cursor shows at 0 or
   // more. From a count of -2 it takes two calls, so a single one might leave the cursor hidden.
   void showCursorUntilVisible()
   {
      while (Host::showCursor(true) < 0)
      {
      }
   }

   // The window's focus callback; never while loading or before the game runs.
   void callFocusChange(const char* focused)
   {
      if (!winState.loading && Game->isRunning() && Con::isFunction("onWindowFocusChange"))
      {
         // The 2 counts the function's name as well as its argument.
         Con::callFunction(2, "onWindowFocusChange", focused);
      }
   }

   // The script is called before the flag changes, so hasWindowFocus still gives its former answer
   // during the callback. A pending reactivation is dropped, or the next process would bring the
   // video back and raise a window that has just lost the focus.
   void loseFocus()
   {
      callFocusChange("0");
      winState.focus = false;
      Video::deactivate();
      winState.reactivatePending = false;
      winState.menuActive = false;
   }

   void storeWindowedResolution(S32 width, S32 height)
   {
      // Both limits are strict. On a 1920 by 1080 desktop with 32 bits, a client of 1280 by 900 is
      // stored as "1280 900 32", but 1280 by 768 is not, and neither is a size that reaches the
      // desktop's width or height.
      if (width > 1024 && width < winState.desktopWidth && height > 768 && height < winState.desktopHeight)
      {
         // The client height: the whole window's would grow the window by its frame each run.
         char resolution[64];
         strFormat(resolution, sizeof(resolution), "%d %d %d", width, height, winState.desktopBitsPixel);
         Con::setVariable("$pref::Video::windowedRes", resolution);
      }
   }
}

void Platform::init()
{
   Con::setVariable("$platform", "windows");
   Input::init();
   initInputMethodState();
   registerWindowClasses();
   getDesktopResolution();
   RedBook::installWin32Devices();
   winState.doubleByteInput = false;
   // Set after Input::init, so no message is queued before the input system is up.
   winState.queueInputMessages = true;
   if (sUnlockedInstanceName != nullptr)
   {
      Con::warn("Platform::claimSingleInstance - cannot make the lock \"%s\"; this copy runs without it.",
                sUnlockedInstanceName);
      sUnlockedInstanceName = nullptr;
   }
}

void Platform::shutdown()
{
   // Cleared first, so messages that arrive during the teardown are not queued for an input system
   // about to be destroyed.
   winState.queueInputMessages = false;
   for (S32 lock : sInstanceLocks)
   {
      Host::releaseInstanceLock(lock);
   }
   sInstanceLocks.clear();
   setMouseLocked(false);
   Video::destroy();
   Input::destroy();
   PopupMenu::destroyMenuBar();
   if (WindowsConsole != nullptr)
   {
      WindowsConsole->shutdown();
      // process tests this pointer, so it must not be left pointing at a console that was shut
      // down.
      WindowsConsole = nullptr;
   }
   // The window and the clipboard may have started the video layer.
   Host::releaseVideo();
}

void Platform::process()
{
   // Runs before the message pump, so a focus gained in this pass is acted on in the next one. If
   // the focus is lost again in the same pump, loseFocus has cancelled the request by then.
   if (winState.reactivatePending)
   {
      Video::reactivate();
      if (!winState.menuActive)
      {
         Host::showCursor(false);
      }
      Host::raiseWindow();
      winState.reactivatePending = false;
   }

   PROFILE_START(GetInputManager);
   // The cast gives null both when there is no manager and when it is of another type; either way
   // the locked mouse is handled here.
   const DInputManager* manager = dynamic_cast<DInputManager*>(Input::getManager());
   PROFILE_END();

   PROFILE_START(InputManagerCheckCursor);
   if (manager == nullptr || !manager->isMouseActive())
   {
      processLockedMouse();
   }
   PROFILE_END();

   PROFILE_START(WinConsoleProcess);
   if (WindowsConsole != nullptr)
   {
      WindowsConsole->process();
   }
   PROFILE_END();

   PROFILE_START(ProcessMessages);
   // A quit message only posts an event to the game; the rest of this pass, input included, still
   // runs.
   if (!pumpMessages())
   {
      PROFILE_START(PostEvent);
      Game->postEvent(QuitEvent());
      PROFILE_END();
   }
   PROFILE_END();

   PROFILE_START(GetForegroundWindow);
   // Only the game's own window can be the foreground window of this process.
   winState.background = winState.windowExists && Host::hasWindow() && !Host::hasInputFocus();
   PROFILE_END();

   PROFILE_START(InputProcess);
   Input::process();
   PROFILE_END();
}

// Empties the queue and returns true, or stops at WM_QUIT and returns false. Messages behind
// WM_QUIT stay in the queue for a later call.
bool Platform::pumpMessages()
{
   bool running = true;
   PROFILE_START(ProcessMessages_MAIN);
   WinMessage message;
   while (Host::peekMessage(message))
   {
      if (message.message == WM_QUIT)
      {
         running = false;
         break;
      }
      PROFILE_START(DispatchMessage);
      windowProc(message.message, message.wParam, message.lParam);
      PROFILE_END();
      PROFILE_START(OurDispatchMessages);
      translateQueuedMessages();
      PROFILE_END();
   }
   PROFILE_END();
   return running;
}

U32 Platform::windowProc(U32 message, U32 wParam, U32 lParam)
{
   // Once quitting is set, messages are dropped here, so neither the close nor the focus callback
   // runs during the exit. setQuitting(false) turns the handling on again.
   if (winState.quitting)
   {
      return 0;
   }
   switch (message)
   {
      case WM_MOVE:
         Game->refreshCanvas();
         break;
      case WM_SIZE:
         // Minimizing counts as losing the focus. It returns before the size is read, so the
         // minimized size reaches neither setWindowSize nor the stored preference.
         if (wParam == SIZE_MINIMIZED)
         {
            loseFocus();
            return 1;
         }
         else
         {
            // The low 16 bits hold the client width and the high 16 the height: 0x02580320 is 800
            // by 600.
            const S32 width = S32(lParam & 0xFFFF);
            const S32 height = S32(lParam >> 16);
            setWindowSize(U32(width), U32(height));
            resumeGameWindow();
            const Host::WindowRect client = Host::getClientRect();
            storeWindowedResolution(client.right - client.left, client.bottom - client.top);
         }
         break;
      case WM_ACTIVATE:
         // The low word is 0 when the window is deactivated. The high word tells whether it is
         // minimized, so it is masked off.
         winState.active = (wParam & 0xFFFF) != 0;
         if (winState.active)
         {
            winState.focus = true;
         }
         else
         {
            applyMouseClip();
            winState.noRecentre = true;
            winState.focus = false;
            // A button released over another window may send no message here, so each one still
            // held gets its release now and does not stay down in the game. This is left out when
            // the input device itself reads the mouse.
            if (!Input::isDeviceMouseActive())
            {
               for (U32 button = 0; button < 3; button++)
               {
                  if (isMouseButtonDown(button))
                  {
                     postMouseButton(SI_BREAK, U16(KEY_BUTTON0 + button));
                  }
               }
            }
            Input::deactivate();
            showCursorUntilVisible();
         }
         break;
      case WM_SETFOCUS:
         winState.menuActive = false;
         winState.focus = true;
         callFocusChange("1");
         // The video is not reactivated inside the message handler; process does it on its next
         // pass. A reactivation already under way is not asked for again.
         if (Video::isDeactivated() && !Video::isReactivating())
         {
            winState.reactivatePending = true;
         }
         // noRecentre is still set from the deactivation during this call and is cleared only
         // afterwards, so that regaining the focus does not move the cursor.
         applyMouseClip();
         winState.noRecentre = false;
         Game->refreshCanvas();
         Input::activate();
         if (!winState.menuActive)
         {
            Host::showCursor(false);
         }
         break;
      case WM_KILLFOCUS:
         loseFocus();
         break;
      // Listed although nothing is done for them: under default they would be queued as input.
      case WM_PAINT:
      case WM_INPUTLANGCHANGE:
      case WM_IME_STARTCOMPOSITION:
      case WM_IME_COMPOSITION:
      case WM_IME_SETCONTEXT:
      case WM_GETMINMAXINFO:
         break;
      case WM_CLOSE:
         // A close is ignored while loading. Otherwise a script function onHandleClose takes over
         // the decision, and quitting stays unset; only without one does the close button end the
         // game.
         if (winState.loading)
         {
            return 0;
         }
         if (Con::isFunction("onHandleClose"))
         {
            Con::callFunction(1, "onHandleClose");
            return 0;
         }
         winState.quitting = true;
         Host::postQuitMessage();
         break;
      case WM_ERASEBKGND:
         return 0;
      case WM_ACTIVATEAPP:
         if (wParam != 0)
         {
            winState.focus = true;
         }
         else
         {
            // A full-screen window would keep covering the program the player switched to, so it
            // is minimized.
            if (Video::isFullScreen())
            {
               minimizeWindow();
            }
            winState.focus = false;
         }
         break;
      case WM_COMMAND:
         // A high word of 0 marks a command from a menu; the low word is the item's number.
         if ((wParam >> 16) == 0)
         {
            winState.menuActive = false;
            PopupMenu::handleMenuBarCommand(wParam & 0xFFFF);
         }
         break;
      case WM_SYSCOMMAND:
         if ((wParam == SC_KEYMENU || wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) && Host::hasInputFocus())
         {
            return 0;
         }
         break;
      case WM_MENUSELECT:
         winState.menuActive = true;
         break;
      case WM_POWERBROADCAST:
         return wParam == 0 ? BROADCAST_QUERY_DENY : 1;
      case MM_MCINOTIFY:
         RedBook::handleMCINotify(wParam, lParam);
         break;
      default:
         if (winState.queueInputMessages)
         {
            queueInputMessage(message, wParam, lParam);
         }
         break;
   }
   return 0;
}

// Each step is guarded, so the repeated calls from WM_SIZE do not enable or reactivate input that
// is already on. suspendGameWindow undoes the steps in the opposite order. Canvas can still be
// null when the first sizes arrive.
void Platform::resumeGameWindow()
{
   if (!Input::isEnabled())
   {
      Input::enable();
   }
   if (!Input::isActive())
   {
      Input::reactivate();
   }
   if (Canvas != nullptr)
   {
      Canvas->clearDirtyRegions();
   }
}

void Platform::suspendGameWindow()
{
   if (Input::isActive())
   {
      Input::deactivate();
   }
   if (Input::isEnabled())
   {
      Input::disable();
   }
}

// Returns false only when the lock is already held. Each lock gained is added to sInstanceLocks,
// so several names can be claimed, and shutdown releases them together.
bool Platform::claimSingleInstance(const char* name)
{
   ServiceTrace::note("Platform::claimSingleInstance");
   const S32 lock = Host::claimInstanceLock(name);
   if (lock == Host::InstanceLockHeld)
   {
      return false;
   }
   // Only another running copy keeps the game from starting; a runtime directory that is missing
   // or closed to us must not.
   if (lock == Host::InstanceLockUnavailable)
   {
      // Only the pointer is kept, so the name must stay valid until init has printed the warning.
      sUnlockedInstanceName = name;
      return true;
   }
   sInstanceLocks.push_back(lock);
   return true;
}

// Does nothing while the game is running or when the executable's path is unknown. The process
// handle is closed at once because nothing waits for the new copy.
void Platform::restartInstance()
{
   if (Game->isRunning())
   {
      return;
   }
   const char* path = Host::getExecutablePath();
   if (path[0] == '\0')
   {
      return;
   }
   if (Host::ProcessHandle* process = Host::startProcess(path, nullptr, 0, nullptr))
   {
      Host::closeProcess(process);
   }
}

bool Platform::openWebBrowser(const char* url)
{
   if (!Host::openWebBrowser(url))
   {
      Con::error("Platform::openWebBrowser - Failed to start the desktop's web browser launcher!!!");
      return false;
   }
   return true;
}

// Leaves winState.quitting alone, so messages ahead of the quit message are still handled.
void Platform::postQuitMessage()
{
   Host::postQuitMessage();
}

void Platform::setQuitting(bool quitting)
{
   winState.quitting = quitting;
}

bool Platform::isQuitting()
{
   return winState.quitting;
}

void Platform::setLoading(bool loading)
{
   winState.loading = loading;
}

bool Platform::isLoading()
{
   return winState.loading;
}

// Answers from the flag that windowProc keeps, so a change of focus shows only once its message
// has been pumped.
bool Platform::hasWindowFocus()
{
   return winState.focus;
}

ConsoleFunction(isKoreanBuild, bool, 1, 1, "() Whether this is the Korean edition of the game.")
{
   // The edition is marked in the system registry, which this desktop does not have.
   return false;
}

void registerWindowFunctions()
{
   ConsoleDeclare(isKoreanBuild);
}
