// Script functions through which scripts reach the application and the platform: quitting, the
// web browser, the clipboard, input activation and the main window's flags.

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformFileSystem.h"
#include "platform/platformInput.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

namespace
{
   // The size includes the terminating zero, so an address may have up to 2047 characters, any
   // prefix added to it counted.
   constexpr dsize_t WebAddressSize = 2048;

   // The address to hand to the browser: kept as it is when it names its scheme, else a local
   // file or directory by its full path, else a web host. False when it does not fit.
   bool buildWebAddress(const char* address, char* url)
   {
      S32 length;
      // The scheme is looked for first, so an address that has one is passed on without a look at
      // the disk.
      if (strFindSubstring(address, "://") != nullptr)
      {
         length = strFormat(url, WebAddressSize, "%s", address);
      }
      else if (Platform::isFile(address) || Platform::isDirectory(address))
      {
         length = Platform::isFullPath(address) ? strFormat(url, WebAddressSize, "file://%s", address)
                                                : strFormat(url, WebAddressSize, "file://%s/%s",
                                                            Platform::getCurrentDirectory(), address);
      }
      else
      {
         length = strFormat(url, WebAddressSize, "http://%s", address);
      }
      // A length of exactly 2048 fails too, since it leaves no room for the terminating zero.
      return length < S32(WebAddressSize);
   }
}

ConsoleFunction(quit, void, 1, 1, "() Use the quit function to stop the engine and quit to the command line.")
{
   // The flag goes up before the message is posted, so whatever handles the message finds it
   // already set.
   Platform::setQuitting(true);
   Platform::postQuitMessage();
}

ConsoleFunction(quitWithErrorMessage, void, 2, 2,
                "(msg string) quitWithErrorMessage(msg) - Quit, showing the provided error message. This is "
                "equivalent to an AssertISV.")
{
   // The line and file passed on are those of this function, not of the script that called it;
   // only the message tells the script's side. A true result asks for a stop in the debugger.
   if (PlatformAssert::processAssert(argv[1], __LINE__, __FILE__))
   {
      Platform::debugBreak();
   }
}

ConsoleFunction(gotoWebPage, void, 2, 2, "( address ) - Open a URL in the user's favorite web browser.")
{
   char url[WebAddressSize];
   // An address that does not fit is refused and not cut short, because a shortened one could open
   // a different page.
   if (!buildWebAddress(argv[1], url))
   {
      Con::error("gotoWebPage - the address is longer than %d characters.", S32(WebAddressSize - 1));
      return;
   }
   Platform::openWebBrowser(url);
}

ConsoleFunction(getClipboard, const char*, 1, 1, "() The text on the clipboard, or an empty text.")
{
   return Platform::getClipboard();
}

ConsoleFunction(setClipboard, bool, 2, 2, "(string text) Puts the text on the clipboard; true on success.")
{
   return Platform::setClipboard(argv[1]);
}

ConsoleFunction(activateDirectInput, void, 1, 1, "() Activates the input devices when they are not active.")
{
   // The test lets scripts call this repeatedly; devices that are already active are not activated
   // a second time.
   if (!Input::isActive())
   {
      Input::activate();
   }
}

ConsoleFunction(deactivateDirectInput, void, 1, 1, "() Deactivates the input devices when they are active.")
{
   if (Input::isActive())
   {
      Input::deactivate();
   }
}

ConsoleFunction(
   setLoadingFlag, void, 2, 2,
   "( bool bLoading ) Set flag for loading, to prevent focus changes from getting stuck waiting for "
   "load to finish.")
{
   Platform::setLoading(strToBool(argv[1]));
}

ConsoleFunction(getWindowFocus, bool, 1, 1, "( void ) Get Flag for window having focus.")
{
   return Platform::hasWindowFocus();
}

// The list matches the ConsoleFunction definitions above one for one, so a function added or
// removed there should have its line added or removed here.
void registerApplicationFunctions()
{
   ConsoleDeclare(quit);
   ConsoleDeclare(quitWithErrorMessage);
   ConsoleDeclare(gotoWebPage);
   ConsoleDeclare(getClipboard);
   ConsoleDeclare(setClipboard);
   ConsoleDeclare(activateDirectInput);
   ConsoleDeclare(deactivateDirectInput);
   ConsoleDeclare(setLoadingFlag);
   ConsoleDeclare(getWindowFocus);
}
