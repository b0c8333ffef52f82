#include "console/console.h"
#include "host/hostClipboard.h"
#include "platform/platformInput.h"
#include "platform/platformMemory.h"
#include "platform/serviceTrace.h"

// No input device exists yet, so input never becomes active; the clipboard is the desktop's.

void Input::activate()
{
   ServiceTrace::note("Input::activate");
}

void Input::deactivate()
{
   ServiceTrace::note("Input::deactivate");
}

bool Input::isActive()
{
   return false;
}

const char* Platform::getClipboard()
{
   char* text = Host::getClipboardText();
   if (text == nullptr)
   {
      return "";
   }
   char* result = Con::copyToReturnBuffer(text);
   memFree(text);
   return result;
}

bool Platform::setClipboard(const char* text)
{
   return text != nullptr && Host::setClipboardText(text);
}

void Platform::setMouseLocked(bool locked)
{
   (void)locked;
   ServiceTrace::note("Platform::setMouseLocked");
}
