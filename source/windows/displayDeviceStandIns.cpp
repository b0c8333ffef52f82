/*
 * Both create functions return nullptr, so a caller gets neither device.
 */
#include "windows/displayDeviceStandIns.h"

DisplayDevice* D3DDevice::create()
{
   return nullptr;
}

DisplayDevice* Voodoo2Device::create()
{
   return nullptr;
}
