#pragma once
// Whether the system shows a joystick, found the way the windowing library finds one on Linux:
// an input event device that can be read and whose keys and axes are a joystick's or a gamepad's.
// The input devices start the library's joystick side only when there is one to find.

#include "platform/types.h"

namespace HostJoystickProbe
{
   // Capability bits as the event devices report them: bit n of byte n / 8 is key or axis code n.
   constexpr U32 KeyBytes = 0x300 / 8;
   constexpr U32 AxisBytes = 0x40 / 8;

   bool looksLikeJoystick(const U8 (&keys)[KeyBytes], const U8 (&axes)[AxisBytes]);
   bool isJoystickAttached();
}
