#pragma once
// The GL-over-Direct3D and Voodoo2 display devices are not built yet: neither is detected.

class DisplayDevice;

namespace D3DDevice
{
   DisplayDevice* create();
}

namespace Voodoo2Device
{
   DisplayDevice* create();
}
