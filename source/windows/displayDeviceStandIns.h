#pragma once
// The GL-over-Direct3D and Voodoo2 display devices are not built yet: neither is detected.

class DisplayDevice;

class D3DDevice
{
public:
   static DisplayDevice* create();
};

class Voodoo2Device
{
public:
   static DisplayDevice* create();
};
