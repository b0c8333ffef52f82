#include "host/hostClipboard.h"

#include "host/hostDisplay.h"
#include "platform/platformString.h"

#include <SDL.h>

char* Host::getClipboardText()
{
   if (!acquireVideo() || !SDL_HasClipboardText())
   {
      return nullptr;
   }
   char* text = SDL_GetClipboardText();
   if (text == nullptr)
   {
      return nullptr;
   }
   char* copy = strDuplicate(text);
   SDL_free(text);
   return copy;
}

bool Host::setClipboardText(const char* text)
{
   return acquireVideo() && SDL_SetClipboardText(text) == 0;
}
