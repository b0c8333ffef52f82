/*
 * Decides whether a joystick or gamepad is plugged in by walking the event nodes of /dev/input and
 * asking each one which keys and axes it can report. The walk opens and queries a node, and a
 * separate rule that touches no device judges the bits. A node that cannot be opened or queried
 * counts as no joystick, and the walk goes on to the next.
 */
#include "host/hostJoystickProbe.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <initializer_list>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{
   static_assert(HostJoystickProbe::KeyBytes == (KEY_MAX + 1) / 8 &&
                    HostJoystickProbe::AxisBytes == (ABS_MAX + 1) / 8,
                 "capability sizes follow the event interface");

   // Code 0x123 is bit 3 of byte 36. A code past the array reads as absent instead of running off
   // its end.
   template<U32 Bytes>
   bool has(const U8 (&bits)[Bytes], U32 code)
   {
      return code / 8 < Bytes && (bits[code / 8] & (1u << (code % 8))) != 0;
   }

   bool readsLikeJoystick(const char* path)
   {
      const int device = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (device < 0)
      {
         return false;
      }
      U8 keys[HostJoystickProbe::KeyBytes] = {};
      U8 axes[HostJoystickProbe::AxisBytes] = {};
      const bool read = ioctl(device, EVIOCGBIT(EV_KEY, sizeof(keys)), keys) >= 0 &&
                        ioctl(device, EVIOCGBIT(EV_ABS, sizeof(axes)), axes) >= 0;
      close(device);
      return read && HostJoystickProbe::looksLikeJoystick(keys, axes);
   }
}

bool HostJoystickProbe::looksLikeJoystick(const U8 (&keys)[KeyBytes], const U8 (&axes)[AxisBytes])
{
   // Buttons only joysticks and gamepads have.
   for (U32 code = BTN_JOYSTICK; code < BTN_DIGI; code++)
   {
      if (has(keys, code))
      {
         return true;
      }
   }
   if (!has(axes, ABS_X) || !has(axes, ABS_Y))
   {
      return false;
   }
   // Two axes with a second stick, a throttle, a rudder, a wheel or pedals; or a gamepad's
   // numbered buttons.
   for (U32 code : {ABS_RX, ABS_RY, ABS_RZ, ABS_THROTTLE, ABS_RUDDER, ABS_WHEEL, ABS_GAS, ABS_BRAKE})
   {
      if (has(axes, code))
      {
         return true;
      }
   }
   // BTN_1 lies below BTN_JOYSTICK, so the first loop has not tested it.
   return has(keys, BTN_1);
}

bool HostJoystickProbe::isJoystickAttached()
{
   DIR* directory = opendir("/dev/input");
   if (directory == nullptr)
   {
      return false;
   }
   bool found = false;
   while (!found)
   {
      const dirent* entry = readdir(directory);
      if (entry == nullptr)
      {
         break;
      }
      if (std::strncmp(entry->d_name, "event", 5) == 0)
      {
         // An entry's name has at most 255 characters, so it fits together with the 11 of the
         // prefix.
         char path[300];
         std::snprintf(path, sizeof(path), "/dev/input/%s", entry->d_name);
         found = readsLikeJoystick(path);
      }
   }
   closedir(directory);
   return found;
}
