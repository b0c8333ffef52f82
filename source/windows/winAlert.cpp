#include "core/unicode.h"
#include "host/hostAlert.h"
#include "host/hostCursor.h"
#include "platform/platformAssert.h"

namespace
{
   // Alert texts keep the lengths of the desktop's wide-character message box: the title at most
   // 511 units, the message at most 1,023.
   constexpr U32 TitleUnits = 512;
   constexpr U32 MessageUnits = 1024;

   Host::AlertAnswer showCutAlert(const char* title, const char* message, Host::AlertButtons buttons)
   {
      Host::showCursor(true);
      UTF16 wideTitle[TitleUnits];
      UTF16 wideMessage[MessageUnits];
      convertUTF8toUTF16(title, wideTitle, TitleUnits);
      convertUTF8toUTF16(message, wideMessage, MessageUnits);
      // Back to UTF-8 for the host: three bytes per unit always fit.
      char cutTitle[TitleUnits * 3];
      char cutMessage[MessageUnits * 3];
      convertUTF16toUTF8(wideTitle, cutTitle, sizeof(cutTitle));
      convertUTF16toUTF8(wideMessage, cutMessage, sizeof(cutMessage));
      return Host::showAlert(cutTitle, cutMessage, buttons);
   }
}

void Platform::alertOK(const char* title, const char* message)
{
   showCutAlert(title, message, Host::AlertButtons::OK);
}

bool Platform::alertRetry(const char* title, const char* message)
{
   return showCutAlert(title, message, Host::AlertButtons::RetryCancel) == Host::AlertAnswer::Retry;
}

bool Platform::askUseDebugger()
{
   return showCutAlert("Use debugger?", getAssertionQuestion(), Host::AlertButtons::OKCancel) ==
          Host::AlertAnswer::OK;
}
