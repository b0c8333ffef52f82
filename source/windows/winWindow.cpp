#include "console/console.h"
#include "host/hostBrowser.h"
#include "host/hostDisplay.h"
#include "host/hostInstanceLock.h"
#include "host/hostMessageQueue.h"
#include "platform/event.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/serviceTrace.h"

// The shell has no window yet: its passes pump only the quit message, and the window's flags
// keep the values that scripts set or read.

namespace
{
   S32 sSingleInstanceLock = -1;
   // The lock could not be made; said once the console is up.
   const char* sUnlockedInstanceName = nullptr;
   bool sQuitting = false;
   bool sLoading = false;
   bool sWindowFocus = true;
}

void Platform::init()
{
   ServiceTrace::note("Platform::init");
   if (sUnlockedInstanceName != nullptr)
   {
      Con::warn("Platform::claimSingleInstance - cannot make the lock \"%s\"; this copy runs without it.",
                sUnlockedInstanceName);
      sUnlockedInstanceName = nullptr;
   }
}

void Platform::shutdown()
{
   ServiceTrace::note("Platform::shutdown");
   Host::releaseInstanceLock(sSingleInstanceLock);
   sSingleInstanceLock = -1;
   // The clipboard may have started the video layer.
   Host::releaseVideo();
}

void Platform::process()
{
   ServiceTrace::note("Platform::process");
   if (!pumpMessages())
   {
      Game->postEvent(QuitEvent());
   }
}

bool Platform::pumpMessages()
{
   return !Host::takeQuitMessage();
}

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
      sUnlockedInstanceName = name;
      return true;
   }
   Host::releaseInstanceLock(sSingleInstanceLock);
   sSingleInstanceLock = lock;
   return true;
}

void Platform::restartInstance()
{
   ServiceTrace::note("Platform::restartInstance");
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

void Platform::postQuitMessage()
{
   Host::postQuitMessage();
}

void Platform::setQuitting(bool quitting)
{
   sQuitting = quitting;
}

bool Platform::isQuitting()
{
   return sQuitting;
}

void Platform::setLoading(bool loading)
{
   sLoading = loading;
}

bool Platform::isLoading()
{
   return sLoading;
}

bool Platform::hasWindowFocus()
{
   return sWindowFocus;
}

void Platform::setWindowSize(U32 width, U32 height)
{
   (void)width;
   (void)height;
   ServiceTrace::note("Platform::setWindowSize");
}
