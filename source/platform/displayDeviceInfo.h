#pragma once
// The primary display adapter's PCI vendor and device ids, for the log and for scripts that
// choose settings by hardware.

namespace Platform
{
   // Reports the primary adapter's ids (the last adapter when none is marked primary;
   // "VEN_0000" and "DEV_0000" for ids the system does not give) and sets $PCI_VEN and
   // $PCI_DEV to them.
   void initDisplayDeviceInfo();
}
