/*
 * Shows a message with a choice of buttons and returns the answer, even where nobody can be asked.
 * showAlert writes the text to stderr, then tries three sources in order: an answer set in the
 * environment, the closing answer when there is no display, and an SDL message box. closingAnswer
 * is the shared fallback of all three paths, so a caller gets a usable answer whatever fails.
 */
#include "host/hostAlert.h"

#include "host/hostDisplay.h"
#include "host/hostSDL.h"
#include "platform/platformString.h"

#include <cstdio>
#include <cstdlib>

namespace
{
   using Host::AlertAnswer;
   using Host::AlertButtons;

   using Host::AlertIcon;

   // Gives the answer that stands for dismissing the alert, matching the button askOnDisplay ties
   // to Escape. The default case covers the three sets that have a Cancel button.
   AlertAnswer closingAnswer(AlertButtons buttons)
   {
      switch (buttons)
      {
         case AlertButtons::OK:
            return AlertAnswer::OK;
         case AlertButtons::YesNo:
            return AlertAnswer::No;
         default:
            return AlertAnswer::Cancel;
      }
   }

   // Tells whether the button set contains the answer, so that a configured answer cannot hand a
   // caller one it never offered.
   bool offers(AlertButtons buttons, AlertAnswer answer)
   {
      switch (buttons)
      {
         case AlertButtons::OK:
            return answer == AlertAnswer::OK;
         case AlertButtons::OKCancel:
            return answer == AlertAnswer::OK || answer == AlertAnswer::Cancel;
         case AlertButtons::RetryCancel:
            return answer == AlertAnswer::Retry || answer == AlertAnswer::Cancel;
         case AlertButtons::YesNo:
            return answer == AlertAnswer::Yes || answer == AlertAnswer::No;
         case AlertButtons::YesNoCancel:
            return answer == AlertAnswer::Yes || answer == AlertAnswer::No || answer == AlertAnswer::Cancel;
      }
      // Reached just for a value outside the enumeration; the switch has no default case.
      return false;
   }

   // The configured answer, when one is configured and the alert offers it.
   bool configuredAnswer(AlertButtons buttons, AlertAnswer& answer)
   {
      const char* text = std::getenv("ORBRIX_ALERT_ANSWER");
      // Unset and empty both mean not configured, and answer is left unwritten.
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
      else if (strCompareNoCase(text, "yes") == 0)
      {
         answer = AlertAnswer::Yes;
      }
      else if (strCompareNoCase(text, "no") == 0)
      {
         answer = AlertAnswer::No;
      }
      else
      {
         // Any other text counts as OK, including a misspelt one.
         answer = AlertAnswer::OK;
      }
      // An answer the alert lacks becomes the closing one: "yes" on an OKCancel alert gives
      // Cancel, and "ok" on a YesNo alert gives No. The result still counts as configured, so no
      // box opens.
      if (!offers(buttons, answer))
      {
         answer = closingAnswer(buttons);
      }
      return true;
   }

   Uint32 iconFlag(AlertIcon icon)
   {
      switch (icon)
      {
         case AlertIcon::Warning:
            return SDL_MESSAGEBOX_WARNING;
         case AlertIcon::Stop:
            return SDL_MESSAGEBOX_ERROR;
         default:
            return SDL_MESSAGEBOX_INFORMATION;
      }
   }

   // Uses the AlertAnswer values as button ids, so the id SDL reports converts straight back to an
   // answer.
   AlertAnswer askOnDisplay(const char* title, const char* message, AlertButtons buttons, AlertIcon icon)
   {
      // Three is the size of the largest set, YesNoCancel; a longer one needs a larger array. Only
      // the first count entries are filled and passed on.
      SDL_MessageBoxButtonData choices[3];
      int count = 0;
      const int enter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
      const int escape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
      switch (buttons)
      {
         case AlertButtons::OK:
            // The single button takes both keys, so Enter and Escape each close the alert.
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
         case AlertButtons::YesNo:
            choices[count++] = {enter, int(AlertAnswer::Yes), "Yes"};
            choices[count++] = {escape, int(AlertAnswer::No), "No"};
            break;
         case AlertButtons::YesNoCancel:
            choices[count++] = {enter, int(AlertAnswer::Yes), "Yes"};
            // No has neither key here, because Escape belongs to Cancel.
            choices[count++] = {0, int(AlertAnswer::No), "No"};
            choices[count++] = {escape, int(AlertAnswer::Cancel), "Cancel"};
            break;
      }
      const SDL_MessageBoxData box = {iconFlag(icon), nullptr, title, message, count, choices, nullptr};
      int pressed = -1;
      // The order matters: SDL must be loaded before get() is used, and pressed is looked at after
      // the box succeeds. It stays negative when the box closes without a button, which counts as
      // dismissal.
      if (!HostSDL::load() || HostSDL::get().showMessageBox(&box, &pressed) != 0 || pressed < 0)
      {
         return closingAnswer(buttons);
      }
      return AlertAnswer(pressed);
   }
}

Host::AlertAnswer Host::showAlert(const char* title, const char* message, AlertButtons buttons, AlertIcon icon)
{
   // Written before any answer is chosen, so alerts answered without a box still leave a trace.
   std::fprintf(stderr, "%s: %s\n", title, message);
   std::fflush(stderr);

   // Left unset on purpose: it is read only when configuredAnswer returns true, and then it has
   // been written.
   AlertAnswer answer;
   if (configuredAnswer(buttons, answer))
   {
      return answer;
   }
   if (!hasDisplay())
   {
      return closingAnswer(buttons);
   }
   return askOnDisplay(title, message, buttons, icon);
}
