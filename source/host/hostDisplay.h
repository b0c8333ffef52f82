#pragma once
// The desktop the game runs on, and the windowing library's video layer behind windows,
// message boxes and the clipboard.

namespace Host
{
   // Whether a graphical desktop is reachable ("DISPLAY" or "WAYLAND_DISPLAY" is set).
   bool hasDisplay();
   // Starts the video layer on first use; false without a display or when it does not start.
   bool acquireVideo();
   // Stops the video layer when acquireVideo started it.
   void releaseVideo();
   // Whether acquireVideo started the video layer.
   bool isVideoStarted();
}
