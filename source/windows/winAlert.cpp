#include "host/hostAlert.h"
#include "platform/platformAssert.h"

void Platform::alertOK(const char* title, const char* message)
{
   Host::showAlert(title, message, Host::AlertButtons::OK);
}
