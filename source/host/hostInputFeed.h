#pragma once
// Within the host layer: the window's events also feed the acquired keyboard and mouse devices.

union SDL_Event;

namespace Host
{
   void feedInputDevices(const SDL_Event& event);
}
