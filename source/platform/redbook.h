#pragma once
// CD audio devices.

class RedBook
{
public:
   // Closes the current device and deletes every device.
   static void destroy();
};
