/*
 * Reads and writes the desktop's text through SDL, starting the video layer first when needed.
 */
#include "host/hostClipboard.h"

#include "host/hostDisplay.h"
#include "host/hostSDL.h"
#include "platform/platformString.h"

char* Host::getClipboardText()
{
   if (!acquireVideo() || !HostSDL::get().hasClipboardText())
   {
      return nullptr;
   }
   char* text = HostSDL::get().getClipboardText();
   if (text == nullptr)
   {
      return nullptr;
   }
   // SDL's text is released by SDL, so the caller gets a separate copy.
   char* copy = strDuplicate(text);
   HostSDL::get().free(text);
   return copy;
}

bool Host::setClipboardText(const char* text)
{
   return acquireVideo() && HostSDL::get().setClipboardText(text) == 0;
}
