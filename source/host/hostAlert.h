#pragma once
// Modal alerts. Every alert is also written to the standard error stream. With a display it
// is shown as a message box and waits for the user; when nobody can answer it returns at once:
// "ORBRIX_ALERT_ANSWER" ("ok", "cancel", "retry", "yes" or "no") gives the answer when the alert
// offers it, and otherwise, or without a display, the alert takes its closing button (OK, No, or
// Cancel where there is one).

namespace Host
{
   enum class AlertButtons
   {
      OK,
      OKCancel,
      RetryCancel,
      YesNo,
      YesNoCancel
   };

   enum class AlertAnswer
   {
      OK,
      Cancel,
      Retry,
      Yes,
      No
   };

   enum class AlertIcon
   {
      Information,
      Warning,
      Question,
      Stop
   };

   AlertAnswer showAlert(const char* title, const char* message, AlertButtons buttons,
                         AlertIcon icon = AlertIcon::Information);
}
