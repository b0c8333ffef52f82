/*
 * Walks the host's display devices to the primary one, cuts its vendor and device ids out of the
 * device's id text, and publishes them to the log and to two console variables. Scripts reach the
 * same work through the console function.
 */
#include "platform/displayDeviceInfo.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "host/hostDisplayDevices.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

namespace
{
   constexpr U32 IdLength = 8;

   // The 8 characters from the key on (fewer where the id text ends sooner), or the fallback.
   void findId(const char* idText, const char* key, const char* fallback, char* id)
   {
      const char* found = strFindSubstring(idText, key);
      if (found == nullptr)
      {
         strCopy(id, fallback);
         return;
      }
      // The key counts toward the 8 characters: "VEN_10DE&DEV_1234" searched for "VEN_" gives
      // "VEN_10DE".
      strCopyN(id, found, IdLength);
      id[IdLength] = '\0';
   }
}

void Platform::initDisplayDeviceInfo()
{
   Con::print("Reading Display Device information...");
   HostDisplayDevices::DisplayDevice device;
   // The zeroed record is what the searches below see when the host lists no device at all.
   memSet(&device, 0, sizeof(device));
   HostDisplayDevices::DisplayDevice candidate;
   for (U32 index = 0; HostDisplayDevices::getDisplayDevice(index, candidate); ++index)
   {
      // Copied only after a successful call, so the last listed device survives whatever the
      // failing call leaves in candidate.
      device = candidate;
      if (device.primary)
      {
         break;
      }
   }
   Con::print("   Primary Display Device Found:");

   char vendor[IdLength + 1];
   char product[IdLength + 1];
   findId(device.id, "VEN_", "VEN_0000", vendor);
   findId(device.id, "DEV_", "DEV_0000", product);
   Con::print("      Vendor Id: %s", vendor);
   Con::print("      Device Id: %s", product);
   Con::setVariable("$PCI_VEN", vendor);
   Con::setVariable("$PCI_DEV", product);
}

ConsoleFunction(
   initDisplayDeviceInfo, void, 1, 1,
   "() Reports the primary display adapter's vendor and device ids and sets $PCI_VEN and $PCI_DEV "
   "to them.")
{
   Platform::initDisplayDeviceInfo();
}

void registerDisplayDeviceFunctions()
{
   ConsoleDeclare(initDisplayDeviceInfo);
}
