#pragma once
// Modal alerts. Every alert is also written to the standard error stream. With a display it
// is shown as a message box and waits for the user; when nobody can answer it returns at once:
// "ORBRIX_ALERT_ANSWER" ("ok", "cancel" or "retry") gives the answer, and without it or
// without a display the alert takes its closing button (OK, or Cancel where there is one).

namespace Host
{
   enum class AlertButtons
   {
      OK,
      OKCancel,
      RetryCancel
   };

   enum class AlertAnswer
   {
      OK,
      Cancel,
      Retry
   };

   AlertAnswer showAlert(const char* title, const char* message, AlertButtons buttons);
}
