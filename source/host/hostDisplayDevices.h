#pragma once
// The system's display adapters, as far as the system tells about them.

#include "platform/types.h"

namespace HostDisplayDevices
{
   struct DisplayDevice
   {
      // "PCI\VEN_xxxx&DEV_xxxx" for a PCI adapter, empty when the system gives no ids.
      char id[32];
      // The adapter the system started its display on.
      bool primary;
   };

   // The display adapter at index, in the system's order; false past the last one.
   bool getDisplayDevice(U32 index, DisplayDevice& device);

   // For tests: the adapters are read from this folder, laid out as the system's class folder
   // of display devices, instead; the text must outlive its use. nullptr reads the system's again.
   void setDeviceFolder(const char* path);
}
