#include "host/hostAlert.h"

#include "host/hostDisplay.h"
#include "platform/platformString.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>

namespace
{
   using Host::AlertAnswer;
   using Host::AlertButtons;

   AlertAnswer closingAnswer(AlertButtons buttons)
   {
      return buttons == AlertButtons::OK ? AlertAnswer::OK : AlertAnswer::Cancel;
   }

   bool offers(AlertButtons buttons, AlertAnswer answer)
   {
      switch (buttons)
      {
         case AlertButtons::OK:
            return answer == AlertAnswer::OK;
         case AlertButtons::OKCancel:
            return answer != AlertAnswer::Retry;
         case AlertButtons::RetryCancel:
            return answer != AlertAnswer::OK;
      }
      return false;
   }

   // The configured answer, when one is configured and the alert offers it.
   bool configuredAnswer(AlertButtons buttons, AlertAnswer& answer)
   {
      const char* text = std::getenv("ORBRIX_ALERT_ANSWER");
      if (text == nullptr || text[0] == '\0')
      {
         return false;
      }
      if (strCompareNoCase(text, "retry") == 0)
      {
         answer = AlertAnswer::Retry;
      }
      else if (strCompareNoCase(text, "cancel") == 0)
      {
         answer = AlertAnswer::Cancel;
      }
      else
      {
         answer = AlertAnswer::OK;
      }
      if (!offers(buttons, answer))
      {
         answer = closingAnswer(buttons);
      }
      return true;
   }

   AlertAnswer askOnDisplay(const char* title, const char* message, AlertButtons buttons)
   {
      SDL_MessageBoxButtonData choices[2];
      int count = 0;
      const int enter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
      const int escape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
      switch (buttons)
      {
         case AlertButtons::OK:
            choices[count++] = {enter | escape, int(AlertAnswer::OK), "OK"};
            break;
         case AlertButtons::OKCancel:
            choices[count++] = {enter, int(AlertAnswer::OK), "OK"};
            choices[count++] = {escape, int(AlertAnswer::Cancel), "Cancel"};
            break;
         case AlertButtons::RetryCancel:
            choices[count++] = {enter, int(AlertAnswer::Retry), "Retry"};
            choices[count++] = {escape, int(AlertAnswer::Cancel), "Cancel"};
            break;
      }
      const SDL_MessageBoxData box = {
         SDL_MESSAGEBOX_INFORMATION, nullptr, title, message, count, choices, nullptr};
      int pressed = -1;
      if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0)
      {
         return closingAnswer(buttons);
      }
      return AlertAnswer(pressed);
   }
}

Host::AlertAnswer Host::showAlert(const char* title, const char* message, AlertButtons buttons)
{
   std::fprintf(stderr, "%s: %s\n", title, message);
   std::fflush(stderr);

   AlertAnswer answer;
   if (configuredAnswer(buttons, answer))
   {
      return answer;
   }
   if (!hasDisplay())
   {
      return closingAnswer(buttons);
   }
   return askOnDisplay(title, message, buttons);
}
